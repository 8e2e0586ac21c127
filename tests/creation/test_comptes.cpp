// A folder shared by a group as it really is: processes of other accounts (other numeric ids,
// started with setpriv, each with the umask 022) in a folder of mode 2775 whose group they share.
// The lock works between them; what another account plants at the lock file's name or at a theme's
// is refused; and two accounts saving at the same instant lose nothing, are never refused, and
// never take away the backup of a window that is still open.  The tests run as root (CI), which
// alone can start processes under other ids; elsewhere they are skipped.
#include "store/Procedures.h"
#include "tests/creation/Course.h"
#include "tests/store/Outils.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace essais;
namespace fs = std::filesystem;

namespace {

constexpr unsigned Groupe = 4200;
const Compte Premier{4201, Groupe}, Second{4202, Groupe};

std::string Rec(const std::string& id, const std::string& titre) {
  return Enregistrement(id, titre, "texte de " + id, "a");
}

std::string Refus(orv::Erreur e) { return "refus " + std::to_string(static_cast<int>(e)); }

int Lignes(const std::string& contenu, const std::string& ligne) {
  int n = 0;
  for (std::size_t p = contenu.find(ligne + "\r\n"); p != std::string::npos; p = contenu.find(ligne + "\r\n", p + 1))
    if (p == 0 || contenu[p - 1] == '\n') ++n;
  return n;
}

// A folder of the group, mode 2775, with the theme t.txt made by the first account (0644: its
// umask), holding the records `ids` and a few that nobody touches.
struct DossierDeGroupe : DossierTemporaire {
  explicit DossierDeGroupe(const std::vector<std::string>& ids = {}) {
    EXPECT_EQ(::chown(chemin().c_str(), 0, Groupe), 0);
    EXPECT_EQ(::chmod(chemin().c_str(), 02775), 0);
    std::string t = lignes({"ORV2 Partage", "-----"});
    for (int i = 0; i < 20; ++i) t += Rec("F" + std::to_string(i), "fixe");
    for (const auto& id : ids) t += Rec(id, "avant " + id);
    ecrire("t.txt", t);
    Donner("t.txt", Premier.uid, 0644);
  }
  void Donner(const std::string& nom, unsigned uid, mode_t mode) const {
    EXPECT_EQ(::lchown((chemin() / nom).c_str(), uid, Groupe), 0);
    if (!fs::is_symlink(chemin() / nom)) {
      EXPECT_EQ(::chmod((chemin() / nom).c_str(), mode), 0);
    }
  }
};

std::string Executer(const fs::path& d, const std::string& operation, const std::string& marque, const Compte& compte) {
  Course c = Lancer(d, operation, marque, 0, &compte);
  return Attendre(c);
}

} // namespace

