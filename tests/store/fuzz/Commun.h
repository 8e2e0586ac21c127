// What both fuzzers need: a folder of their own in memory, removed when the fuzzer ends, and whole
// files written and read.
#pragma once

#include "store/Procedures.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <string_view>
#include <unistd.h>

namespace fuzz {

// The scratch folder, made at first use.  libFuzzer ends every run, a finished one or one cut by
// its time limit, through exit(), which destroys this object and the folder with it; a run that
// finds a crash ends without it, and the folder then stays beside the crash's input.
class DossierDeTravail {
public:
  DossierDeTravail() {
    std::string modele = "/dev/shm/orv-fuzz-XXXXXX";
    if (!::mkdtemp(modele.data())) {
      modele = "/tmp/orv-fuzz-XXXXXX";
      if (!::mkdtemp(modele.data())) std::abort();
    }
    chemin_ = modele;
  }
  ~DossierDeTravail() {
    std::error_code ignore;
    orv::fs::remove_all(chemin_, ignore);
  }
  DossierDeTravail(const DossierDeTravail&) = delete;
  DossierDeTravail& operator=(const DossierDeTravail&) = delete;
  const orv::fs::path& chemin() const { return chemin_; }

private:
  orv::fs::path chemin_;
};

inline const orv::fs::path& Dossier() {
  static const DossierDeTravail dossier;
  return dossier.chemin();
}

inline void Ecrire(const orv::fs::path& chemin, std::string_view octets) {
  const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  for (std::size_t fait = 0; fait < octets.size();) {
    const ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
    if (n <= 0) std::abort();
    fait += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

inline std::string Lire(const orv::fs::path& chemin) {
  std::string r;
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  char tampon[65536];
  for (ssize_t n; (n = ::read(fd, tampon, sizeof tampon)) > 0;) r.append(tampon, static_cast<std::size_t>(n));
  ::close(fd);
  return r;
}

} // namespace fuzz
