// The theme store: theme files, their records and the list entries that point back into them.
//
// Everything here works on a theme's own bytes held in std::string: Windows-1252, the format's
// own, or UTF-8 for a theme a text editor saved so (Encodage.h), decided once when the theme is
// first read (Theme.h).  The record's shape is the table of the fields (Format.h); the windows
// exchange documents with the store as fiches (Theme.h).  Nothing here knows about widgets; the folder of the themes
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
