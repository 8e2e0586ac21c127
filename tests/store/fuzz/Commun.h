// What both fuzzers need: a folder of their own in memory, and whole files written and read.
#pragma once

#include "store/Procedures.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

inline const orv::fs::path& Dossier() {
  static const orv::fs::path dossier = [] {
    std::string modele = "/dev/shm/orv-fuzz-XXXXXX";
    if (!::mkdtemp(modele.data())) {
      modele = "/tmp/orv-fuzz-XXXXXX";
      if (!::mkdtemp(modele.data())) std::abort();
    }
    return orv::fs::path(modele);
  }();
  return dossier;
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
