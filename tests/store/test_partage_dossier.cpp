// A folder shared as it really is: the lock file's mode whatever the umask, lock files and other
// objects planted at the program's names, links and copies of a private theme, file systems
// without locks, and the clean-up that deletes only what it is sure nobody uses.  (The same with
// processes of other accounts: tests/creation/test_comptes.cpp.)
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <unistd.h>

using namespace essais;
namespace fs = std::filesystem;

namespace {

const std::string Theme = lignes({"ORV2 x", "-----"}) + Enregistrement("A", "a", "t") + Enregistrement("B", "b", "t");
const std::string SansA = lignes({"ORV2 x", "-----"}) + Enregistrement("B", "b", "t");

mode_t Mode(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Runs with the umask Debian gives every account.
struct Umask {
  mode_t avant = ::umask(022);
  ~Umask() { ::umask(avant); }
};

} // namespace

// The lock file's mode follows the folder's own write bits, whatever the umask of whoever made
// it: every account that may write the folder can use it; a private folder keeps it private.
TEST(Verrous, ModeDuFichierSelonLeDossier) {
  const Umask umask;
  const struct { mode_t dossier, verrous; } cas[] = {{02775, 0660}, {0775, 0660}, {0755, 0600}, {0700, 0600}, {0777, 0666}};
  for (const auto& c : cas) {
    DossierTemporaire d;
    ::chmod(d().c_str(), c.dossier);
    d.ecrire("t.txt", Theme);
    ASSERT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "A"), orv::Erreur::Aucune);
    EXPECT_EQ(Mode(d / ".orv2-verrous"), c.verrous) << std::oct << c.dossier;
    // A lock file left with a narrower mode (made by an earlier version) is set right by its owner.
    ::chmod((d / ".orv2-verrous").c_str(), 0644);
    const orv::SessionEdition session(d());
    EXPECT_EQ(Mode(d / ".orv2-verrous"), c.verrous) << std::oct << c.dossier;
  }
}

// Objects planted at the lock file's name: never written through, never waited on, never taken
// for a lock held.  The rewrite is refused and says why, except in a folder private to the user.
TEST(Verrous, FichierDeVerrousPlante) {
  DossierTemporaire ailleurs;
  ailleurs.ecrire("victime", "contenu d'un autre");
  const struct {
    const char* nom;
    void (*planter)(const fs::path& verrous, const fs::path& ailleurs);
    orv::Obstacle obstacle;
  } cas[] = {
      {"lien vers un fichier", [](const fs::path& v, const fs::path& a) { fs::create_symlink(a / "victime", v); },
       orv::Obstacle::LienSymbolique},
      {"lien cassé", [](const fs::path& v, const fs::path& a) { fs::create_symlink(a / "absent", v); },
       orv::Obstacle::LienSymbolique},
      {"dossier", [](const fs::path& v, const fs::path&) { fs::create_directory(v); }, orv::Obstacle::Dossier},
      {"tube", [](const fs::path& v, const fs::path&) { ASSERT_EQ(::mkfifo(v.c_str(), 0666), 0); }, orv::Obstacle::Special},
  };
  for (const auto& c : cas) {
    for (const mode_t dossier : {02775, 0755}) {
      DossierTemporaire d;
      ::chmod(d().c_str(), dossier);
      d.ecrire("t.txt", Theme);
      c.planter(d / ".orv2-verrous", ailleurs());
      const bool prive = dossier == 0755; // owned by the user and writable by nobody else
      const auto debut = std::chrono::steady_clock::now();
      const orv::Erreur e = orv::RetirerDocument(d(), "t.txt", 3, "A");
      EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5)) << c.nom;
      if (prive) {
        EXPECT_EQ(e, orv::Erreur::Aucune) << c.nom;
        EXPECT_EQ(d.lire("t.txt"), SansA) << c.nom;
      } else {
        EXPECT_EQ(e, orv::Erreur::VerrouInutilisable) << c.nom;
        EXPECT_EQ(orv::CirconstancesDuDernierEchec().obstacle, c.obstacle) << c.nom;
        EXPECT_EQ(orv::CirconstancesDuDernierEchec().nom, ".orv2-verrous") << c.nom;
        EXPECT_EQ(d.lire("t.txt"), Theme) << c.nom;
      }
      EXPECT_EQ(ailleurs.lire("victime"), "contenu d'un autre") << c.nom;
      EXPECT_FALSE(ailleurs.existe("absent")) << c.nom;
    }
  }
}

