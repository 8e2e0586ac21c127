// The command line and the choice of the data folder, on real folders.  A folder that cannot be
// written is made for real: read-only bind mounts in a mount namespace of the test's own when it
// runs as root (root writes through any permission), permissions otherwise.
#include "app/Demarrage.h"
#include "tests/commun/Themes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orv::demarrage;
using namespace essais;

namespace {

const QString Exemple = QStringLiteral("Exemple.txt");

QByteArray ThemeExemple() { return Theme("Recettes", {{"B0EC3A7F", "Soupe", "Potiron.", "Anne", "hiver"}}); }

// The mounts of this process only: nothing is left mounted on the machine, even after a crash.
void NamespacePrive() {
  static bool fait = false;
  if (fait) return;
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    FAIL() << "cannot get a mount namespace of our own (root without CAP_SYS_ADMIN?): " << std::strerror(errno);
  fait = true;
}

// Makes a folder unwritable for this process, the way a read-only installation is, and undoes it.
class NonInscriptible {
public:
  explicit NonInscriptible(const QString& dossier) : chemin_(QFile::encodeName(dossier)) {
    if (::geteuid() == 0) {
      NamespacePrive();
      monte_ = ::mount(chemin_.constData(), chemin_.constData(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, chemin_.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
      EXPECT_TRUE(monte_) << "read-only bind mount of " << chemin_.constData() << ": " << std::strerror(errno);
    } else {
      EXPECT_EQ(::chmod(chemin_.constData(), 0555), 0);
    }
  }
  ~NonInscriptible() {
    if (::geteuid() == 0)
      ::umount2(chemin_.constData(), MNT_DETACH);
    else
      ::chmod(chemin_.constData(), 0755);
  }
  NonInscriptible(const NonInscriptible&) = delete;
  NonInscriptible& operator=(const NonInscriptible&) = delete;

private:
  QByteArray chemin_;
  bool monte_ = false;
};

// An installation laid out as the install rules do: bin/ for the program, share/orv2/ for the
// sample themes; and a user's data folder that does not exist yet.
class Installation : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(racine.isValid());
    ASSERT_TRUE(QDir(racine.path()).mkpath("bin"));
    e.programme = racine.filePath("bin");
    e.exemples = racine.filePath("share/orv2");
    e.utilisateur = racine.filePath("xdg/orv2");
  }
  void installerExemples() {
    ASSERT_TRUE(QDir().mkpath(e.exemples));
    ASSERT_TRUE(Ecrire(e.exemples + "/" + Exemple, ThemeExemple()));
    // Not a theme: never copied.
    ASSERT_TRUE(Ecrire(e.exemples + "/LISEZMOI.txt", "Rien\r\n"));
  }

  QTemporaryDir racine;
  Emplacements e;
};

} // namespace

// --- Command line ------------------------------------------------------------------------------

TEST(LigneDeCommande, Options) {
  struct Cas {
    QStringList arguments;
    std::optional<QString> dossier;
    bool aide, version;
    QString erreur;
    bool plateforme = false;
  };
  const Cas cas[] = {
      {{}, std::nullopt, false, false, ""},
      {{"--dossier", "/srv/textes"}, "/srv/textes", false, false, ""},
      {{"--dossier=Mes thèmes"}, "Mes thèmes", false, false, ""},
      {{"--help"}, std::nullopt, true, false, ""},
      {{"-h"}, std::nullopt, true, false, ""},
      {{"--version"}, std::nullopt, false, true, ""},
      {{"-v"}, std::nullopt, false, true, ""},
      {{"--aide"}, std::nullopt, false, false, "option inconnue « --aide »."},
      {{"-x"}, std::nullopt, false, false, "option inconnue « -x »."},
      // The toolkit's options are left to it, with their value, in the forms it accepts; they are
      // never taken for the letters -h or -v.
      {{"-platformtheme", "gtk3"}, std::nullopt, false, false, ""},
      {{"-reverse", "--dossier", "/d"}, "/d", false, false, ""},
      {{"--style", "fusion", "-stylesheet=a.qss", "-widgetcount"}, std::nullopt, false, false, ""},
      {{"-platform", "offscreen"}, std::nullopt, false, false, "", true},
      {{"--platform", "xcb", "-v"}, std::nullopt, false, true, "", true},
      // The option's value, even when it looks like one of ours.
      {{"-qwindowtitle", "--help"}, std::nullopt, false, false, ""},
      {{"-platform"}, std::nullopt, false, false, "l'option -platform demande une valeur."},
      {{"-platformX"}, std::nullopt, false, false, "option inconnue « --platformX »."},
      {{"--dossier"}, "", false, false, "l'option --dossier demande un chemin."},
      {{"--dossier", ""}, "", false, false, "l'option --dossier demande un chemin."},
      {{"/srv/textes"}, std::nullopt, false, false,
       "argument inattendu « /srv/textes » (un dossier se donne avec --dossier)."},
  };
  for (const Cas& c : cas) {
    const QStringList arguments = QStringList{"orv2"} + c.arguments;
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const Options o = LireOptions(arguments);
    EXPECT_EQ(o.dossier, c.dossier);
    EXPECT_EQ(o.aide, c.aide);
    EXPECT_EQ(o.version, c.version);
    EXPECT_EQ(o.erreur, c.erreur);
    EXPECT_EQ(o.plateforme, c.plateforme);
  }
}

