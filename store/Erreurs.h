// What can stop an operation of the theme store.  The store answers these only; the windows'
// toolkit has the words that tell the user.
#pragma once

namespace orv {

enum class [[nodiscard]] Erreur {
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
  ThemeOccupe,            // another program is rewriting the theme and did not finish in time
  ModifieAilleurs,        // another program kept changing the theme while it was being rewritten
  // The two below come once the change is in the theme: the caller goes on as after a success,
  // then tells the user (ChangementFait).
  SansSauvegarde,         // the theme holds its new content, but no backup of its former content could be made
  AncienContenuMisDeCote, // the theme holds its new content; its former content, which another program changed
                          // meanwhile, could not take the theme's name back and is kept under NomAncienContenu
};

// Whether the change asked for is in the theme: no failure, or one of those that come after it.
constexpr bool ChangementFait(Erreur e) {
  return e == Erreur::Aucune || e == Erreur::SansSauvegarde || e == Erreur::AncienContenuMisDeCote;
}

// What an operation gives back: Aucune and its value, or the failure that stopped it (the value
// then says what was done before it, when that matters).
template <class T> struct [[nodiscard]] Resultat {
  Erreur erreur = Erreur::Aucune;
  T valeur{};
  [[nodiscard]] bool ok() const { return erreur == Erreur::Aucune; }
};

} // namespace orv
