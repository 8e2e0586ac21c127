// Pieces shared by the store's writers; not for use outside store/.
#pragma once

#include "Procedures.h"

namespace orv::interne {

// One file-system step; false when a test asked this step to fail (errno EIO).
bool Pas();
// Writes everything or fails.
bool EcrireTout(int fd, const char* p, std::size_t n);
// Opens a regular file for reading, or -1.
int OuvrirTheme(const fs::path& chemin);
bool CommencePar(std::string_view ligne, std::string_view tag);

// Temp.dat, created or emptied, written line by line with CR LF line ends.
class Scratch {
public:
  explicit Scratch(const fs::path& dossier);
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  void ligne(std::string_view l);
  Erreur fermer();

private:
  void vider();
  fs::path chemin_;
  int fd_ = -1;
  bool erreur_ = false;
  std::string tampon_;
};

} // namespace orv::interne
