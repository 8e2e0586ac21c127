// What can stop an operation of the theme store, and what an operation that succeeded must still
// tell the user.  The store answers these only; the windows' toolkit has the words that tell the
// user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  VerrouInutilisable,     // the folder's lock file cannot be used (Circonstances say why)
  LienEtranger,           // the theme is a symbolic link made by another account
  // The three below come once the change is in the theme: the caller goes on as after a success,
  // then tells the user (ChangementFait).
  SansSauvegarde,         // the theme holds its new content, but no backup of its former content could be made
                          // (Circonstances name what stood at the backup's name, when something did)
  AncienContenuMisDeCote, // the theme holds its new content; its former content, which another program changed
                          // meanwhile, could not take the theme's name back and is kept under NomAncienContenu
  ReportImpossible,       // the theme holds its new content, but what another program appended to the former
                          // content meanwhile could not be carried over (Circonstances name the backup that
                          // holds it, when there is one)
};

// Whether the change asked for is in the theme: no failure, or one of those that come after it.
constexpr bool ChangementFait(Erreur e) {
  return e == Erreur::Aucune || e == Erreur::SansSauvegarde || e == Erreur::AncienContenuMisDeCote ||
         e == Erreur::ReportImpossible;
}

// What stood in the way, for the failures and notices that name a file.
enum class Obstacle {
  Aucun,
  Droits,         // the user's account may not open or replace it
  DossierProtege, // it is missing and the folder is write-protected for the user
  LienSymbolique, // a symbolic link stands at its name
  Dossier,        // a folder stands at its name
  Special,        // a fifo, a device or a socket stands at its name
  Systeme,        // the system refused for another reason
};

// What the message of the last failure needs beyond its kind, for the thread that got it; each
// operation that can fail this way sets them anew.  `nom`: the file in the way (without folder);
// `secondes`: for ThemeOccupe, how long another program has held the theme (-1 when unknown).
struct Circonstances {
  std::string nom;
  Obstacle obstacle = Obstacle::Aucun;
  std::int64_t secondes = -1;
};
const Circonstances& CirconstancesDuDernierEchec();
void NoterCirconstances(Circonstances c);

// What an operation that was done must still tell the user beside its result: the folder's file
// system has no locks (said once per folder and process).  Kept, for the thread that did the
// operation, until taken.  (A change done without a backup is told by its result, SansSauvegarde.)
struct Avis {
  enum class Genre { VerrousAbsents } genre;
  std::string nom; // the folder
};
void DonnerAvis(Avis avis);
std::vector<Avis> PrendreAvis();

// What an operation gives back: Aucune and its value, or the failure that stopped it (the value
// then says what was done before it, when that matters).
template <class T> struct [[nodiscard]] Resultat {
  Erreur erreur = Erreur::Aucune;
  T valeur{};
  [[nodiscard]] bool ok() const { return erreur == Erreur::Aucune; }
};

} // namespace orv
