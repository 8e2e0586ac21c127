// The locks of a shared folder: sessions of the editing windows, rewrites of a theme, temporary
// files in progress.
#include "store/Verrous.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace orv {

namespace {

std::atomic<long long> delaiVerrouMs{2000};

int OuvrirVerrous(const fs::path& dossier, bool creer = true) {
  return ::open((dossier / NomFichierVerrous).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (creer ? O_CREAT : 0), 0666);
}

// An open file description lock on one byte (or the whole file for longueur 0).
bool Poser(int fd, short type, long long debut, long long longueur, bool attendre = false) {
  struct flock f {};
  f.l_type = type;
  f.l_whence = SEEK_SET;
  f.l_start = static_cast<off_t>(debut);
  f.l_len = static_cast<off_t>(longueur);
  for (;;) {
    if (::fcntl(fd, attendre ? F_OFD_SETLKW : F_OFD_SETLK, &f) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// The byte of a theme: 1 + a hash of its file name, kept below 2^31 for servers with 32-bit offsets.
long long OctetDuTheme(std::string_view fichier) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : fichier) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return 1 + static_cast<long long>(h % 0x7FFFFFFEULL);
}

} // namespace

VerrouTheme::VerrouTheme(const fs::path& dossier, std::string_view fichier)
    : fd_(OuvrirVerrous(dossier)), octet_(OctetDuTheme(fichier)) {
  if (!fd_.ouvert()) {
    obtenu_ = true;
    return;
  }
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(delaiVerrouMs.load());
  for (;;) {
    if (Poser(fd_, F_WRLCK, octet_, 1)) {
      obtenu_ = true;
      return;
    }
    if (errno != EAGAIN && errno != EACCES) {
      // Locks not supported here: nothing better than going on without.
      obtenu_ = true;
      return;
    }
    if (std::chrono::steady_clock::now() >= limite) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

SessionEdition::SessionEdition(const fs::path& dossier) : fd_(OuvrirVerrous(dossier)) {
  if (fd_.ouvert() && !Poser(fd_, F_RDLCK, 0, 1)) fd_.fermer();
}

bool AucuneAutreSession(const fs::path& dossier) {
  // No lock file: no window ever opened a session here.
  const Descripteur fd(OuvrirVerrous(dossier, false));
  if (!fd.ouvert()) return true;
  return Poser(fd, F_WRLCK, 0, 1) || (errno != EAGAIN && errno != EACCES);
}

void MarquerEnCours(int fd) { Poser(fd, F_WRLCK, 0, 0); }

bool Abandonne(const fs::path& chemin) {
  const Descripteur fd(::open(chemin.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.ouvert()) return errno == ENOENT || errno == ELOOP;
  return Poser(fd, F_WRLCK, 0, 0) || (errno != EAGAIN && errno != EACCES);
}

namespace essai {
void DelaiVerrou(std::chrono::milliseconds delai) { delaiVerrouMs.store(delai.count()); }
} // namespace essai

} // namespace orv
