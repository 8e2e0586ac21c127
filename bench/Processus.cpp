// The processes of orv_bench: children forked and commands spawned, timed and their peak memory
// read; temporary folders; the interruption by a signal.
#include "bench/Processus.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

// The parent's environment, which Commande copies for each command it spawns.
extern char** environ;

namespace orv::banc {

// --- Interruption -----------------------------------------------------------------------------

namespace {

// Written only by SurSignal and read by PointDArret and Attendre; volatile sig_atomic_t keeps the
// handler's write visible to the interrupted code.
volatile std::sig_atomic_t interruption = 0;

void SurSignal(int) { interruption = 1; }

} // namespace

// Called between runs: turns a received signal into the Interrompu exception, so the stack unwinds
// and DossierTemporaire's destructor removes the folder.
void PointDArret() {
  if (interruption) throw Interrompu{};
}

// Must run before any child is forked; DansUnEnfant puts the default handlers back in each child.
void InstallerSignaux() {
  struct sigaction sa {};
  sa.sa_handler = SurSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0; // no SA_RESTART: a wait is interrupted so that we can stop the child
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

// --- Folders ----------------------------------------------------------------------------------

DossierTemporaire::DossierTemporaire(const fs::path& base) {
  // mkdtemp replaces the six X's in place, so it needs a writable copy of the pattern.
  std::string modele = (base / "orv_bench.XXXXXX").string();
  if (::mkdtemp(modele.data()) == nullptr) {
    throw std::runtime_error("impossible de créer un dossier temporaire sous " + base.string() + " : " +
                             std::strerror(errno));
  }
  // Set only on success: on failure the constructor throws, and no destructor runs for a path
  // never made.
  chemin_ = modele;
}

// Errors go into ec rather than an exception, so the destructor never throws while unwinding from
// Interrompu.
DossierTemporaire::~DossierTemporaire() {
  std::error_code ec;
  fs::remove_all(chemin_, ec);
}


fs::path BaseTemporaire() {
  const char* t = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return (t != nullptr && *t != '\0') ? fs::path(t) : fs::path("/tmp");
}

std::uint64_t EspaceLibre(const fs::path& dossier) {
  struct statvfs s {};
  if (::statvfs(dossier.c_str(), &s) != 0) {
    throw std::runtime_error("espace libre illisible sous " + dossier.string() + " : " + std::strerror(errno));
  }
  // Available blocks times fragment size, e.g. 1,000,000 × 4096 = 4,096,000,000 bytes.
  return static_cast<std::uint64_t>(s.f_bavail) * s.f_frsize;
}

void Vider(const fs::path& dossier) {
  std::error_code ec;
  // Keeps the folder itself; an entry that cannot be removed is passed over, but an unreadable
  // folder makes the iterator throw.
  for (const auto& e : fs::directory_iterator(dossier)) fs::remove_all(e.path(), ec);
}

// Flushes a file to disk, so that its write-back does not fall into the next measure.
void Synchroniser(const fs::path& fichier) {
  // A file that cannot be opened is left as it is, without error.
  const int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// --- Measuring one run ------------------------------------------------------------------------

namespace {

// Waits for this one child, then builds its Mesure; `tuyau` is the read end of the pipe
// DansUnEnfant opens when a Chrono is given.
Mesure Attendre(pid_t pid, Horloge::time_point debut, int tuyau = -1) {
  int statut = 0;
  rusage ru{};
  for (;;) {
    const pid_t r = ::wait4(pid, &statut, 0, &ru);
    if (r == pid) break;
    // Without SA_RESTART, a signal makes wait4 fail with EINTR; the child is sent SIGTERM and
    // still reaped, and Interrompu is thrown later by PointDArret.
    if (r < 0 && errno == EINTR) {
      if (interruption) ::kill(pid, SIGTERM);
      continue;
    }
    throw std::runtime_error(std::string("wait4 : ") + std::strerror(errno));
  }
  auto fin = Horloge::now();
  if (tuyau >= 0) {
    // The span the child marked itself, if it did: two instants of the shared clock, 0 for unmarked.
    std::int64_t marques[2] = {0, 0};
    // The child has exited and the parent closed its write end, so this read gets the 16 bytes or
    // end of file; only a full read counts.
    if (::read(tuyau, marques, sizeof marques) == static_cast<ssize_t>(sizeof marques)) {
      // A mark replaces the parent's instant; e.g. with only the end marked, the span runs from
      // the fork to that mark.
      if (marques[0] != 0) debut = Horloge::time_point(Horloge::duration(marques[0]));
      if (marques[1] != 0) fin = Horloge::time_point(Horloge::duration(marques[1]));
    }
  }
  Mesure m;
  m.secondes = std::chrono::duration<double>(fin - debut).count();
  // E.g. 204800 KB × 1024 / 1048576 = 200 Mo.
  m.memoireMo = static_cast<double>(ru.ru_maxrss) * 1024.0 / Mo; // ru_maxrss is in kilobytes
  // A child killed by a signal keeps code −1, so reussi stays false.
  if (WIFEXITED(statut)) m.code = WEXITSTATUS(statut);
  m.reussi = m.code == 0;
  return m;
}

} // namespace

Mesure DansUnEnfant(const std::function<bool()>& travail, Chrono* chrono) {
  int tuyau[2] = {-1, -1};
  if (chrono != nullptr) {
    *chrono = Chrono{};
    // O_CLOEXEC keeps both ends out of any program the work executes.
    if (::pipe2(tuyau, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe : ") + std::strerror(errno));
  }
  // Flushed before the fork, or output still buffered would be written twice, once by each
  // process.
  std::fflush(nullptr);
  // Taken before fork, so the fork's cost counts, as a baseline's spawn does.
  const auto debut = Horloge::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error(std::string("fork : ") + std::strerror(errno));
  if (pid == 0) {
    // Default handlers, so the parent's SIGTERM ends the child instead of only setting its own
    // copy of the flag.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    bool ok = false;
    // Every exception is caught here: leaving this block other than by _exit would carry the child
    // on into the parent's loop.
    try {
      ok = travail();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "exception : %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "exception inconnue\n");
    }
    if (chrono != nullptr) {
      auto instant = [](const std::optional<Horloge::time_point>& t) -> std::int64_t {
        return t ? t->time_since_epoch().count() : 0;
      };
      const std::int64_t marques[2] = {instant(chrono->debut_), instant(chrono->fin_)};
      // 16 bytes fit in the pipe's buffer, so the write does not block although the parent reads
      // only after the exit; a short write fails the run.
      ok = ::write(tuyau[1], marques, sizeof marques) == static_cast<ssize_t>(sizeof marques) && ok;
    }
    // _exit skips the stdio flush.
    std::fflush(nullptr);
    ::_exit(ok ? 0 : 1);
  }
  // Without a Chrono no pipe was opened.
  if (chrono == nullptr) return Attendre(pid, debut);
  ::close(tuyau[1]);
  // The read end is closed whether Attendre returns or throws.
  try {
    const Mesure m = Attendre(pid, debut, tuyau[0]);
    ::close(tuyau[0]);
    return m;
  } catch (...) {
    ::close(tuyau[0]);
    throw;
  }
}

Mesure Commande(const std::vector<std::string>& arguments, const fs::path& sortie) {
  std::vector<char*> argv;
  // posix_spawnp takes char*; the strings belong to `arguments`, which outlives the spawn.
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  std::vector<std::string> env;
  // Each LC_ALL is dropped and LC_ALL=C added, so grep, rg and cp run in the C locale whatever the
  // user's.
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LC_ALL=", 7) != 0) env.emplace_back(*e);
  }
  env.emplace_back("LC_ALL=C");
  std::vector<char*> envp;
  // envp points into env's strings, so env must not change after this.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::fflush(nullptr);
  pid_t pid = 0;
  const auto debut = Horloge::now();
  // Searches PATH for argv[0]; it returns an error number rather than setting errno, hence
  // strerror(r).
  const int r = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  // Destroyed before the check so that the throw does not leak it.
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) throw std::runtime_error("impossible de lancer " + arguments[0] + " : " + std::strerror(r));
  return Attendre(pid, debut);
}


} // namespace orv::banc
