// The failure paths of a rewrite, each reached by making one or two named steps fail: a close that
// fails once the new content is in place, a writer thread that cannot start, a backup that cannot
// be made, a swap of names that cannot be undone; and the append to a theme file left empty.
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace essais;
namespace fs = std::filesystem;

namespace {

std::string Rec(std::string_view id, std::string_view titre, std::string_view mots = "") {
  return essais::Enregistrement(id, titre, "texte de " + std::string(titre), "", mots);
}

const std::string EnTete = lignes({"ORV2 Essai", "-----"});
const std::string Avant = EnTete + Rec("AAAA0001", "Premier", "chat/chien") + Rec("AAAA0002", "Second", "chien");
const std::string Doc = "[ID]AAAA0009\r\n[TITRE]Neuf\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]";
const std::string PrecedenteSauvegarde = "sauvegarde précédente";

struct Operation {
  const char* nom;
  std::function<orv::Erreur(const fs::path&)> faire;
  bool sauvegarde; // a rewrite through Temp.dat, which keeps a backup
};

const Operation Operations[] = {
    {"retirer", [](const fs::path& d) { return orv::RetirerDocument(d, "t.txt", 9, "AAAA0002"); }, true},
    {"mot cle", [](const fs::path& d) { return orv::RemplacerMotCle(d, "t.txt", "chien", "loup"); }, true},
    {"remplacer", [](const fs::path& d) { return orv::RemplacerDocument(d, "t.txt", 3, "AAAA0001", Doc); }, true},
    {"trier", [](const fs::path& d) {
       auto entrees = orv::ListerTitres(d, "t.txt");
       std::reverse(entrees.begin(), entrees.end());
       return orv::TrierTheme(d, "t.txt", entrees);
     }, true},
    {"ajouter", [](const fs::path& d) { return orv::AjouterDocument(d, "t.txt", Doc); }, false},
};

// The theme after the operation when nothing fails.
std::string Attendu(const Operation& op) {
  DossierTemporaire d;
  ecrire(d / "t.txt", Avant);
  EXPECT_EQ(op.faire(d()), orv::Erreur::Aucune) << op.nom;
  return lire(d / "t.txt");
}

// No temporary file of the store is left in the folder.
void SansTemporaire(const DossierTemporaire& d, const char* nom) {
  for (const auto& f : d.fichiers()) EXPECT_NE(f.rfind(".orv-", 0), 0u) << nom << " " << f;
}

struct Remise {
  ~Remise() { orv::essai::EchouerAuPas(0); }
};

} // namespace

// The new content has its name and is on disk when its close reports a failure: the operation is
// done, says so, and the backup of the former content stays.
TEST(EchecsApresInstallation, UneFermetureQuiEchoueNAnnulePasLeChangement) {
  Remise remise;
  for (const auto& op : Operations) {
    const std::string apres = Attendu(op);
    DossierTemporaire d;
    ecrire(d / "t.txt", Avant);
    ecrire(d / "t.old", PrecedenteSauvegarde);
    bool echouee = false;
    orv::essai::EchouerAuPas(0);
    orv::essai::EchouerALEtape("fermeture", [&] { echouee = true; });
    EXPECT_EQ(op.faire(d()), orv::Erreur::Aucune) << op.nom;
    EXPECT_TRUE(echouee) << op.nom;
    EXPECT_EQ(lire(d / "t.txt"), apres) << op.nom;
    EXPECT_EQ(lire(d / "t.old"), op.sauvegarde ? Avant : PrecedenteSauvegarde) << op.nom;
    SansTemporaire(d, op.nom);
  }
  // A new theme too: created, and said to be.
  DossierTemporaire d;
  orv::essai::EchouerALEtape("fermeture");
  EXPECT_EQ(orv::CreerTheme(d(), "n.txt", "Nouveau"), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "n.txt"), lignes({"ORV2 Nouveau", "-----"}));
}

