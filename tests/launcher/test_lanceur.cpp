// The launcher: the codes and their messages, the failures it can tell before starting anything,
// the real opening through xdg-open with a handler of our own making, and where the documentation
// that the windows open is found.

#include "launcher/Documentation.h"
#include "launcher/Fic_LanceurApplications.h"
#include "toolkit/Dialogues.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

using orv::ui::Boutons;
using orv::ui::Icone;
using orv::ui::Question;
using orv::ui::Reponse;

// Answers every box with OK and keeps the record of what was asked.
class Lanceur : public ::testing::Test {
protected:
  void SetUp() override
  {
    orv::ui::InstallerRepondeur({[](const Question&) { return Reponse::Ok; },
                                 [](const Question&) { return std::optional<QString>(); }});
    orv::ui::OublierQuestions();
  }
  void TearDown() override
  {
    orv::ui::OublierQuestions();
    orv::ui::RetirerRepondeur();
  }

  // The one warning box expected after a failure.
  static void VerifierBoite(const QString& message)
  {
    const auto& questions = orv::ui::QuestionsPosees();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].texte, message);
    EXPECT_EQ(questions[0].titre, QStringLiteral("Problème"));
    EXPECT_EQ(questions[0].icone, Icone::Avertissement);
    EXPECT_EQ(questions[0].boutons, Boutons::Ok);
    EXPECT_FALSE(questions[0].saisie);
  }
};

// Sets environment variables for the life of the object, then puts the previous values back.
class Environnement {
public:
  ~Environnement()
  {
    for (const auto& [nom, valeur] : anciennes_) {
      if (valeur) qputenv(nom.constData(), *valeur);
      else qunsetenv(nom.constData());
    }
  }
  void Mettre(const char* nom, const QByteArray& valeur)
  {
    Garder(nom);
    qputenv(nom, valeur);
  }
  void Retirer(const char* nom)
  {
    Garder(nom);
    qunsetenv(nom);
  }
  // No desktop environment: xdg-open takes its generic road, which reads mimeapps.list.
  void SansBureau()
  {
    for (const char* nom : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID",
                            "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "MATE_DESKTOP_SESSION_ID",
                            "LXQT_SESSION_CONFIG", "WAYLAND_DISPLAY", "BROWSER"})
      Retirer(nom);
  }

private:
  void Garder(const char* nom)
  {
    if (anciennes_.count(nom)) return;
    anciennes_[nom] = qEnvironmentVariableIsSet(nom) ? std::optional<QByteArray>(qgetenv(nom)) : std::nullopt;
  }
  std::map<QByteArray, std::optional<QByteArray>> anciennes_;
};

bool EcrireFichier(const QString& chemin, const QByteArray& contenu, bool executable = false)
{
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size()) return false;
  f.close();
  if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  return true;
}

// Waits, within a bound, for a file that another process writes, and reads it.
std::optional<QByteArray> AttendreFichier(const QString& chemin, int delaiMs = 20000)
{
  QElapsedTimer chrono;
  chrono.start();
  while (chrono.elapsed() < delaiMs) {
    QFile f(chemin);
    if (f.exists() && f.open(QIODevice::ReadOnly)) return f.readAll();
    QThread::msleep(50);
  }
  return std::nullopt;
}

