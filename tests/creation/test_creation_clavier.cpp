// The editing window from the keyboard and the faults a user meets at first use, through its real
// widgets: the real question boxes answered by Enter or Escape, the stress test stopped at any of
// its questions, a blank theme title, the access keys and the order of Tab, the scroll bar kept
// true, a stored text longer than the limit corrected, the counter of characters.
#include "tests/creation/Fenetre.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

using namespace essais;
using namespace orv::ui;

namespace {

// Real boxes are shown; each one, as it shows, is answered by a key, and what it was is noted:
// its default button's text and whether it is as wide as its title bar needs.
struct Clavier {
  Qt::Key touche;
  QStringList parDefaut;
  QList<bool> assezLarges;
  QTimer guetteur;

  explicit Clavier(Qt::Key t) : touche(t) {
    RetirerRepondeur();
    guetteur.setInterval(20);
    QObject::connect(&guetteur, &QTimer::timeout, [this] {
      QWidget* boite = QApplication::activeModalWidget();
      if (!boite || qobject_cast<orv::Creation*>(boite) || !boite->isVisible()) return;
      if (auto* m = qobject_cast<QMessageBox*>(boite))
        parDefaut.append(m->defaultButton() ? m->defaultButton()->text() : QString());
      else
        parDefaut.append(QStringLiteral("(saisie)"));
      // The title bar holds the title, in the desktop's title font, and three buttons beside it.
      const int titre = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(boite->windowTitle());
      assezLarges.append(boite->width() >= titre + 3 * 32);
      QTest::keyClick(boite, touche);
    });
    guetteur.start();
  }
  ~Clavier() { InstallerReponses(); }
};

} // namespace

class TestCreationClavier : public EssaiCreation {
  Q_OBJECT
private slots:
  void initTestCase() { InstallerSablier(); }
  void questionsAnnuleesParEntree();
  void stressTestAnnule_data();
  void stressTestAnnule();
  void stressTestEchappe();
  void titreDeThemeBlanc();
  void touchesDAccesEtTabulation();
  void defilementAuClavierEtALaSouris();
  void texteLongCorrigible();
  void compteurDeCaracteres();
  void fenetresSansAgrandissement();
};

void TestCreationClavier::questionsAnnuleesParEntree() {
  auto [d, avant, f] = AvecRecettes();
  f.maj();
  {
    // Enter alone destroys nothing: every question has "Annuler" as its default button.
    Clavier entree(Qt::Key_Return);
    f.cliquer("Btn_DocumentSupprimer");
    f.cliquer("Btn_ThemeSupprimer");
    f.cliquerItem(f.motsCles(), 0);
    f.maj();
    f.cliquer("Btn_ListeMotsClesSupprimer");
    f.cliquer("Btn_CopierInterne");
    f.taper(1, "!");
    f.maj();
    f.cliquer("Btn_CollerInterne");
    QVERIFY(!f.w->close());
    QCOMPARE(entree.parDefaut, (QStringList{"Annuler", "Annuler", "Annuler", "Annuler", "Annuler"}));
    QCOMPARE(entree.assezLarges, QList<bool>(5, true));
  }
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
  QCOMPARE(f.titres()->nombre(), 3);
  QCOMPARE(f.motsCles()->nombre(), 3);
  QVERIFY(f.edition());
}

void TestCreationClavier::stressTestAnnule_data() {
  QTest::addColumn<std::optional<QString>>("reponseN");
  QTest::addColumn<std::optional<QString>>("reponseL");
  using R = std::optional<QString>;
  QTest::newRow("nombre de fiches") << R() << R("10");
  QTest::newRow("nombre de caracteres") << R("3") << R();
}

void TestCreationClavier::stressTestAnnule() {
  QFETCH(std::optional<QString>, reponseN);
  QFETCH(std::optional<QString>, reponseL);
  auto [d, avant, f] = AvecRecettes();
  saisies = {reponseN, reponseL};
  f.maj();
  f.cliquer("Btn_StressTest");
  // Cancel at a question stops the test: no file, no message, the themes as they were.
  QCOMPARE(Fichiers(d.path()), QStringList{"r.txt"});
  QVERIFY(!Textes().contains(QStringLiteral("Terminé - vous pouvez accéder au fichier")));
  QCOMPARE(f.themes()->index(), 0);
}