// Another program that had the theme open appends to it while the new content takes its place:
// when its bytes cannot be carried over, the change stands and says where they are, the backup of
// a rewrite (which is the former content), or nowhere for an append, which keeps none.
TEST(EchecsApresInstallation, UnAjoutQuiNePeutEtreReporteEstDit) {
  Remise remise;
  const std::string dehors = Rec("DEHORS01", "Dehors");
  for (const auto& op : Operations) {
    const std::string apres = Attendu(op);
    DossierTemporaire d;
    ecrire(d / "t.txt", Avant);
    const int autre = ::open((d / "t.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(autre, 0);
    orv::essai::EchouerAuPas(0);
    // The other program writes just as the new content has its name; nothing else fails.
    orv::essai::EchouerALEtape("fermeture", [&] {
      ASSERT_EQ(::write(autre, dehors.data(), dehors.size()), static_cast<ssize_t>(dehors.size()));
    });
    orv::essai::EchouerALEtape("report");
    const orv::Erreur e = op.faire(d());
    ::close(autre);
    EXPECT_EQ(e, orv::Erreur::ReportImpossible) << op.nom;
    EXPECT_TRUE(orv::ChangementFait(e));
    EXPECT_EQ(lire(d / "t.txt"), apres) << op.nom;
    EXPECT_EQ(orv::CirconstancesDuDernierEchec().nom, op.sauvegarde ? "t.old" : "") << op.nom;
    if (op.sauvegarde) {
      EXPECT_EQ(lire(d / "t.old"), Avant + dehors) << op.nom;
    }
    SansTemporaire(d, op.nom);
  }
}

// A large theme is written by a thread of its own beside the reading; a thread that cannot start
// leaves the writing to the calling thread, with the same result.
TEST(EchecsApresInstallation, UnFilQuiNeDemarrePasLaisseEcrireLAppelant) {
  Remise remise;
  std::string grand = EnTete;
  for (int i = 0; i < 3000; ++i) grand += Rec("B" + std::to_string(10000 + i), "Titre", "chien/chat") + std::string(1000, 'x') + "\r\n";
  DossierTemporaire reel;
  ecrire(reel / "t.txt", grand);
#if !defined(__SANITIZE_ADDRESS__)
  // For real: a process whose address space has no room left for a thread's stack.  First, before
  // this process ever starts a thread: the stack of a finished one would be kept for the next.
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    const rlim_t place = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (6u << 20);
    const struct rlimit limite = {place, place};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &limite) != 0) ::_exit(3);
    ::_exit(orv::RemplacerMotCle(reel(), "t.txt", "chien", "loup") == orv::Erreur::Aucune ? 0 : 2);
  }
  int statut = 0;
  ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
  ASSERT_TRUE(WIFEXITED(statut)) << "the rewrite stopped the program (signal " << WTERMSIG(statut) << ")";
  EXPECT_EQ(WEXITSTATUS(statut), 0);
#endif
  std::string attendu;
  {
    DossierTemporaire d;
    ecrire(d / "t.txt", grand);
    ASSERT_EQ(orv::RemplacerMotCle(d(), "t.txt", "chien", "loup"), orv::Erreur::Aucune);
    attendu = lire(d / "t.txt");
  }
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(lire(reel / "t.txt"), attendu);
#endif
  // Through the hook.
  DossierTemporaire d;
  ecrire(d / "t.txt", grand);
  bool refuse = false;
  orv::essai::EchouerALEtape("fil", [&] { refuse = true; });
  EXPECT_EQ(orv::RemplacerMotCle(d(), "t.txt", "chien", "loup"), orv::Erreur::Aucune);
  EXPECT_TRUE(refuse) << "the theme is too small to be written by a thread";
  EXPECT_EQ(lire(d / "t.txt"), attendu);
  EXPECT_EQ(lire(d / "t.old"), grand);
}

// The backup cannot be made: the change is done all the same, and the answer says that there is
// no backup of the content it replaced.  An earlier backup stays as it was.
TEST(EchecsApresInstallation, SansSauvegardeLeChangementEstFaitEtDit) {
  Remise remise;
  for (const auto& op : Operations) {
    if (!op.sauvegarde) continue;
    const std::string apres = Attendu(op);
    DossierTemporaire d;
    ecrire(d / "t.txt", Avant);
    ecrire(d / "t.old", PrecedenteSauvegarde);
    orv::essai::EchouerAuPas(0);
    orv::essai::EchouerALEtape("sauvegarde");
    EXPECT_EQ(op.faire(d()), orv::Erreur::SansSauvegarde) << op.nom;
    EXPECT_TRUE(orv::ChangementFait(orv::Erreur::SansSauvegarde));
    EXPECT_EQ(lire(d / "t.txt"), apres) << op.nom;
    EXPECT_EQ(lire(d / "t.old"), PrecedenteSauvegarde) << op.nom;
    SansTemporaire(d, op.nom);
  }
}

