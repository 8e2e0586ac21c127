// The theme store: theme files, their records and the list entries that point back into them.
//
// Everything here works on Windows-1252 bytes held in std::string: one byte is one character,
// and positions count characters.  Nothing here knows about widgets; the folder of the themes
// is always passed in, never kept.  One header per concern; this one brings them all.
#pragma once

#include "store/Attente.h"
#include "store/Catalogue.h"
#include "store/Encodage.h"
#include "store/Ecriture.h"
#include "store/Enregistrements.h"
#include "store/Erreurs.h"
#include "store/Fichiers.h"
#include "store/Format.h"
#include "store/Maintenance.h"
#include "store/Texte.h"
#include "store/Theme.h"
#include "store/Verrous.h"