void TestCreationClavier::stressTestEchappe() {
  auto [d, avant, f] = AvecRecettes();
  f.maj();
  // The real boxes: OK at the first question, then Escape in the box of the number of records.
  reponses.clear();
  RetirerRepondeur();
  int vues = 0;
  QTimer guetteur;
  guetteur.setInterval(20);
  QObject::connect(&guetteur, &QTimer::timeout, [&] {
    QWidget* boite = QApplication::activeModalWidget();
    if (!boite || boite == f.w.get() || !boite->isVisible()) return;
    ++vues;
    if (auto* m = qobject_cast<QMessageBox*>(boite))
      m->button(QMessageBox::Ok)->click();
    else
      QTest::keyClick(boite, Qt::Key_Escape);
  });
  guetteur.start();
  f.cliquer("Btn_StressTest");
  guetteur.stop();
  QCOMPARE(vues, 2);
  QCOMPARE(Fichiers(d.path()), QStringList{"r.txt"});
}

void TestCreationClavier::titreDeThemeBlanc() {
  QTemporaryDir d;
  Fenetre f(d.path());
  f.taper(f.zone("Saisie_Theme"), QStringLiteral("        "));
  f.maj();
  f.cliquer("Btn_ThemeNouveau");
  QCOMPARE(Textes(), QStringList{"Le titre du thème ne peut pas être vide"});
  QCOMPARE(Fichiers(d.path()), QStringList{});
  QCOMPARE(f.themes()->nombre(), 0);
}

