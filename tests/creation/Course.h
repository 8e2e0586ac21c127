// Starting course_theme processes for the race tests, under the test's own account or under
// another numeric id (without creating accounts: setpriv, as root), and reading their answers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace essais {

// Another account: its user and group ids (its own group, as Debian makes them) and the
// supplementary group it shares with the others; processes started as it have the umask 022.
struct Compte {
  unsigned uid = 0;
  unsigned groupe = 0; // shared group, 0: none
};

inline long long Maintenant() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Whether the test may start processes under other ids.
inline bool ComptesPossibles() { return ::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) == 0; }

struct Course {
  pid_t pid = -1;
  int sortie = -1;
  std::string operation, marque;
};

inline Course Lancer(const std::filesystem::path& dossier, const std::string& operation, const std::string& marque,
                     long long depart, const Compte* compte = nullptr) {
  Course c{-1, -1, operation, marque};
  int tube[2];
  if (::pipe2(tube, O_CLOEXEC) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  const std::string programme = ORV_COURSE_THEME, dep = std::to_string(depart), d = dossier.string();
  std::vector<std::string> args;
  if (compte) {
    args = {"/usr/bin/setpriv", "--reuid=" + std::to_string(compte->uid), "--regid=" + std::to_string(compte->uid)};
    args.push_back(compte->groupe ? "--groups=" + std::to_string(compte->groupe) : std::string("--clear-groups"));
    args.push_back("--");
  }
  for (const std::string& a : {programme, d, operation, marque, dep}) args.push_back(a);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Debian's default umask for every account.
  const mode_t avant = ::umask(022);
  if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  ::umask(avant);
  posix_spawn_file_actions_destroy(&actions);
  ::close(tube[1]);
  c.sortie = tube[0];
  return c;
}

// The process's answer, once it has ended.
inline std::string Attendre(Course& c) {
  std::string r;
  char tampon[256];
  for (ssize_t n; (n = ::read(c.sortie, tampon, sizeof tampon)) > 0;) r.append(tampon, static_cast<std::size_t>(n));
  ::close(c.sortie);
  int statut = 0;
  ::waitpid(c.pid, &statut, 0);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << c.operation;
  while (!r.empty() && r.back() == '\n') r.pop_back();
  return r;
}

// The first line the process writes (while it goes on running).
inline std::string PremiereLigne(Course& c) {
  std::string r;
  char x;
  while (::read(c.sortie, &x, 1) == 1 && x != '\n') r.push_back(x);
  return r;
}

} // namespace essais
