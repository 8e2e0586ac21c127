// What can stop an operation of the theme store, and the French sentence that tells the user.
#pragma once

#include <string>

namespace orv {

enum class Erreur {
  Aucune,
  LectureImpossible,      // the theme file is missing or cannot be read
  EcritureImpossible,     // a file could not be written completely (disk full, no right, ...)
  SauvegardeImpossible,   // the backup of the theme could not be made
  InstallationImpossible, // the new content could not take the theme's place
  FichierExistant,        // a file of that name is already there
  DocumentIntrouvable,    // the record to remove is no longer in the file
  NomInvalide,            // a file name that does not stay in the folder
  ValeurInvalide,         // a number outside what the operation accepts
  DossierALaPlace,        // a folder (or another non-file) stands at the file's name
  ExportSurUnTheme,       // an export would replace a theme file standing at its name
  LiensMultiples,         // the theme has other names (hard links) and separating them was refused
};

// What the user asked for when a failure stopped it: the message ends by saying what was left
// undone, which differs from one kind of operation to the next.
enum class Action { Modification, Creation, Suppression, Export, Lecture };

// A French sentence (UTF-8): why the operation failed, then what it left as it was.
std::string MessageErreur(Erreur e, Action action = Action::Modification);

} // namespace orv
