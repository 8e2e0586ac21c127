// The theme store: theme files, their records and the list entries that point back into them.
//
// Everything here works on Windows-1252 bytes held in std::string: one byte is one character,
// and positions count characters.  Nothing here knows about widgets; the folder of the themes
// is always passed in, never kept.  One header per concern; this one brings them all.
#pragma once

#include "Attente.h"
#include "Catalogue.h"
#include "Ecriture.h"
#include "Enregistrements.h"
#include "Erreurs.h"
#include "Fichiers.h"
#include "Format.h"
#include "Maintenance.h"
#include "Texte.h"
#include "Verrous.h"