// The clean-up deletes Temp.dat and the backups only when it is certain that no other window is
// open: not when the lock file cannot be used, nor where the file system has no locks; and it
// holds that certainty to its end, a window that opens meanwhile waiting for it.
TEST(Nettoyer, SeulementQuandPersonneNePeutEnAvoirBesoin) {
  const auto preparer = [](const DossierTemporaire& d) {
    d.ecrire("t.old", "sauvegarde");
    d.ecrire("Temp.dat", "x");
  };
  {
    DossierTemporaire d;
    ::chmod(d().c_str(), 02775);
    preparer(d);
    fs::create_directory(d / ".orv2-verrous");
    orv::NettoyerFichiersTemporaires(d());
    EXPECT_TRUE(d.existe("t.old"));
    EXPECT_TRUE(d.existe("Temp.dat"));
  }
  {
    DossierTemporaire d;
    preparer(d);
    orv::essai::SansVerrous(true);
    orv::NettoyerFichiersTemporaires(d());
    orv::essai::SansVerrous(false);
    EXPECT_TRUE(d.existe("t.old"));
    EXPECT_TRUE(d.existe("Temp.dat"));
  }
  {
    DossierTemporaire d;
    preparer(d);
    std::unique_ptr<orv::SessionEdition> fenetre;
    {
      const orv::SeulSurLeDossier seul(d());
      ASSERT_TRUE(seul.certain());
      std::thread ouverture([&] { fenetre = std::make_unique<orv::SessionEdition>(d()); });
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ouverture.detach();
    }
    while (!fenetre) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The window that opened during the clean-up holds its session.
    orv::NettoyerFichiersTemporaires(d());
    EXPECT_TRUE(d.existe("t.old"));
    fenetre->terminer();
    orv::NettoyerFichiersTemporaires(d());
    EXPECT_FALSE(d.existe("t.old"));
    EXPECT_FALSE(d.existe("Temp.dat"));
  }
}

// A file system without locks: the rewrites go on, the user is told once per folder, and the
// check that the theme did not change meanwhile still holds.
TEST(Verrous, SystemeDeFichiersSansVerrous) {
  DossierTemporaire d, autre;
  d.ecrire("t.txt", Theme);
  autre.ecrire("t.txt", Theme);
  orv::PrendreAvis();
  orv::essai::SansVerrous(true);
  EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "A"), orv::Erreur::Aucune);
  auto avis = orv::PrendreAvis();
  ASSERT_EQ(avis.size(), 1u);
  EXPECT_EQ(avis[0].genre, orv::Avis::Genre::VerrousAbsents);
  EXPECT_EQ(orv::AjouterDocument(d(), "t.txt", "[ID]C"), orv::Erreur::Aucune);
  EXPECT_TRUE(orv::PrendreAvis().empty());
  EXPECT_EQ(orv::RetirerDocument(autre(), "t.txt", 3, "A"), orv::Erreur::Aucune);
  EXPECT_EQ(orv::PrendreAvis().size(), 1u);
  // Two writers at once, without locks: the theme stays whole, its records and every appended
  // record entire.  Nothing more can be promised there: the check that the theme is unchanged and
  // the rename that installs the new content are two steps, and another writer can install its own
  // between them, overtaking a change reported as done, or carrying one reported as refused, which
  // its writer then makes again (the record twice); this is what the notice tells the user.
  const std::string debut = Theme;
  d.ecrire("t.txt", debut);
  std::vector<orv::Erreur> reponses(200);
  {
    std::vector<std::thread> fils;
    for (int f = 0; f < 2; ++f)
      fils.emplace_back([&, f] {
        for (int i = f; i < 200; i += 2)
          reponses[static_cast<std::size_t>(i)] = orv::AjouterDocument(d(), "t.txt", "[ID]N" + std::to_string(i));
      });
    for (auto& f : fils) f.join();
  }
  orv::essai::SansVerrous(false);
  const std::string contenu = d.lire("t.txt");
  ASSERT_EQ(contenu.rfind(debut, 0), 0u);
  for (std::size_t p = debut.size(); p < contenu.size();) {
    // One appended record: its identifier line, then the separator.
    const std::size_t fin = contenu.find("\r\n-----\r\n", p);
    ASSERT_NE(fin, std::string::npos) << contenu.substr(p);
    const std::string ligne = contenu.substr(p, fin - p);
    ASSERT_EQ(ligne.rfind("[ID]N", 0), 0u) << ligne;
    const int i = std::stoi(ligne.substr(5));
    ASSERT_TRUE(i >= 0 && i < 200 && ligne == "[ID]N" + std::to_string(i)) << ligne;
    p = fin + 9;
  }
  EXPECT_GT(std::count(reponses.begin(), reponses.end(), orv::Erreur::Aucune), 0);
}