TEST_F(Lanceur, ChaqueCodeDonneSonMessageOuRien)
{
  const QString erreur = QStringLiteral("Une erreur est survenue");
  const std::vector<std::pair<int, QString>> cas = {
      {33, QString()},
      {34, QString()},
      {42, QString()},
      {100000, QString()},
      {2, QStringLiteral("Fichier non trouvé")},
      {3, QStringLiteral("Chemin non trouvé")},
      {5, QStringLiteral("Accès refusé ou opération interrompue")},
      {8, QStringLiteral("Mémoire insuffisante")},
      {11, QStringLiteral("Erreur dans le format de fichier")},
      {26, QStringLiteral("Une violation de partage est survenue")},
      {27, QStringLiteral("Association de fichier incomplète")},
      {28, QStringLiteral("DDE Time out")},
      {29, QStringLiteral("DDE transaction failed")},
      {30, QStringLiteral("DDE busy")},
      {31, QStringLiteral("Pas d'extension de fichier ou d'association")},
      {32, QStringLiteral("DLL introuvable")},
      {0, erreur},
      {1, erreur},
      {4, erreur},
      {10, erreur},
      {25, erreur},
      {-1, erreur},
      {-2147483647 - 1, erreur},
  };
  for (const auto& [code, message] : cas) {
    SCOPED_TRACE(code);
    orv::ui::OublierQuestions();
    orv::SignalerResultatShell(code);
    if (message.isNull()) {
      EXPECT_TRUE(orv::ui::QuestionsPosees().isEmpty());
      EXPECT_TRUE(orv::MessageEchecShell(code).isEmpty());
    } else {
      EXPECT_EQ(orv::MessageEchecShell(code), message);
      VerifierBoite(message);
    }
  }
}

TEST_F(Lanceur, FichierOuDossierAbsentEstSignaleSansRienLancer)
{
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  Environnement env;
  env.Mettre("PATH", "/nulle-part");   // nothing may be started for these
  const std::vector<std::tuple<QString, int, QString>> cas = {
      {dossier.filePath("Sortie_document_unique.txt"), 2, QStringLiteral("Fichier non trouvé")},
      {dossier.filePath("absent/Sortie_document_unique.txt"), 3, QStringLiteral("Chemin non trouvé")},
      {QString(), 2, QStringLiteral("Fichier non trouvé")},
  };
  for (const auto& [cible, code, message] : cas) {
    SCOPED_TRACE(cible.toStdString());
    EXPECT_EQ(orv::ExecuterShell(cible), code);
    orv::ui::OublierQuestions();
    orv::OuvrirDocument(cible);
    VerifierBoite(message);
  }
}

TEST_F(Lanceur, SansXdgOpenPasDAssociation)
{
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString fichier = dossier.filePath("a.txt");
  ASSERT_TRUE(EcrireFichier(fichier, "texte\r\n"));
  Environnement env;
  env.Mettre("PATH", QFile::encodeName(dossier.path()));
  EXPECT_EQ(orv::ExecuterShell(fichier), 31);
  EXPECT_EQ(orv::ExecuterShell(QStringLiteral("https://exemple.invalid/")), 31);
  orv::OuvrirDocument(fichier);
  VerifierBoite(QStringLiteral("Pas d'extension de fichier ou d'association"));
}

TEST_F(Lanceur, AdresseSansApplicationPasDAssociation)
{
  // xdg-open finds no handler for this scheme, no display, and a browser that fails: it gives up.
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  ASSERT_TRUE(QDir(dossier.path()).mkpath("donnees") && QDir(dossier.path()).mkpath("config"));
  Environnement env;
  env.SansBureau();
  env.Retirer("DISPLAY");
  env.Mettre("BROWSER", "false");
  env.Mettre("XDG_DATA_HOME", QFile::encodeName(dossier.filePath("donnees")));
  env.Mettre("XDG_CONFIG_HOME", QFile::encodeName(dossier.filePath("config")));
  EXPECT_EQ(orv::ExecuterShell(QStringLiteral("orvinconnu://exemple/page")), 31);
}

