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

// Keeps the theme as it is under its backup name.
Erreur Sauvegarder(const fs::path& dossier, std::string_view fichier);
// Puts the content written so far in the theme's place: backup first, then the content flushed to
// disk, given the name Temp.dat too, and renamed over the theme.
Erreur InstallerContenu(const fs::path& dossier, std::string_view fichier, EcrivainAtomique& nouveau);

} // namespace orv::interne
