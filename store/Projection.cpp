// The guarded mappings: a fixed table of the address ranges in use, read by the SIGBUS handler
// (which may take no lock), and the handler itself.
#include "store/Projection.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace orv::interne {

namespace {

struct Emplacement {
  std::atomic<bool> pris{false};
  std::atomic<std::uintptr_t> debut{0}, fin{0};
  std::atomic<bool> coupe{false};
};

// Passes over themes are few at a time (one per window action); a reader finding no room reads the
// file without a mapping.
constexpr int NbEmplacements = 16;
Emplacement emplacements[NbEmplacements];
std::uintptr_t taillePage = 4096;
struct sigaction precedente {};
std::once_flag installation;

void SurSigbus(int signal, siginfo_t* info, void* contexte) {
  const auto adresse = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (info->si_code > 0) // raised by a memory access, not sent by a process
    for (Emplacement& e : emplacements) {
      const std::uintptr_t debut = e.debut.load(std::memory_order_acquire);
      if (debut == 0 || adresse < debut || adresse >= e.fin.load(std::memory_order_acquire)) continue;
      // A page of zeros in place of the one the file lost; the access is then made again, and
      // succeeds.  (mmap is a plain system call here, safe in a handler.)
      void* page = reinterpret_cast<void*>(adresse & ~(taillePage - 1));
      if (::mmap(page, taillePage, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED) break;
      e.coupe.store(true, std::memory_order_release);
      return;
    }
  // Not ours: as before the guard.
  if (precedente.sa_flags & SA_SIGINFO) {
    if (precedente.sa_sigaction != nullptr) {
      precedente.sa_sigaction(signal, info, contexte);
      return;
    }
  } else if (precedente.sa_handler != SIG_DFL && precedente.sa_handler != SIG_IGN) {
    precedente.sa_handler(signal);
    return;
  }
  // The default action: the program ends with SIGBUS, when the access is made again or at once.
  struct sigaction defaut {};
  defaut.sa_handler = SIG_DFL;
  ::sigaction(SIGBUS, &defaut, nullptr);
  if (info->si_code <= 0) ::raise(SIGBUS);
}

bool Installer() {
  static bool installe = false;
  std::call_once(installation, [] {
    if (const long p = ::sysconf(_SC_PAGESIZE); p > 0) taillePage = static_cast<std::uintptr_t>(p);
    struct sigaction action {};
    action.sa_sigaction = SurSigbus;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    installe = ::sigaction(SIGBUS, &action, &precedente) == 0;
  });
  return installe;
}

} // namespace

Projection::Projection(int fd, std::size_t taille) {
  if (taille == 0 || !Installer()) return;
  for (int k = 0; k < NbEmplacements && emplacement_ < 0; ++k) {
    bool libre = false;
    if (emplacements[k].pris.compare_exchange_strong(libre, true)) emplacement_ = k;
  }
  if (emplacement_ < 0) return;
  void* m = ::mmap(nullptr, taille, PROT_READ, MAP_SHARED, fd, 0);
  if (m == MAP_FAILED) {
    emplacements[emplacement_].pris.store(false);
    emplacement_ = -1;
    return;
  }
  // Read once from start to end: the system reads ahead, and drops what was read when memory is
  // short.
  ::madvise(m, taille, MADV_SEQUENTIAL);
  Emplacement& e = emplacements[emplacement_];
  e.coupe.store(false);
  e.fin.store(reinterpret_cast<std::uintptr_t>(m) + taille, std::memory_order_release);
  e.debut.store(reinterpret_cast<std::uintptr_t>(m), std::memory_order_release);
  debut_ = static_cast<const char*>(m);
  taille_ = taille;
}

Projection::~Projection() {
  if (emplacement_ < 0) return;
  Emplacement& e = emplacements[emplacement_];
  if (debut_ != nullptr) {
    e.debut.store(0, std::memory_order_release);
    ::munmap(const_cast<char*>(debut_), taille_);
  }
  e.pris.store(false, std::memory_order_release);
}

bool Projection::coupee() const {
  return emplacement_ >= 0 && emplacements[emplacement_].coupe.load(std::memory_order_acquire);
}

void Projection::oublierAvant(std::size_t position) {
  // In steps of a few megabytes: each call costs a system call.
  constexpr std::size_t Pas = std::size_t{1} << 20;
  const std::size_t jusqua = position & ~static_cast<std::size_t>(taillePage - 1);
  if (debut_ == nullptr || jusqua < oublie_ + Pas) return;
  ::madvise(const_cast<char*>(debut_) + oublie_, jusqua - oublie_, MADV_DONTNEED);
  oublie_ = jusqua;
}

void Projection::oublierTout() {
  if (debut_ == nullptr) return;
  ::madvise(const_cast<char*>(debut_), taille_, MADV_DONTNEED);
  oublie_ = 0;
}

} // namespace orv::interne
