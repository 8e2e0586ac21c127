// The program killed at any instant of a write: the theme holds its whole former content or its
// whole new content, never nothing and never a cut record, and the next start reads it.
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

using namespace essais;
namespace fs = std::filesystem;

namespace {

constexpr int TueursParOperation = 200;

std::string Rec(int i, std::string_view mots = "chat/chien") {
  return essais::Enregistrement("B0EC" + std::to_string(1000 + i), "Titre " + std::to_string(i % 7),
                                std::string(static_cast<std::size_t>(200 + (i * 37) % 3000), 'a' + i % 26), "Auteur", mots);
}

// A theme of a few hundred kilobytes: large enough for a kill to land inside the writes.
std::string Fixture() {
  std::string s = lignes({"ORV2 Essai", "-----"});
  for (int i = 0; i < 300; ++i) s += Rec(i);
  return s;
}

const std::string Nouveau = "[ID]B0ECFFFF\r\n[TITRE]Ajout\r\n[TEXTE]x\r\n[AUTEUR]\r\n[MOTS_CLES]";

struct Operation {
  const char* nom;
  std::function<orv::Erreur(const fs::path&)> faire;
  // The acceptable contents after a kill, the theme's former content given.
  std::function<bool(const std::string& avant, const std::string& apres, const std::string& fini)> acceptable;
};

bool AvantOuFini(const std::string& avant, const std::string& apres, const std::string& fini) {
  return apres == avant || apres == fini;
}

// Runs the operation in a child killed after `delai`; returns true when the kill came first.
bool Tuer(const fs::path& d, const Operation& op, std::chrono::microseconds delai) {
  int tube[2];
  if (::pipe(tube) != 0) return false;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(tube[0]);
    char c = 1;
    (void)!::write(tube[1], &c, 1);
    ::_exit(op.faire(d) == orv::Erreur::Aucune ? 0 : 1);
  }
  ::close(tube[1]);
  char c;
  (void)!::read(tube[0], &c, 1);
  ::close(tube[0]);
  std::this_thread::sleep_for(delai);
  ::kill(pid, SIGKILL);
  int statut = 0;
  ::waitpid(pid, &statut, 0);
  return WIFSIGNALED(statut);
}

} // namespace

TEST(Interruption, ChaqueOperationTueeAuHasard) {
  const std::string avant = Fixture();
  const Operation operations[] = {
      {"retirer", [](const fs::path& d) { return orv::RetirerDocument(d, "t.txt", 3 + 6 * 150, "B0EC1150"); },
       AvantOuFini},
      {"mot cle", [](const fs::path& d) { return orv::RemplacerMotCle(d, "t.txt", "chien", "loup"); }, AvantOuFini},
      {"enregistrer",
       [](const fs::path& d) { return orv::RemplacerDocument(d, "t.txt", 3 + 6 * 10, "B0EC1010", Nouveau); },
       AvantOuFini},
      {"ajouter", [](const fs::path& d) { return orv::AjouterDocument(d, "t.txt", Nouveau); }, AvantOuFini},
      {"trier",
       [](const fs::path& d) {
         auto entrees = orv::ListerTitres(d, "t.txt");
         std::reverse(entrees.begin(), entrees.end());
         return orv::TrierTheme(d, "t.txt", entrees);
       },
       AvantOuFini},
  };
  std::mt19937 hasard(12345);
  for (const auto& op : operations) {
    // How long the operation takes here (the shortest of a few runs), to spread the kills over it.
    std::string fini;
    std::chrono::microseconds duree = std::chrono::hours(1);
    for (int essai = 0; essai < 3; ++essai) {
      DossierTemporaire d;
      ecrire(d / "t.txt", avant);
      const auto t0 = std::chrono::steady_clock::now();
      ASSERT_EQ(op.faire(d()), orv::Erreur::Aucune) << op.nom;
      duree = std::min(duree, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0));
      fini = lire(d / "t.txt");
      ASSERT_NE(fini, avant) << op.nom;
    }
    int interrompus = 0;
    for (int k = 0; k < TueursParOperation; ++k) {
      DossierTemporaire d;
      ecrire(d / "t.txt", avant);
      const auto delai = std::chrono::microseconds(hasard() % (duree.count() * 8 / 10 + 20));
      interrompus += Tuer(d(), op, delai);
      const std::string apres = lire(d / "t.txt");
      ASSERT_TRUE(op.acceptable(avant, apres, fini)) << op.nom << " tué après " << delai.count() << " µs";
      orv::NettoyerFichiersTemporaires(d());
      for (const auto& e : fs::directory_iterator(d())) {
        const auto nom = e.path().filename();
        EXPECT_TRUE(nom == "t.txt" || nom == orv::NomFichierVerrous) << op.nom << " " << nom;
      }
      ASSERT_EQ(orv::ListerThemes(d()).size(), 1u);
    }
    // Many kills must have landed before the end, or the test proves nothing.
    EXPECT_GE(interrompus, TueursParOperation / 4) << op.nom;
    std::cout << op.nom << ": " << interrompus << " interruptions sur " << TueursParOperation << " (durée "
              << duree.count() << " µs)\n";
  }
}

TEST(Interruption, CreationEtStressTest) {
  const Operation operations[] = {
      {"creer", [](const fs::path& d) { return orv::CreerTheme(d, "n.txt", "Nouveau"); }, nullptr},
      {"stress", [](const fs::path& d) { return orv::GenererStressTest(d, 400, 5000, "x").erreur; }, nullptr},
  };
  std::mt19937 hasard(54321);
  for (const auto& op : operations) {
    std::chrono::microseconds duree = std::chrono::hours(1);
    for (int essai = 0; essai < 3; ++essai) {
      DossierTemporaire d;
      const auto t0 = std::chrono::steady_clock::now();
      ASSERT_EQ(op.faire(d()), orv::Erreur::Aucune) << op.nom;
      duree = std::min(duree, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0));
    }
    int interrompus = 0;
    for (int k = 0; k < TueursParOperation; ++k) {
      DossierTemporaire d;
      interrompus += Tuer(d(), op, std::chrono::microseconds(hasard() % (duree.count() * 8 / 10 + 20)));
      orv::NettoyerFichiersTemporaires(d());
      // Nothing, or a whole theme: the header, then every record with its six lines.  (The
      // clean-up holds the folder's lock file.)
      fs::remove(d / orv::NomFichierVerrous);
      for (const auto& e : fs::directory_iterator(d())) {
        const auto nom = e.path().filename().string();
        if (nom == "n.txt") {
          EXPECT_EQ(lire(e.path()), lignes({"ORV2 Nouveau", "-----"}));
        } else {
          EXPECT_EQ(orv::ListerTitres(d(), nom).size(), 400u) << nom;
        }
      }
      EXPECT_LE(std::distance(fs::directory_iterator(d()), fs::directory_iterator()), 1);
    }
    EXPECT_GE(interrompus, TueursParOperation / 4) << op.nom;
    std::cout << op.nom << ": " << interrompus << " interruptions sur " << TueursParOperation << " (durée "
              << duree.count() << " µs)\n";
  }
}