// The swap of names is to be undone (the check after it saw the theme changed by another program)
// and cannot be: the former content is not deleted nor the change redone over it; it is kept
// under a theme name of its own, which the next start lists, never one that is taken.
TEST(EchecsApresInstallation, UnRetourImpossibleGardeLAncienContenu) {
  Remise remise;
  const struct {
    const char* cas;
    std::vector<std::string> presents; // names taken before the rewrite
    const char* garde;
  } cas[] = {
      {"nom libre", {}, "t (ancien contenu).txt"},
      {"nom pris", {"t (ancien contenu).txt"}, "t (ancien contenu 2).txt"},
  };
  for (const auto& op : Operations) {
    const std::string apres = Attendu(op);
    for (const auto& c : cas) {
      DossierTemporaire d;
      ecrire(d / "t.txt", Avant);
      for (const auto& nom : c.presents) ecrire(d / nom, "déjà là");
      orv::essai::EchouerAuPas(0);
      orv::essai::EchouerALEtape("verification");
      orv::essai::EchouerALEtape("retour");
      const orv::Erreur e = op.faire(d());
      EXPECT_EQ(e, orv::Erreur::AncienContenuMisDeCote) << op.nom << " " << c.cas;
      EXPECT_TRUE(orv::ChangementFait(e));
      EXPECT_EQ(lire(d / "t.txt"), apres) << op.nom << " " << c.cas;
      EXPECT_EQ(lire(d / c.garde), Avant) << op.nom << " " << c.cas;
      for (const auto& nom : c.presents) EXPECT_EQ(lire(d / nom), "déjà là");
      SansTemporaire(d, op.nom);
      // The former content is a theme of its own in the list, beside the theme.
      EXPECT_EQ(orv::ListerThemes(d()).size(), 2u) << op.nom;
    }
  }
  EXPECT_EQ(orv::NomAncienContenu("NOTES.TXT"), "NOTES (ancien contenu).txt");
  EXPECT_EQ(orv::NomAncienContenu("a.txt", 3), "a (ancien contenu 3).txt");
  EXPECT_EQ(orv::NomAncienContenu("sans"), "sans (ancien contenu).txt");
}

// A theme file that another program emptied (0 bytes) has lost its title line: a record appended
// as it is would take that line's place and never be read back.  The header comes back first.
TEST(EchecsApresInstallation, AjoutAUnThemeVideRemetLEnTete) {
  const struct {
    const char* nom;
    std::function<orv::Erreur(const fs::path&)> faire;
  } operations[] = {
      {"ajouter", [](const fs::path& d) { return orv::AjouterDocument(d, "recettes.txt", Doc); }},
      {"enregistrer nouveau", [](const fs::path& d) { return orv::RemplacerDocument(d, "recettes.txt", 0, {}, Doc); }},
      {"enregistrer disparu",
       [](const fs::path& d) { return orv::RemplacerDocument(d, "recettes.txt", 3, "AAAA0009", Doc); }},
  };
  for (const auto& op : operations) {
    DossierTemporaire d;
    ecrire(d / "recettes.txt", "");
    ASSERT_EQ(op.faire(d()), orv::Erreur::Aucune) << op.nom;
    EXPECT_EQ(lire(d / "recettes.txt"), lignes({"ORV2 recettes", "-----"}) + Doc + "\r\n-----\r\n") << op.nom;
    EXPECT_EQ(orv::ListerTitres(d(), "recettes.txt").size(), 1u) << op.nom;
    EXPECT_TRUE(orv::LireDocument(d(), "recettes.txt", "AAAA0009").trouve) << op.nom;
    EXPECT_EQ(orv::ListerThemes(d()).size(), 1u) << op.nom;
  }
}
