// Two processes change one theme at the same instant, every pair of operations many times: the
// program's own (append, paste, removal, save, keyword renaming, sort) and another program's that
// does not take the lock (an append with O_APPEND, a replacement by rename).  Afterwards every
// change reported as done is in the file, every change reported as not done is not, and nothing
// else of the theme was lost.
#include "store/Procedures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char* const Operations[] = {"ajouter",     "coller", "retirer", "enregistrer",
                                  "motcle",      "trier",  "dehors-ajout", "dehors-remplace"};

std::string Lire(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

std::string Enregistrement(const std::string& id, const std::string& titre, const std::string& mots) {
  return "[ID]" + id + "\r\n[TITRE]" + titre + "\r\n[TEXTE]" + std::string(300, 'x') + "\r\n[AUTEUR]a\r\n[MOTS_CLES]" +
         mots + "\r\n-----\r\n";
}

int Lignes(const std::string& contenu, const std::string& ligne) {
  int n = 0;
  for (std::size_t p = contenu.find(ligne + "\r\n"); p != std::string::npos; p = contenu.find(ligne + "\r\n", p + 1))
    if (p == 0 || contenu[p - 1] == '\n') ++n;
  return n;
}

struct Course {
  pid_t pid = -1;
  int sortie = -1;
  std::string operation, marque;
};

Course Lancer(const fs::path& dossier, const std::string& operation, const std::string& marque, long long depart) {
  Course c{-1, -1, operation, marque};
  int tube[2];
  if (::pipe(tube) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  const std::string programme = ORV_COURSE_THEME, dep = std::to_string(depart), d = dossier.string();
  char* args[] = {const_cast<char*>(programme.c_str()), const_cast<char*>(d.c_str()),
                  const_cast<char*>(operation.c_str()), const_cast<char*>(marque.c_str()), const_cast<char*>(dep.c_str()),
                  nullptr};
  if (posix_spawn(&c.pid, programme.c_str(), &actions, nullptr, args, environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  ::close(tube[1]);
  c.sortie = tube[0];
  return c;
}

std::string Attendre(Course& c) {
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

// Whether the file shows the change of the operation (`fait`) or its absence: a removal leaves no
// line of its record, a save or a keyword renaming leaves only the new text, an addition one record.
bool Montre(const std::string& contenu, const std::string& operation, const std::string& m, bool fait) {
  const int apres = fait ? 1 : 0, avant = 1 - apres;
  if (operation == "retirer") return Lignes(contenu, "[ID]" + m) == avant;
  if (operation == "enregistrer")
    return Lignes(contenu, "[TITRE]revu " + m) == apres && Lignes(contenu, "[TITRE]avant " + m) == avant;
  if (operation == "motcle")
    return Lignes(contenu, "[MOTS_CLES]n" + m) == apres && Lignes(contenu, "[MOTS_CLES]k" + m) == avant;
  if (operation == "trier") return true;
  return Lignes(contenu, "[ID]" + m) == apres;
}

} // namespace

TEST(Concurrence, DeuxProcessusSurUnTheme) {
  constexpr int ToursParPaire = 6;
  std::mt19937 hasard(2026);
  int courses = 0, perdus = 0, refus = 0;
  for (const char* a : Operations)
    for (const char* b : Operations)
      for (int tour = 0; tour < ToursParPaire; ++tour) {
        std::string modele = (fs::temp_directory_path() / "orv-course-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        const fs::path d = modele;
        // Records that no operation of this race touches, then the record each operation acts on;
        // an operation that adds a record of its mark finds none there.
        std::string theme = "ORV2 Course\r\n-----\r\n";
        for (int i = 0; i < 400; ++i) theme += Enregistrement("F" + std::to_string(i), "fixe " + std::to_string(i), "");
        const std::array<std::string, 2> marques = {"A" + std::to_string(courses), "B" + std::to_string(courses)};
        for (int k = 0; k < 2; ++k) {
          const std::string op = k == 0 ? a : b;
          const std::string& m = marques[static_cast<std::size_t>(k)];
          if (op != "ajouter" && op != "coller" && op.rfind("dehors", 0) != 0) theme += Enregistrement(m, "avant " + m, "k" + m);
        }
        {
          std::ofstream(d / "t.txt", std::ios::binary) << theme;
        }
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        const long long depart = t.tv_sec * 1000000000LL + t.tv_nsec + 30000000LL;
        Course c1 = Lancer(d, a, marques[0], depart + static_cast<long long>(hasard() % 3000000));
        Course c2 = Lancer(d, b, marques[1], depart + static_cast<long long>(hasard() % 3000000));
        const std::string r1 = Attendre(c1), r2 = Attendre(c2);
        const std::string contenu = Lire(d / "t.txt");
        ++courses;
        for (const auto& [course, reponse] : {std::pair{&c1, r1}, std::pair{&c2, r2}}) {
          const bool fait = reponse == "fait";
          if (!fait) ++refus;
          const bool juste = (fait || reponse.rfind("refus", 0) == 0) && Montre(contenu, course->operation, course->marque, fait);
          if (!juste) {
            ++perdus;
            ADD_FAILURE() << course->operation << " (" << reponse << ") contre " << (course == &c1 ? b : a);
          }
        }
        // Nothing else of the theme was lost.
        for (int i = 0; i < 400; ++i) {
          if (Lignes(contenu, "[ID]F" + std::to_string(i)) != 1) {
            ++perdus;
            ADD_FAILURE() << "F" << i << " perdu, " << a << " contre " << b;
            break;
          }
        }
        std::error_code ec;
        fs::remove_all(d, ec);
      }
  std::cout << courses << " courses, " << refus << " changements refusés (dits comme tels), " << perdus
            << " changements perdus\n";
  EXPECT_EQ(perdus, 0);
}