// A desktop of our own: text/plain opens with a script that records the path it was given (and
// its process id), then stays open like an editor when asked to.
class OuvertureReelle : public Lanceur {
protected:
  void SetUp() override
  {
    Lanceur::SetUp();
    ASSERT_TRUE(racine_.isValid());
    QDir d(racine_.path());
    ASSERT_TRUE(d.mkpath("donnees/applications") && d.mkpath("config") && d.mkpath("fichiers"));
    enregistrement_ = racine_.filePath("recu");
    const QByteArray script =
        "#!/bin/sh\n"
        "printf '%s' \"$1\" > '" + QFile::encodeName(enregistrement_) + ".tmp'\n"
        "mv '" + QFile::encodeName(enregistrement_) + ".tmp' '" + QFile::encodeName(enregistrement_) + "'\n"
        "if [ -f '" + QFile::encodeName(racine_.filePath("rester")) + "' ]; then\n"
        "  printf '%s' $$ > '" + QFile::encodeName(racine_.filePath("pid.tmp")) + "'\n"
        "  mv '" + QFile::encodeName(racine_.filePath("pid.tmp")) + "' '" + QFile::encodeName(racine_.filePath("pid")) + "'\n"
        "  exec sleep 60\n"
        "fi\n";
    ASSERT_TRUE(EcrireFichier(racine_.filePath("editeur.sh"), script, true));
    ASSERT_TRUE(EcrireFichier(racine_.filePath("donnees/applications/orv-essai.desktop"),
                              "[Desktop Entry]\nType=Application\nName=Essai\nExec=" +
                                  QFile::encodeName(racine_.filePath("editeur.sh")) +
                                  " %f\nMimeType=text/plain;\n"));
    ASSERT_TRUE(EcrireFichier(racine_.filePath("config/mimeapps.list"),
                              "[Default Applications]\ntext/plain=orv-essai.desktop\n"));
    env_.SansBureau();
    env_.Mettre("DISPLAY", ":97531");   // no server there: xdg-open only looks at the variable
    env_.Mettre("XDG_DATA_HOME", QFile::encodeName(racine_.filePath("donnees")));
    env_.Mettre("XDG_CONFIG_HOME", QFile::encodeName(racine_.filePath("config")));
  }

  QTemporaryDir racine_;
  QString enregistrement_;
  Environnement env_;
};

TEST_F(OuvertureReelle, LeCheminArriveEnUnSeulArgument)
{
  const QStringList noms = {QStringLiteral("Sortie_document_unique.txt"),
                            QStringLiteral("Sortie d'été \"à imprimer\"  deux  blancs.txt")};
  for (const QString& nom : noms) {
    SCOPED_TRACE(nom.toStdString());
    QFile::remove(enregistrement_);
    const QString fichier = racine_.filePath("fichiers/" + nom);
    ASSERT_TRUE(EcrireFichier(fichier, "Soupe de potiron\r\n"));
    orv::OuvrirDocument(fichier);
    EXPECT_TRUE(orv::ui::QuestionsPosees().isEmpty());
    const auto recu = AttendreFichier(enregistrement_);
    ASSERT_TRUE(recu.has_value()) << "the handler was never started";
    EXPECT_EQ(QFile::decodeName(*recu), fichier);
  }
}

TEST_F(OuvertureReelle, NAttendPasLApplicationQuiResteDansSaPropreSession)
{
  ASSERT_TRUE(EcrireFichier(racine_.filePath("rester"), ""));
  const QString fichier = racine_.filePath("fichiers/Sortie_documents_multiples.txt");
  ASSERT_TRUE(EcrireFichier(fichier, "Tarte aux pommes\r\n"));
  QElapsedTimer chrono;
  chrono.start();
  EXPECT_GT(orv::ExecuterShell(fichier), 32);
  // The editor sleeps for a minute: returning well before means nobody waited for it.
  EXPECT_LT(chrono.elapsed(), 30000);
  const auto pid = AttendreFichier(racine_.filePath("pid"));
  ASSERT_TRUE(pid.has_value());
  const pid_t editeur = pid->toInt();
  ASSERT_GT(editeur, 0);
  EXPECT_EQ(QFile::decodeName(*AttendreFichier(enregistrement_)), fichier);
  // Its own session: closing the program or its terminal does not reach it.
  EXPECT_NE(::getsid(editeur), ::getsid(0));
  ::kill(editeur, SIGTERM);
}

