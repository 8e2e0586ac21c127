// What a window shows of a theme, handed to the window that opens over it on the same theme, so
// that this one need not read and sort the whole theme again: the lists are taken only while the
// theme file is still as it was when they were read (its Empreinte), and copied when taken, so
// that each window then changes its own.
#pragma once

#include "toolkit/Controles.h"
#include "store/Procedures.h"

#include <QPointer>
#include <QString>

namespace orv::ui {

struct ListesDuTheme {
  QString fichier;        // the theme file's name, without folder
  Empreinte empreinte;    // the file as it was when the lists were read from it
  Encodage encodage = Encodage::Windows1252; // decided by that reading
  // The whole theme's title entries and keywords; null when the window shows no such lists (no
  // theme, or a selection that narrows them).
  QPointer<const ModeleTrie> titres, motsCles;
};

} // namespace orv::ui