TEST(LigneDeCommande, TextesEnFrancais) {
  EXPECT_TRUE(TexteAide().startsWith("Utilisation : orv2 [--dossier CHEMIN]\n"));
  for (const char* option : {"--dossier CHEMIN", "-h, --help", "-v, --version", "$XDG_DATA_HOME/orv2"})
    EXPECT_TRUE(TexteAide().contains(QString::fromUtf8(option))) << option;
  EXPECT_EQ(TexteVersion(), QStringLiteral("ORV2, gestion de textes, version %1\n").arg(ORV_VERSION));
}

// --- Data folder -------------------------------------------------------------------------------

TEST_F(Installation, EmplacementsDuProgramme) {
  const QByteArray avant = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(racine.filePath("xdg")));
  const Emplacements trouves = EmplacementsDuProgramme(e.programme + "/");
  qputenv("XDG_DATA_HOME", avant);
  EXPECT_EQ(trouves.programme, e.programme);
  EXPECT_EQ(trouves.exemples, e.exemples); // bin/../share/orv2
  EXPECT_EQ(trouves.utilisateur, e.utilisateur);
}

// Every combination that matters, the unwritable folders made for real.
TEST_F(Installation, ChoixDuDossier) {
  struct Cas {
    const char* nom;
    bool themesAuProgramme, installe, programmeInscriptible, demande;
    Origine attendue;
  };
  const Cas cas[] = {
      // A copy beside its themes keeps them, even installed, even read-only.
      {"copy beside its themes", true, false, true, false, Origine::Programme},
      {"installed beside themes", true, true, true, false, Origine::Programme},
      {"read-only beside themes", true, true, false, false, Origine::Programme},
      // A fresh build: the program's own, writable, folder.
      {"build folder", false, false, true, false, Origine::Programme},
      // Installed: the user's folder, even where the program's folder can be written (root).
      {"installed, writable folder", false, true, true, false, Origine::Utilisateur},
      {"installed, read-only folder", false, true, false, false, Origine::Utilisateur},
      {"copied to a read-only folder", false, false, false, false, Origine::Utilisateur},
      // The command line wins over everything.
      {"named folder over themes", true, true, true, true, Origine::LigneDeCommande},
      {"named folder, installed", false, true, false, true, Origine::LigneDeCommande},
  };
  const QString demande = racine.filePath("ailleurs");
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QDir(e.programme).removeRecursively();
    QDir(racine.filePath("share")).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(e.programme));
    if (c.themesAuProgramme) {
      ASSERT_TRUE(Ecrire(e.programme + "/Mes_textes.txt", ThemeExemple()));
    }
    if (c.installe) installerExemples();
    std::optional<NonInscriptible> protege;
    if (!c.programmeInscriptible) protege.emplace(e.programme);
    ASSERT_EQ(QFileInfo(e.programme).isWritable(), c.programmeInscriptible);
    EXPECT_EQ(ProgrammeInstalle(e), c.installe);

    const Choix choix = ChoisirDossier(e, c.demande ? std::optional(demande) : std::nullopt);
    EXPECT_EQ(choix.origine, c.attendue);
    const QString attendu = c.attendue == Origine::Programme     ? e.programme
                            : c.attendue == Origine::Utilisateur ? e.utilisateur
                                                                 : demande;
    EXPECT_EQ(choix.dossier, attendu);
  }
}

