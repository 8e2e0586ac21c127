// The editing window on a folder that another process changes at the same time: the window
// shows what the other program did, and neither side's change is lost when both act at once.
#include "tests/creation/Fenetre.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <random>

using namespace essais;

namespace {

QByteArray Enreg(const QString& id, const QString& titre, const QString& mots) {
  return Enregistrement({id, titre, QString(300, u'x'), "a", mots});
}

// The theme of one race: records that nobody touches, the window's record W and the other
// process's record H (when its operation acts on one).
QByteArray ThemeDeCourse(bool avecH) {
  QByteArray t = Cp("ORV2 Partage") + "\r\n-----\r\n";
  for (int i = 0; i < 300; ++i) t += Enreg(QStringLiteral("F%1").arg(i), QStringLiteral("fixe %1").arg(i), "");
  t += Enreg("W", "avant W", "kW");
  if (avecH) t += Enreg("H", "avant H", "kH");
  return t;
}

int Lignes(const QByteArray& contenu, const QByteArray& ligne) {
  int n = 0;
  for (qsizetype p = contenu.indexOf(ligne + "\r\n"); p >= 0; p = contenu.indexOf(ligne + "\r\n", p + 1))
    if (p == 0 || contenu[p - 1] == '\n') ++n;
  return n;
}

long long Maintenant() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

} // namespace

class TestPartage : public EssaiCreation {
  Q_OBJECT
private slots:
  void changementsDUnAutreProgrammeAffiches();
  void courseAvecUnAutreProcessus();
  void avisApresUnEnregistrement();
};

// Another program appends a record: the window shows it at its next refresh, the displayed
// document kept; while a document is being edited nothing is read again.
void TestPartage::changementsDUnAutreProgrammeAffiches() {
  auto [d, avant, f] = AvecRecettes();
  f.choisirTitre(1); // Soupe
  // Typed but not yet used: a new document's title and a keyword added to the vocabulary.
  f.taper(f.zone("Saisie_Titre"), "Brouillon");
  f.saisirMotCle("mien");
  f.cliquer("Btn_ListeMotsClesAjouter");
  f.maj();
  QFile fichier(Chemin(d, "r.txt"));
  QVERIFY(fichier.open(QIODevice::Append));
  fichier.write(Enregistrement({"B0EC0009", "Autre recette", "", "", "neuf"}));
  fichier.close();
  f.maj();
  QCOMPARE(f.titresAffiches(), (QStringList{"Autre recette", "Gratin dauphinois", "Soupe de potiron", "Tarte aux pommes"}));
  QCOMPARE(f.titreChoisi(), QStringLiteral("Soupe de potiron"));
  QCOMPARE(f.w->ligneDocument(), LigneEnregistrement(1));
  QVERIFY(f.items(f.motsCles()).contains("neuf"));
  QCOMPARE(f.position(), QStringLiteral("3/4"));
  // What the user typed is not taken away by the other program's change.
  QCOMPARE(f.zone("Saisie_Titre")->texte(), QStringLiteral("Brouillon"));
  QVERIFY(f.items(f.motsCles()).contains("mien"));
  // Editing: the change waits until the edit is over.
  f.taper(3, "!");
  QVERIFY(fichier.open(QIODevice::Append));
  fichier.write(Enregistrement({"B0EC0010", "Encore une", "", "", ""}));
  fichier.close();
  f.maj();
  QCOMPARE(f.titresAffiches().size(), 4);
  QVERIFY(f.edition());
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(f.titresAffiches().size(), 5);
  QVERIFY(Lire(Chemin(d, "r.txt")).contains("[AUTEUR]Carnet!"));
}

