// Advisory locks that let several programs share one folder of themes (a network share, a synced
// folder, two copies of the program).
//
// One hidden file of the folder, ".orv2-verrous", carries open file description locks, which
// network file systems pass on to the server as well:
// - byte 0: every editing window open on the folder holds a shared lock there while it is open;
//   the clean-up at its closing deletes Temp.dat and the backups only when no other window holds
//   one, so that it never takes another window's backups away.
// - from byte 1 on, one byte per theme (by a hash of its file name): a rewrite of the theme holds
//   it exclusively from before it reads the theme until its new content is in place; a second
//   writer waits a short, bounded time, then gives up (ThemeOccupe) without writing anything.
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
  // False when another program held the lock for the whole delay.  A folder where the lock file
  // cannot be made (read-only) gives true: nothing can be written there anyway.
  bool obtenu() const { return obtenu_; }

private:
  Descripteur fd_; // closing the description releases its locks
  long long octet_ = 0;
  bool obtenu_ = false;
};

// An editing window open on a folder, from its opening to its closing.
class SessionEdition {
public:
  explicit SessionEdition(const fs::path& dossier);
  // Ends the session before the window's clean-up, which must not count it as another window.
  void terminer() { fd_.fermer(); }

private:
  Descripteur fd_;
};

// True when no editing window holds a session on the folder (the caller's ended before).
bool AucuneAutreSession(const fs::path& dossier);

// Locks an open file (the temporary file being written) so that a clean-up leaves it alone, and
// tells whether a file can be taken by a clean-up: true when no live process holds it.
void MarquerEnCours(int fd);
bool Abandonne(const fs::path& chemin);

namespace essai {
// How long a writer waits for a theme that another one is rewriting.
void DelaiVerrou(std::chrono::milliseconds delai);
} // namespace essai

} // namespace orv