// A writer stopped while it holds the theme: the one that gives up knows for how long.
TEST(Verrous, UnThemeTenuDitDepuisQuand) {
  DossierTemporaire d;
  d.ecrire("t.txt", Theme);
  orv::essai::DelaiVerrou(std::chrono::milliseconds(50));
  {
    const orv::VerrouTheme arrete(d(), "t.txt");
    ASSERT_TRUE(arrete.obtenu());
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "A"), orv::Erreur::ThemeOccupe);
    EXPECT_GE(orv::CirconstancesDuDernierEchec().secondes, 2);
    EXPECT_LE(orv::CirconstancesDuDernierEchec().secondes, 4);
  }
  orv::essai::DelaiVerrou(std::chrono::milliseconds(2000));
}

// Objects planted at Temp.dat or at the backup's name: named in the failure, or, once the theme
// holds its new content, in the notice that no backup exists.
TEST(Reecriture, ObjetsPlantesAuxNomsDuProgramme) {
  {
    DossierTemporaire d;
    d.ecrire("t.txt", Theme);
    fs::create_directory(d / "Temp.dat");
    EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "A"), orv::Erreur::DossierALaPlace);
    EXPECT_EQ(orv::CirconstancesDuDernierEchec().nom, "Temp.dat");
    EXPECT_EQ(orv::CirconstancesDuDernierEchec().obstacle, orv::Obstacle::Dossier);
    EXPECT_EQ(d.lire("t.txt"), Theme);
  }
  {
    DossierTemporaire d;
    d.ecrire("t.txt", Theme);
    fs::create_directory(d / "t.old");
    EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "A"), orv::Erreur::SansSauvegarde);
    EXPECT_EQ(d.lire("t.txt"), SansA);
    EXPECT_EQ(orv::CirconstancesDuDernierEchec().nom, "t.old");
    EXPECT_EQ(orv::CirconstancesDuDernierEchec().obstacle, orv::Obstacle::Dossier);
    for (const auto& nom : d.fichiers()) EXPECT_NE(nom.rfind(".orv-", 0), 0u) << nom;
  }
}

// The temporary second name of a rewrite that another program is finishing is no hard link of
// the user's: no question, no refusal.  A name the user gave is one.
TEST(Reecriture, LesNomsDuProgrammeNeSontPasDesLiensPhysiques) {
  DossierTemporaire d;
  d.ecrire("t.txt", Theme);
  ASSERT_EQ(::link((d / "t.txt").c_str(), (d / ".orv-0123456789abcdef.tmp").c_str()), 0);
  EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "A"), orv::Erreur::Aucune);
  EXPECT_EQ(d.lire("t.txt"), SansA);
  ASSERT_EQ(::link((d / "t.txt").c_str(), (d / "copie.txt").c_str()), 0);
  EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "B"), orv::Erreur::LiensMultiples);
}

// A theme that links to a private file on another file system: Temp.dat and the backup, copies
// there, are exactly as private.  No copy is ever readable by more people than the theme.
TEST(Reecriture, CopiesDUnThemePriveSurUnAutreSystemeDeFichiers) {
  if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "pas de /dev/shm";
  const Umask umask;
  DossierTemporaire d;
  ::chmod(d().c_str(), 02775);
  std::string modele = "/dev/shm/orv-prive-XXXXXX";
  const int fd = ::mkstemp(modele.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  ecrire(modele, Theme);
  ::chmod(modele.c_str(), 0600);
  fs::create_symlink(modele, d / "t.txt");
  EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "A"), orv::Erreur::Aucune);
  EXPECT_EQ(lire(modele), SansA);
  EXPECT_TRUE(fs::is_symlink(d / "t.txt"));
  EXPECT_EQ(Mode(modele), 0600u);
  EXPECT_EQ(Mode(d / "Temp.dat"), 0600u);
  EXPECT_EQ(Mode(d / "t.old"), 0600u);
  EXPECT_EQ(d.lire("t.old"), Theme);
  ::unlink(modele.c_str());
}

// The permissions of a copy: never more people than the original's.
TEST(Reecriture, ModeDUneCopie) {
  struct stat original {}, copie {};
  original.st_uid = 1000;
  original.st_gid = 100;
  const struct { mode_t mode; unsigned uid, gid; mode_t attendu; } cas[] = {
      {0640, 1000, 100, 0640}, {0640, 1001, 100, 0640}, {0640, 1001, 1001, 0600},
      {0664, 1001, 1001, 0644}, {04755, 1001, 100, 0755}, {02775, 1000, 1001, 0755},
  };
  for (const auto& c : cas) {
    original.st_mode = S_IFREG | c.mode;
    copie.st_uid = c.uid;
    copie.st_gid = c.gid;
    EXPECT_EQ(orv::ModeDeCopie(original, copie), c.attendu) << std::oct << c.mode << " " << c.uid << " " << c.gid;
  }
}