// The window does one of its changes while another process does one of its own, at the same
// instant: each change the window or the process did is in the file, each one they refused is
// not, and nothing else is lost.
void TestPartage::courseAvecUnAutreProcessus() {
  const QStringList dehors = {"ajouter", "coller", "retirer", "enregistrer", "motcle", "trier", "dehors-ajout",
                              "dehors-remplace"};
  const QStringList fenetre = {"enregistrer", "coller", "supprimer", "motcle", "trier"};
  std::mt19937 hasard(7);
  int courses = 0, perdus = 0;
  for (const QString& a : fenetre)
    for (const QString& b : dehors)
      for (int tour = 0; tour < 3; ++tour) {
        QTemporaryDir d;
        const bool ajout = b == "ajouter" || b == "coller" || b.startsWith("dehors");
        QVERIFY(Ecrire(Chemin(d, "t.txt"), ThemeDeCourse(!ajout)));
        Fenetre f(d.path());
        // The window's record W is displayed.
        for (int i = 0; i < f.titres()->nombre(); ++i)
          if (f.titres()->texte(i).mid(75) == "W") f.choisirTitre(i);
        QCOMPARE(f.saisie(0), QStringLiteral("W"));
        f.maj();
        OublierQuestions();
        const long long depart = Maintenant() + 40000000LL;
        QProcess autre;
        autre.start(QStringLiteral(ORV_COURSE_THEME),
                    {d.path(), b, "H", QString::number(depart + static_cast<long long>(hasard() % 4000000))});
        QVERIFY(autre.waitForStarted());
        // The window's change is made from the same instant on.
        if (a == "enregistrer") f.taper(1, "!");
        if (a == "coller") f.cliquer("Btn_CopierInterne");
        if (a == "motcle") f.modifierMotCle(f.motsCles()->chercherExact("kW"));
        if (a == "motcle") f.saisirMotCle("nW");
        f.maj();
        while (Maintenant() < depart) {
        }
        if (a == "enregistrer") f.cliquer("Btn_DocumentEnregistrer");
        if (a == "coller") f.cliquer("Btn_CollerInterne");
        if (a == "supprimer") f.cliquer("Btn_DocumentSupprimer");
        if (a == "motcle") f.cliquer("Btn_ListeMotsClesAjouter");
        if (a == "trier") f.cliquer("Btn_Trier");
        // The window's own waits let events run: the process may be known to have ended already.
        QVERIFY(autre.state() == QProcess::NotRunning || autre.waitForFinished(30000));
        QCOMPARE(autre.exitStatus(), QProcess::NormalExit);
        const QString reponse = QString::fromUtf8(autre.readAllStandardOutput()).trimmed();
        const QByteArray contenu = Lire(Chemin(d, "t.txt"));
        ++courses;
        // The window says when it could not do its change: an exclamation box.
        bool refuse = false;
        for (const Question& q : QuestionsPosees()) refuse = refuse || q.icone == Icone::Exclamation;
        bool justeFenetre = true;
        if (a == "enregistrer")
          justeFenetre = refuse ? Lignes(contenu, "[TITRE]avant W") == 1 : Lignes(contenu, Cp("[TITRE]avant W!")) == 1 &&
                                                                               Lignes(contenu, "[TITRE]avant W") == 0;
        if (a == "coller") justeFenetre = Lignes(contenu, "[TITRE]avant W") == (refuse ? 1 : 2);
        if (a == "supprimer") justeFenetre = Lignes(contenu, "[ID]W") == (refuse ? 1 : 0);
        if (a == "motcle") justeFenetre = Lignes(contenu, refuse ? "[MOTS_CLES]kW" : "[MOTS_CLES]nW") == 1;
        bool justeAutre = true;
        const bool fait = reponse == "fait";
        if (b == "retirer") justeAutre = Lignes(contenu, "[ID]H") == (fait ? 0 : 1);
        else if (b == "enregistrer") justeAutre = Lignes(contenu, "[TITRE]revu H") == (fait ? 1 : 0);
        else if (b == "motcle") justeAutre = Lignes(contenu, fait ? "[MOTS_CLES]nH" : "[MOTS_CLES]kH") == 1;
        else if (b != "trier") justeAutre = Lignes(contenu, "[ID]H") == (fait ? 1 : 0);
        if (!fait && !reponse.startsWith("refus")) justeAutre = false;
        int fixes = 0;
        for (int i = 0; i < 300; ++i) fixes += Lignes(contenu, QStringLiteral("[ID]F%1").arg(i).toLatin1());
        if (!justeFenetre || !justeAutre || fixes != 300) {
          ++perdus;
          qWarning("fenêtre %s%s, autre %s (%s) : perdu", qPrintable(a), refuse ? " refusé" : "", qPrintable(b),
                   qPrintable(reponse));
        }
        QVERIFY(f.w->close());
      }
  qInfo("%d courses de la fenêtre contre un autre processus, %d changements perdus", courses, perdus);
  QCOMPARE(perdus, 0);
}

// A save that was done but whose backup a folder planted at its name kept from being made: the
// window says so, naming it, in an information box; the save stands.  The same for a folder whose
// file system has no locks, said once.
void TestPartage::avisApresUnEnregistrement() {
  auto [d, avant, f] = AvecRecettes();
  QVERIFY(QDir(d.path()).mkdir("r.old"));
  f.choisirTitre(1);
  f.taper(3, "!");
  OublierQuestions();
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(QuestionsPosees().size(), 1);
  QCOMPARE(QuestionsPosees()[0].icone, Icone::Information);
  QVERIFY(QuestionsPosees()[0].texte.contains(QStringLiteral("aucun fichier « .old »")));
  QVERIFY(QuestionsPosees()[0].texte.contains(QStringLiteral("Un dossier nommé « r.old »")));
  QVERIFY(Lire(Chemin(d, "r.txt")).contains("[AUTEUR]Carnet!"));
  QVERIFY(!f.edition());
  orv::essai::SansVerrous(true);
  QByteArray auteur = "[AUTEUR]Carnet!";
  for (const char* ajout : {"?", "+"}) {
    f.taper(3, ajout);
    OublierQuestions();
    f.cliquer("Btn_DocumentEnregistrer");
    auteur += ajout;
    QVERIFY(Lire(Chemin(d, "r.txt")).contains(auteur));
    QStringList avis = Textes();
    avis.removeIf([](const QString& t) { return !t.contains(QStringLiteral("ne permet pas de verrouiller")); });
    QCOMPARE(avis.size(), ajout == std::string_view("?") ? 1 : 0);
  }
  orv::essai::SansVerrous(false);
}

QTEST_MAIN(TestPartage)
#include "test_partage.moc"
