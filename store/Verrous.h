// Advisory locks that let several programs and several accounts share one folder of themes (a
// network share, a synced folder, a folder of a group, two copies of the program).
//
// One hidden file of the folder, ".orv2-verrous", carries open file description locks, which
// network file systems pass on to the server as well:
// - byte 0: every editing window open on the folder holds a shared lock there while it is open;
//   the clean-up at its closing takes it exclusively, and deletes Temp.dat and the backups only
//   while it holds it, so that it never takes another window's backups away.
// - from byte 1 on, one byte per theme (by a hash of its file name): a rewrite of the theme holds
//   it exclusively from before it reads the theme until its new content is in place; a second
//   writer waits a short, bounded time, then gives up (ThemeOccupe) without writing anything.
// - the file's first 64 KiB hold, for each theme's byte (modulo 4096), the theme's hash and the
//   instant its last writer took it: a writer that gives up can say for how long the other one has
//   held the theme.
//
// The lock file is made usable by every account that may write the folder, whatever its umask: its
// mode follows the folder's own write bits (a private folder keeps it private).  A lock file that
// cannot be used (no right, a link, a folder or a special file at its name) is never taken for a
// lock held: the rewrite is refused (VerrouInutilisable), except in a folder private to the user,
// where nobody else can write.  A file system without locks lets the rewrites go on, and says so
// once per folder (Avis::VerrousAbsents); their check that the theme did not change still holds.
//
// Temporary files are locked by the process that writes them, so that a clean-up removes only
// those that no live process holds.
#pragma once

#include "store/Fichiers.h"

#include <chrono>
#include <filesystem>
#include <string_view>

namespace orv {

namespace fs = std::filesystem;

inline constexpr std::string_view NomFichierVerrous = ".orv2-verrous";

// The exclusive lock of one theme, held while alive.
class VerrouTheme {
public:
  // Waits at most the set delay (2 s unless a test changes it) for the lock.
  VerrouTheme(const fs::path& dossier, std::string_view fichier);
  // Aucune when the rewrite may go on: the lock is held, or cannot be had where going on is safe
  // (a private folder, a file system without locks).  ThemeOccupe when another program held it
  // for the whole delay; VerrouInutilisable when the lock file cannot be used.  Either failure
  // leaves its circumstances (CirconstancesDuDernierEchec).
  Erreur erreur() const { return erreur_; }
  bool obtenu() const { return erreur_ == Erreur::Aucune; }

private:
  Descripteur fd_; // closing the description releases its locks
  long long octet_ = 0;
  Erreur erreur_ = Erreur::Aucune;
};

// An editing window open on a folder, from its opening to its closing.
class SessionEdition {
public:
  // Waits at most the set delay for a clean-up that runs meanwhile.
  explicit SessionEdition(const fs::path& dossier);
  // Ends the session before the window's clean-up, which must not count it as another window.
  void terminer() { fd_.fermer(); }

private:
  Descripteur fd_;
};

// Held by a clean-up: while alive, no editing window holds a session on the folder nor opens one.
// certain() is false when that cannot be known (another window is open, the lock file cannot be
// used, the file system has no locks): the clean-up then deletes nothing that a window may need.
class SeulSurLeDossier {
public:
  explicit SeulSurLeDossier(const fs::path& dossier);
  bool certain() const { return certain_; }

private:
  Descripteur fd_;
  bool certain_ = false;
};

// Locks an open file (the temporary file being written) so that a clean-up leaves it alone, and
// tells whether a file can be taken by a clean-up: true when no live process holds it.
void MarquerEnCours(int fd);
bool Abandonne(const fs::path& chemin);

// True when the folder is the user's own and nobody else can write in it.
bool DossierPrive(const fs::path& dossier);

namespace essai {
// How long a writer waits for a theme that another one is rewriting.
void DelaiVerrou(std::chrono::milliseconds delai);
// Makes every lock fail as on a file system that has none (ENOLCK), or work again.
void SansVerrous(bool oui);
} // namespace essai

} // namespace orv