// The first account's program makes the lock file with its umask 022; the second account can
// still use it: while the first holds the theme, the second's save waits and then gives up
// without writing, instead of going on as if it held the lock.
TEST(Comptes, LeVerrouSertATousLesComptesDuGroupe) {
  if (!ComptesPossibles()) GTEST_SKIP() << "il faut root et setpriv";
  DossierDeGroupe d({"B"});
  const std::string avant = d.lire("t.txt");
  Course tenir = Lancer(d(), "tenir", "A", 0, &Premier);
  ASSERT_EQ(PremiereLigne(tenir), "tenu");
  struct stat st {};
  ASSERT_EQ(::stat((d / ".orv2-verrous").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);
  EXPECT_EQ(st.st_gid, Groupe);
  EXPECT_EQ(Executer(d(), "enregistrer", "B", Second), Refus(orv::Erreur::ThemeOccupe));
  EXPECT_EQ(d.lire("t.txt"), avant);
  ::kill(tenir.pid, SIGKILL);
  ::close(tenir.sortie);
  ::waitpid(tenir.pid, nullptr, 0);
  EXPECT_EQ(Executer(d(), "enregistrer", "B", Second), "fait");
  EXPECT_EQ(Lignes(d.lire("t.txt"), "[TITRE]revu B"), 1);
}

// What another account can plant at the lock file's name: the second account's save is refused
// and says why; nothing is written through a link, nothing waits on a fifo.  In a folder private to
// the user, going on without the lock is safe.
TEST(Comptes, FichiersDeVerrousPlantes) {
  if (!ComptesPossibles()) GTEST_SKIP() << "il faut root et setpriv";
  const struct {
    const char* nom;
    void (*planter)(const DossierDeGroupe& d);
    bool prive;
    std::string attendu;
  } cas[] = {
      {"lien vers le fichier d'un autre compte",
       [](const DossierDeGroupe& d) {
         d.ecrire("a-lui", "à lui");
         d.Donner("a-lui", Premier.uid, 0666);
         fs::create_symlink(d / "a-lui", d / ".orv2-verrous");
         d.Donner(".orv2-verrous", Premier.uid, 0);
       },
       false, Refus(orv::Erreur::VerrouInutilisable)},
      {"lien cassé", [](const DossierDeGroupe& d) { fs::create_symlink(d / "absent", d / ".orv2-verrous"); }, false,
       Refus(orv::Erreur::VerrouInutilisable)},
      {"dossier", [](const DossierDeGroupe& d) { fs::create_directory(d / ".orv2-verrous"); }, false,
       Refus(orv::Erreur::VerrouInutilisable)},
      {"tube", [](const DossierDeGroupe& d) { ::mkfifo((d / ".orv2-verrous").c_str(), 0666); }, false,
       Refus(orv::Erreur::VerrouInutilisable)},
      {"mode 000",
       [](const DossierDeGroupe& d) {
         d.ecrire(".orv2-verrous", "");
         d.Donner(".orv2-verrous", Premier.uid, 0);
       },
       false, Refus(orv::Erreur::VerrouInutilisable)},
      {"fait en 0644 par un autre compte",
       [](const DossierDeGroupe& d) {
         d.ecrire(".orv2-verrous", "");
         d.Donner(".orv2-verrous", Premier.uid, 0644);
       },
       false, Refus(orv::Erreur::VerrouInutilisable)},
      {"dossier en lecture seule", [](const DossierDeGroupe& d) { ::chmod(d().c_str(), 02555); }, false,
       Refus(orv::Erreur::VerrouInutilisable)},
      {"dossier privé, verrou remplacé par un dossier",
       [](const DossierDeGroupe& d) {
         ::chown(d().c_str(), Second.uid, Groupe);
         ::chmod(d().c_str(), 0755);
         fs::create_directory(d / ".orv2-verrous");
       },
       true, "fait"},
  };
  for (const auto& c : cas) {
    DossierDeGroupe d({"B"});
    const std::string avant = d.lire("t.txt");
    c.planter(d);
    EXPECT_EQ(Executer(d(), "enregistrer", "B", Second), c.attendu) << c.nom;
    if (c.prive) {
      EXPECT_EQ(Lignes(d.lire("t.txt"), "[TITRE]revu B"), 1) << c.nom;
    } else {
      EXPECT_EQ(d.lire("t.txt"), avant) << c.nom;
    }
    if (d.existe("a-lui")) {
      EXPECT_EQ(d.lire("a-lui"), "à lui") << c.nom;
    }
    EXPECT_FALSE(d.existe("absent")) << c.nom;
    ::chmod(d().c_str(), 02775);
  }
}

// A theme replaced by a symbolic link that another account made, towards a private file of the
// user: not followed.  The user's own link is.
TEST(Comptes, LienPoseParUnAutreCompte) {
  if (!ComptesPossibles()) GTEST_SKIP() << "il faut root et setpriv";
  DossierTemporaire prive;
  ::chown(prive().c_str(), Second.uid, Second.uid);
  const std::string secret = lignes({"ORV2 Privé", "-----"}) + Rec("B", "avant B");
  prive.ecrire("secret.txt", secret);
  ::chown((prive / "secret.txt").c_str(), Second.uid, Second.uid);
  ::chmod((prive / "secret.txt").c_str(), 0600);
  for (const unsigned proprietaire : {Premier.uid, Second.uid}) {
    DossierDeGroupe d;
    fs::remove(d / "t.txt");
    fs::create_symlink(prive / "secret.txt", d / "t.txt");
    d.Donner("t.txt", proprietaire, 0);
    const std::string r = Executer(d(), "enregistrer", "B", Second);
    if (proprietaire == Premier.uid) {
      EXPECT_EQ(r, Refus(orv::Erreur::LienEtranger));
      EXPECT_EQ(prive.lire("secret.txt"), secret);
      EXPECT_FALSE(d.existe("t.old"));
      EXPECT_FALSE(d.existe("Temp.dat"));
    } else {
      EXPECT_EQ(r, "fait");
      EXPECT_EQ(Lignes(prive.lire("secret.txt"), "[TITRE]revu B"), 1);
      EXPECT_TRUE(fs::is_symlink(d / "t.txt"));
    }
  }
}

// Two accounts, each with an editing window open on the group's folder, save at the same instant,
// then close their windows at moments of their own: no save is lost, none is refused, and no
// clean-up takes away the backup of the window still open.
TEST(Comptes, CourseEntreDeuxComptes) {
  if (!ComptesPossibles()) GTEST_SKIP() << "il faut root et setpriv";
  constexpr int Courses = 320;
  std::mt19937 hasard(17);
  int perdus = 0, refus = 0, sauvegardes = 0;
  for (int i = 0; i < Courses; ++i) {
    const std::string a = "A" + std::to_string(i), b = "B" + std::to_string(i);
    DossierDeGroupe d({a, b});
    const long long depart = Maintenant() + 30000000LL;
    Course c1 = Lancer(d(), "fenetre", a, depart + static_cast<long long>(hasard() % 3000000), &Premier);
    Course c2 = Lancer(d(), "fenetre", b, depart + static_cast<long long>(hasard() % 3000000), &Second);
    const std::string r1 = Attendre(c1), r2 = Attendre(c2);
    const std::string contenu = d.lire("t.txt");
    for (const auto& [m, r] : {std::pair{a, r1}, std::pair{b, r2}}) {
      if (r.rfind("fait", 0) != 0) {
        ++refus;
        ADD_FAILURE() << m << " : " << r;
      }
      if (r.find("sauvegarde-perdue") != std::string::npos) {
        ++sauvegardes;
        ADD_FAILURE() << m << " : sauvegarde supprimée pendant que sa fenêtre était ouverte";
      }
      if (Lignes(contenu, "[TITRE]revu " + m) != 1 || Lignes(contenu, "[TITRE]avant " + m) != 0) {
        ++perdus;
        ADD_FAILURE() << m << " perdu (" << r << ")";
      }
    }
    for (int f = 0; f < 20; ++f)
      if (Lignes(contenu, "[ID]F" + std::to_string(f)) != 1) {
        ++perdus;
        ADD_FAILURE() << "F" << f << " perdu";
      }
  }
  std::cout << Courses << " courses entre deux comptes : " << perdus << " perdus, " << refus
            << " refusés, " << sauvegardes << " sauvegardes supprimées pendant qu'une fenêtre était ouverte\n";
  EXPECT_EQ(perdus + refus + sauvegardes, 0);
}
