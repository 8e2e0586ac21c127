// Pieces shared by the store's writers; not for use outside store/.
#pragma once

#include "Procedures.h"

#include <sys/stat.h>

namespace orv::interne {

// The shared pseudo-random generator (splitmix64), inline for the stress test's inner loop.
extern std::uint64_t etatGenerateur;

inline std::uint64_t melanger(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

inline std::uint64_t TirageBrut() {
  etatGenerateur += 0x9E3779B97F4A7C15ULL;
  return melanger(etatGenerateur);
}

// 24 random bits as a value uniform on [0, 1): exactly representable, below 1.
inline float UniformeDe(std::uint64_t bits24) { return static_cast<float>(bits24 & 0xFFFFFF) * 0x1p-24f; }

// One file-system step; false when a test asked this step to fail (errno EIO).
bool Pas();
// Writes everything or fails.
bool EcrireTout(int fd, const char* p, std::size_t n);
// Opens a regular file for reading, or -1.
int OuvrirTheme(const fs::path& chemin);

// The theme a rewrite replaces: its name in the folder, the file its content lives in (the
// target of a symbolic link, or the same), and that file's permissions.
struct Cible {
  fs::path nom, reel;
  struct ::stat st {};
  // The new content gets the same permissions.
  void droits(EcrivainAtomique& e) const;
};
// Finds where the theme's content lives; a theme with other names (hard links) is rewritten only
// with the user's agreement (LiensMultiples otherwise).
Erreur PreparerCible(const fs::path& dossier, std::string_view fichier, Cible& cible);
// Puts the content written so far in the theme's place: the present content kept under a
// temporary name, the new content flushed to disk, given the name Temp.dat too and renamed over
// the theme; then the kept content becomes the backup.
Erreur InstallerContenu(const fs::path& dossier, std::string_view fichier, const Cible& cible,
                        EcrivainAtomique& nouveau);

} // namespace orv::interne
