// Two processes change one theme at the same instant, every pair of operations many times: the
// program's own (append, paste, removal, save, keyword renaming, sort) and another program's that
// does not take the lock (an append with O_APPEND, a replacement by rename).  Afterwards every
// change reported as done is in the file, every change reported as not done is not, and nothing
// else of the theme was lost.
#include "store/Procedures.h"
#include "tests/creation/Course.h"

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
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace essais;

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
  int courses = 0, perdus = 0, refus = 0, dansLaSauvegarde = 0;
  for (const char* a : Operations)
    for (const char* b : Operations)
      for (int tour = 0; tour < ToursParPaire; ++tour) {
        // Two other programs racing each other, without the program: nothing of it is at stake.
        if (std::string_view(a).rfind("dehors", 0) == 0 && std::string_view(b).rfind("dehors", 0) == 0) continue;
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
          bool juste = (fait || reponse.rfind("refus", 0) == 0) && Montre(contenu, course->operation, course->marque, fait);
          // The limit the README states: another program that opened the theme before a rewrite took
          // its place and appends after it writes into the former content, now the backup.
          if (!juste && fait && course->operation == "dehors-ajout" &&
              Lignes(Lire(d / "t.old"), "[ID]" + course->marque) == 1 && Lignes(contenu, "[ID]" + course->marque) == 0) {
            ++dansLaSauvegarde;
            juste = true;
          }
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
            << " changements perdus, " << dansLaSauvegarde << " ajouts d'un autre programme dans la sauvegarde\n";
  EXPECT_EQ(perdus, 0);
}

// What a program that ignores the lock can still do, measured: an editor that saves by rename what
// it read a moment before, sed -i, a sync tool that puts the version it received in place by
// rename, cp over the theme.  Each can undo a save that the program reported as done, when it
// writes just after it; the save then remains in Temp.dat as long as the editing window stays
// open, except after cp, which writes into the theme file itself, and Temp.dat is a second name
// of that file.  The counts go to the README.
TEST(Concurrence, ProgrammesQuiIgnorentLeVerrou) {
  constexpr int Tours = 100;
  std::mt19937 hasard(11);
  for (const char* outil : {"dehors-editeur", "dehors-sed", "dehors-synchro", "dehors-cp"}) {
    int defaits = 0, dansTempDat = 0, refus = 0;
    for (int tour = 0; tour < Tours; ++tour) {
      std::string modele = (fs::temp_directory_path() / "orv-outil-XXXXXX").string();
      ASSERT_NE(::mkdtemp(modele.data()), nullptr);
      const fs::path d = modele;
      std::string theme = "ORV2 Outils\r\n-----\r\n";
      for (int i = 0; i < 200; ++i) theme += Enregistrement("F" + std::to_string(i), "fixe " + std::to_string(i), "");
      {
        std::ofstream(d / "copie.txt", std::ios::binary) << theme + Enregistrement("S", "synchro", "");
      }
      theme += Enregistrement("M", "avant M", "");
      {
        std::ofstream(d / "t.txt", std::ios::binary) << theme;
      }
      const long long depart = Maintenant() + 30000000LL;
      Course programme = Lancer(d, "enregistrer", "M", depart + static_cast<long long>(hasard() % 3000000));
      // The other program starts anywhere within the time a save takes.
      Course autre = Lancer(d, outil, "O", depart + static_cast<long long>(hasard() % 8000000));
      const std::string r = Attendre(programme);
      Attendre(autre);
      const std::string contenu = Lire(d / "t.txt");
      if (r != "fait") {
        ++refus;
        std::cout << outil << " : " << r << "\n";
      } else if (Lignes(contenu, "[TITRE]revu M") == 0) {
        ++defaits;
        if (Lignes(Lire(d / "Temp.dat"), "[TITRE]revu M") == 1) ++dansTempDat;
      }
      std::error_code ec;
      fs::remove_all(d, ec);
    }
    std::cout << outil << " : " << Tours << " courses, " << defaits << " enregistrements défaits (dont " << dansTempDat
              << " encore dans Temp.dat), " << refus << " refusés\n";
    // A tool that replaces the theme by rename leaves the program's file alone: the save is still
    // there under the name Temp.dat.
    if (std::string(outil) != "dehors-cp") {
      EXPECT_EQ(dansTempDat, defaits) << outil;
    }
  }
}