TEST_F(Installation, CheminRelatifDemandeDevientAbsolu) {
  const QString avant = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(racine.path()));
  const Choix choix = ChoisirDossier(e, QStringLiteral("textes/../mes textes/"));
  QDir::setCurrent(avant);
  EXPECT_EQ(choix.dossier, racine.filePath("mes textes"));
}

// First start on the user's folder: created, given the sample themes and nothing else.
TEST_F(Installation, PremierLancementDonneLExemple) {
  installerExemples();
  // Installed read-only, as some packages install their data.
  ASSERT_TRUE(QFile::setPermissions(e.exemples + "/" + Exemple, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                                    QFileDevice::ReadOther));
  const Choix choix{e.utilisateur, Origine::Utilisateur};
  const Preparation p = PreparerDossier(choix, e);
  EXPECT_TRUE(p.pret);
  EXPECT_EQ(p.message, QString());
  EXPECT_EQ(Fichiers(e.utilisateur), QStringList{Exemple});
  EXPECT_EQ(Lire(e.utilisateur + "/" + Exemple), ThemeExemple());
  // The user's copy is his to change.
  EXPECT_TRUE(QFile::permissions(e.utilisateur + "/" + Exemple) & QFileDevice::WriteOwner);

  // Later starts leave the folder as the user made it: a deleted sample does not come back.
  ASSERT_TRUE(QFile::remove(e.utilisateur + "/" + Exemple));
  const Preparation ensuite = PreparerDossier(choix, e);
  EXPECT_TRUE(ensuite.pret);
  EXPECT_EQ(Fichiers(e.utilisateur), QStringList());
}

TEST_F(Installation, DossierIntrouvable) {
  ASSERT_TRUE(Ecrire(racine.filePath("fichier"), "x"));
  struct Cas {
    Choix choix;
    bool pret;
    QString message;
  };
  const Cas cas[] = {
      {{racine.filePath("absent"), Origine::LigneDeCommande},
       false,
       "Le dossier « " + racine.filePath("absent") + " » n'existe pas."},
      {{racine.filePath("fichier"), Origine::LigneDeCommande},
       false,
       "« " + racine.filePath("fichier") + " » n'est pas un dossier."},
      {{racine.path(), Origine::LigneDeCommande}, true, ""},
      // The user's folder under a file: it cannot be created.
      {{racine.filePath("fichier/orv2"), Origine::Utilisateur},
       false,
       "Le dossier de données « " + racine.filePath("fichier/orv2") + " » n'a pas pu être créé."},
      {{racine.filePath("fichier"), Origine::Utilisateur},
       false,
       "« " + racine.filePath("fichier") + " » n'est pas un dossier."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.choix.dossier.toStdString());
    const Preparation p = PreparerDossier(c.choix, e);
    EXPECT_EQ(p.pret, c.pret);
    EXPECT_EQ(p.message, c.message);
  }
}

// A sample that cannot be copied: the folder is still used, the user is told, and no part of the
// theme is left behind to be taken for the whole.
TEST_F(Installation, CopieDeLExempleImpossible) {
  installerExemples();
  // A sample larger than the room left where the user's folder is created.
  QByteArray gros = ThemeExemple();
  while (gros.size() < 256 * 1024) gros += Enregistrement({"C1D2E3F4", "Pain", QString(1000, u'p'), "Paul", ""});
  ASSERT_TRUE(Ecrire(e.exemples + "/" + Exemple, gros));
  const QString parent = racine.filePath("xdg");
  ASSERT_TRUE(QDir().mkpath(parent));
  bool monte = false;
  if (::geteuid() == 0) {
    NamespacePrive();
    monte = ::mount("tmpfs", QFile::encodeName(parent).constData(), "tmpfs", 0, "size=64k") == 0;
    ASSERT_TRUE(monte) << std::strerror(errno);
  } else {
    ASSERT_EQ(::chmod(QFile::encodeName(e.exemples + "/" + Exemple).constData(), 0), 0);
  }
  const Preparation p = PreparerDossier({e.utilisateur, Origine::Utilisateur}, e);
  const QStringList laisses = Fichiers(e.utilisateur);
  if (monte) ::umount2(QFile::encodeName(parent).constData(), MNT_DETACH);
  EXPECT_TRUE(p.pret);
  EXPECT_EQ(p.message, "Le thème d'exemple « Exemple.txt » n'a pas pu être copié dans « " + e.utilisateur + " ».");
  EXPECT_EQ(laisses, QStringList());
}