// The descriptors a process holds, each as /proc shows what it leads to.
QStringList Descripteurs(pid_t pid)
{
  QStringList r;
  const QDir dossier(QStringLiteral("/proc/%1/fd").arg(pid));
  for (const QString& fd : dossier.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
    char cible[4096];
    const ssize_t n = ::readlink(QFile::encodeName(dossier.filePath(fd)).constData(), cible, sizeof cible);
    r.append(fd + u'=' + QFile::decodeName(QByteArray(cible, n > 0 ? static_cast<int>(n) : 0)));
  }
  return r;
}

// The watcher lives as long as the application it opened: it holds nothing of the program's (an
// editing window's session lock, which every other window's clean-up waits for, among them), only
// its standard descriptors on /dev/null and the pipe of its verdict; nor does the application.
TEST_F(OuvertureReelle, LeVeilleurNeGardeAucunDesFichiersDuProgramme)
{
  ASSERT_TRUE(EcrireFichier(racine_.filePath("rester"), ""));
  const QString fichier = racine_.filePath("fichiers/Sortie_document_unique.txt");
  ASSERT_TRUE(EcrireFichier(fichier, "Tarte aux pommes\r\n"));
  // Files the program holds open as the store holds them: close-on-exec, and one without.
  const QByteArray verrou = QFile::encodeName(racine_.filePath(".orv2-verrous"));
  const int avecCloexec = ::open(verrou.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const int sansCloexec = ::open(verrou.constData(), O_RDONLY);
  ASSERT_GE(avecCloexec, 0);
  ASSERT_GE(sansCloexec, 0);
  EXPECT_GT(orv::ExecuterShell(fichier), 32);
  const auto pid = AttendreFichier(racine_.filePath("pid"));
  ASSERT_TRUE(pid.has_value());
  const pid_t editeur = pid->toInt();
  ASSERT_GT(editeur, 0);
  // The watcher leads the session it made for xdg-open and the application.
  const pid_t veilleur = ::getsid(editeur);
  ASSERT_GT(veilleur, 0);
  ASSERT_NE(veilleur, editeur);
  const QStringList tenus = Descripteurs(veilleur);
  ASSERT_FALSE(tenus.isEmpty()) << "no watcher in /proc";
  for (const QString& d : tenus) {
    const QString cible = d.section(u'=', 1);
    EXPECT_TRUE(cible == QStringLiteral("/dev/null") || cible.startsWith(QStringLiteral("pipe:"))) << d.toStdString();
  }
  EXPECT_LE(tenus.size(), 4) << tenus.join(u' ').toStdString();
  for (const QString& d : Descripteurs(editeur)) EXPECT_FALSE(d.endsWith(QStringLiteral(".orv2-verrous"))) << d.toStdString();
  ::kill(editeur, SIGTERM);
  ::close(avecCloexec);
  ::close(sansCloexec);
}

} // namespace

// The documentation of an installed tree (bin/ and share/ under one prefix, the default layout),
// of a copy beside its README, and of a build that is not installed, which opens its source tree's.
TEST(Documentation, LaPremiereQuiExiste) {
  QTemporaryDir racine;
  ASSERT_TRUE(racine.isValid());
  const QString bin = racine.filePath("bin");
  const QString installee = racine.filePath("share/doc/orv2/README.html");
  const struct {
    QStringList presents;
    QString attendu;
  } cas[] = {
      {{installee, bin + "/README.html", bin + "/README.md"}, installee},
      {{bin + "/README.html", bin + "/README.md"}, bin + "/README.html"},
      {{bin + "/README.md"}, bin + "/README.md"},
#ifdef ORV_README_SOURCE
      {{}, QStringLiteral(ORV_README_SOURCE)},
#else
      {{}, installee}, // nothing: the installed one, whose opening then says it is missing
#endif
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.attendu.toStdString());
    QDir(racine.path()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(bin));
    for (const QString& f : c.presents) {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(f).path()));
      QFile fichier(f);
      ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(orv::CheminDocumentation(bin), c.attendu);
  }
}

int main(int argc, char** argv)
{
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