void TestCreationClavier::touchesDAccesEtTabulation() {
  auto [d, avant, f] = AvecRecettes();
  f.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
  f.maj();
  struct Cas {
    char lettre;
    const char* controle;
  };
  const Cas etiquettes[] = {{'h', "Liste_themes"}, {'i', "Saisie_Titre"}, {'d', "Liste_titres"},
                            {'r', "Saisie_1"},     {'x', "Saisie_2"},     {'a', "Saisie_3"},
                            {'l', "Saisie_4"},     {'m', "Saisie_MotCle"}};
  for (const Cas& c : etiquettes) {
    Acces(c.lettre);
    QVERIFY2(QApplication::focusWidget() == f.c<QWidget>(QLatin1String(c.controle)), c.controle);
  }
  // Tab goes left to right, top to bottom: the title before the identifier, "Copier" and "Coller"
  // before the text, the document before the vocabulary, the link last.
  f.c<QWidget>("btn_Consultation")->setFocus(Qt::TabFocusReason);
  QStringList ordre;
  for (int i = 0; i < 40 && !ordre.contains(QApplication::focusWidget()->objectName()); ++i) {
    ordre.append(QApplication::focusWidget()->objectName());
    Touche(Qt::Key_Tab);
  }
  const QStringList attendu{"btn_Consultation", "Btn_ThemeSupprimer", "Liste_themes", "Saisie_Theme",
                            "Saisie_Titre", "Liste_titres", "Btn_StressTest", "Btn_Trier",
                            "Btn_DocumentSupprimer", "Defilement_titres", "Saisie_1", "Saisie_0",
                            "Btn_CopierInterne", "Saisie_2", "Saisie_3", "Btn_MotCleSupprimer", "Saisie_4",
                            "Saisie_MotCle", "Liste_MotsCles", "Etiq_LienSite"};
  QCOMPARE(ordre, attendu);
  // The link opens with Enter, the buttons' letters press them.
  Touche(Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Etiq_LienSite"));
  Touche(Qt::Key_Return);
  QCOMPARE(f.adresses.size(), 1);
  Acces('c');
  QVERIFY(!f.w->pressePapier().isEmpty());
  f.maj();
  Acces('o');
  QCOMPARE(f.titres()->nombre(), 4);
  Acces('r');
  Touche(Qt::Key_End);
  Frapper(QStringLiteral(" bis"));
  f.maj();
  Acces('n');
  QVERIFY(!f.edition());
  Acces('r');
  Touche(Qt::Key_End);
  Frapper(QStringLiteral(" ter"));
  f.maj();
  Acces('e');
  QVERIFY(!f.edition());
  QVERIFY(f.titresAffiches().contains(QStringLiteral("Gratin dauphinois ter")));
}

void TestCreationClavier::defilementAuClavierEtALaSouris() {
  auto [d, avant, f] = AvecRecettes();
  f.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
  QCOMPARE(f.position(), QStringLiteral("1/3"));
  // A click on the arrow, let go while the document is read, moves by one.
  ClicFleche(f.defilement());
  QCOMPARE(f.position(), QStringLiteral("2/3"));
  QCOMPARE(f.titreChoisi(), QStringLiteral("Soupe de potiron"));
  // Another program adds a document before it: the refresh lists the theme again, the position
  // follows the document shown, and the next click goes on from there.
  {
    QFile fichier(Chemin(d, "r.txt"));
    QVERIFY(fichier.open(QIODevice::Append));
    QVERIFY(fichier.write(Enregistrement({"B0EC0009", "Brioche", "", "", ""})) > 0);
  }
  f.maj();
  QCOMPARE(f.titreChoisi(), QStringLiteral("Soupe de potiron"));
  QCOMPARE(f.position(), QStringLiteral("3/4"));
  ClicFleche(f.defilement());
  QCOMPARE(f.position(), QStringLiteral("4/4"));
  QCOMPARE(f.titreChoisi(), QStringLiteral("Tarte aux pommes"));
  // The keys move it too.
  f.defilement()->setFocus(Qt::TabFocusReason);
  Touche(Qt::Key_Home);
  QCOMPARE(f.titreChoisi(), QStringLiteral("Brioche"));
  Touche(Qt::Key_Right);
  QCOMPARE(f.position(), QStringLiteral("2/4"));
}

void TestCreationClavier::texteLongCorrigible() {
  QTemporaryDir d;
  const QString stocke = QString(69990, u'a') + "|123456789";
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", {{"L1", "Long", stocke, "", ""}})));
  Fenetre f(d.path());
  auto* texte = f.c<ZoneTexteMulti>("Saisie_2");
  const QString entier = QString(69990, u'a') + "\r\n123456789";
  // A character taken out, another typed in its place: the text is no longer than stored.
  texte->setFocus();
  texte->moveCursor(QTextCursor::End);
  QTest::keyClick(texte, Qt::Key_Backspace);
  QTest::sendKeyEvent(QTest::Click, texte, Qt::Key_unknown, QStringLiteral("0"), Qt::NoModifier);
  QCOMPARE(f.saisie(2), QString(entier).replace(u'9', u'0'));
  QVERIFY(f.edition());
  QCOMPARE(Textes(), QStringList{});
  // One more would make it longer than stored: refused, and said.
  QTest::sendKeyEvent(QTest::Click, texte, Qt::Key_unknown, QStringLiteral("x"), Qt::NoModifier);
  QCOMPARE(f.saisie(2), QString(entier).replace(u'9', u'0'));
  QCOMPARE(Textes().size(), 1);
}

void TestCreationClavier::compteurDeCaracteres() {
  auto [d, avant, f] = AvecRecettes();
  f.effacer(f.c<QLineEdit>("Saisie_1"));
  auto* texte = f.c<ZoneTexteMulti>("Saisie_2");
  texte->selectAll();
  QTest::keyClick(texte, Qt::Key_Delete);
  // An emoji is one character, a line break two (it is stored as CR LF in the box).
  f.taper(2, QStringLiteral("a"));
  QTest::sendKeyEvent(QTest::Click, texte, Qt::Key_unknown, QString::fromUcs4(U"\U0001F600"), Qt::NoModifier);
  f.taper(2, QStringLiteral("\né"));
  f.maj();
  QCOMPARE(f.etiquette("Etiq_NbCar")->text(), QStringLiteral(" 5 / 65000 caractères"));
}

void TestCreationClavier::fenetresSansAgrandissement() {
  auto [d, avant, f] = AvecRecettes();
  // A window of fixed size offers no maximise button.
  QVERIFY(!(f.w->windowFlags() & Qt::WindowMaximizeButtonHint));
  QCOMPARE(f.w->minimumSize(), f.w->maximumSize());
  // No label cuts its caption.
  for (QLabel* e : f.w->findChildren<QLabel*>()) {
    if (e->wordWrap() || e->text().isEmpty() || !e->isVisible()) continue;
    const QString legende = QString(e->text()).remove(u'&');
    QVERIFY2(QFontMetrics(e->font()).horizontalAdvance(legende) <= e->width(), qPrintable(e->objectName()));
  }
}

QTEST_MAIN(TestCreationClavier)
#include "test_creation_clavier.moc"
