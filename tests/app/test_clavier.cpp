// The program used from the keyboard alone, through its real windows: a chain of selections, an
// export, then a document typed and saved in the editing window; no mouse event anywhere.
#include "consultation/Consultation.h"
#include "creation/Creation.h"
#include "tests/commun/Pilote.h"
#include "toolkit/Dialogues.h"
#include "toolkit/Sablier.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace essais;
using namespace orv::ui;

namespace {

std::vector<Doc> Animaux() {
  return {
      {"A", "Le chat noir", "Un chat dort.", "Anne", "animaux/nuit"},
      {"B", "La souris", "Le chat chasse la souris.", "Paul", "animaux"},
      {"C", "Châteaux de la Loire", "Visite des châteaux.", "Anne", "histoire"},
      {"D", "Nuit d'été", "Une nuit chaude.", "Marc", "nuit/été"},
  };
}

const QString Indication = QStringLiteral("On obtient un ET logique en faisant plusieurs sélections de suite.");

// Down in the list that has the keyboard until the highlighted item reads `texte`.
bool AllerA(const QString& texte) {
  for (int i = 0; i < 20; ++i) {
    auto* liste = qobject_cast<ListeTriee*>(QApplication::focusWidget());
    if (!liste) return false;
    if (liste->currentIndex().isValid() && liste->currentIndex().data().toString() == texte) return true;
    Touche(Qt::Key_Down);
  }
  return false;
}

// Tab until the control named `nom` has the keyboard.
bool TabulerJusqua(const QString& nom) {
  for (int i = 0; i < 60; ++i) {
    if (QApplication::focusWidget() && QApplication::focusWidget()->objectName() == nom) return true;
    Touche(Qt::Key_Tab);
  }
  return false;
}

} // namespace

class TestClavier : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    InstallerSablier();
    Repondeur r;
    r.message = [](const Question&) { return Reponse::Ok; };
    InstallerRepondeur(r);
  }
  void aLaSourisNulle();
};

void TestClavier::aLaSourisNulle() {
  Dossier d{{"a.txt", Theme("Animaux", Animaux())}};
  Pilote<orv::Consultation> f(std::make_unique<orv::Consultation>(d.path()));
  QStringList ouverts;
  f.w->ouvrirDocument = [&](const QString& chemin) { ouverts.append(chemin); };
  f.w->ouvrirEdition = [&](QWidget* parent) { orv::OuvrirCreation(parent, d.path()); };
  f.w->show();
  f.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
  const auto sel = [&] { return f.etiquette("Etiq_Sel")->text(); };

  // 1. Chat in the first criterion box, souris in the third, the text field chosen at the load.
  Acces('f');
  Frapper(QStringLiteral("Chat"));
  Touche(Qt::Key_Tab);
  Touche(Qt::Key_Tab);
  Frapper(QStringLiteral("souris"));
  Acces('s');
  QCOMPARE(sel(), QStringLiteral("Chat OU souris "));
  QCOMPARE(f.titresAffiches(), (QStringList{"La souris", "Le chat noir"}));
  QCOMPARE(f.saisie(1), QStringLiteral("La souris"));
  QCOMPARE(f.position(), QStringLiteral("1/2"));

  // 2. The keyword nuit, taken from its list: the keywords field is chosen.
  Acces('m');
  QVERIFY(AllerA(QStringLiteral("nuit")));
  Touche(Qt::Key_Space);
  QCOMPARE(f.zone("Saisie_Critere_0")->texte(), QStringLiteral("nuit"));
  QVERIFY(f.c<QRadioButton>("Option_Sel_3")->isChecked());
  Acces('s');
  QCOMPARE(sel(), QStringLiteral("Chat OU souris ET nuit "));
  QCOMPARE(f.titresAffiches(), QStringList{"Le chat noir"});

  // 3. The author Paul, in the author field: nothing found, the whole theme again.
  Acces('a');
  QVERIFY(AllerA(QStringLiteral("Paul")));
  Touche(Qt::Key_Return);
  Acces('r');
  QVERIFY(f.c<QRadioButton>("Option_Sel_2")->isChecked());
  Acces('s');
  QCOMPARE(QuestionsPosees().back().texte, QStringLiteral("Aucun document trouvé :"));
  QCOMPARE(sel(), Indication);
  QCOMPARE(f.titres()->nombre(), 4);

  // 4. The fourth document, reached with the scroll bar's keys, exported.
  Acces('u');
  QVERIFY(TabulerJusqua(QStringLiteral("Defilement_titres")));
  Touche(Qt::Key_End);
  QCOMPARE(f.saisie(1), QStringLiteral("Nuit d'été"));
  Acces('d');
  QCOMPARE(ouverts, QStringList{Chemin(d, "Sortie_document_unique.txt")});
  QVERIFY(Lire(Chemin(d, "Sortie_document_unique.txt")).contains("Une nuit chaude."));

  // 5. A document typed and saved in the editing window, which is then closed.
  bool fait = false;
  const auto etapes = [&](orv::Creation* e) {
    e->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e));
    auto* nouveau = e->findChild<QPushButton*>("Btn_DocumentNouveau");
    auto* enregistrer = e->findChild<QPushButton*>("Btn_DocumentEnregistrer");
    Acces('i');
    Frapper(QStringLiteral("Le corbeau"));
    QVERIFY(QTest::qWaitFor([&] { return nouveau->isEnabled(); }, 2000));
    Touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), nouveau);
    Touche(Qt::Key_Space);
    QVERIFY(e->enEdition());
    Acces('x');
    Frapper(QStringLiteral("Maître corbeau, sur un arbre perché,\ntenait en son bec un fromage."));
    Acces('a');
    Frapper(QStringLiteral("La Fontaine"));
    QVERIFY(QTest::qWaitFor([&] { return enregistrer->isVisible(); }, 2000));
    Acces('e');
    QVERIFY(!e->enEdition());
    QVERIFY(QTest::qWaitFor([&] { return !enregistrer->isVisible(); }, 2000));
    QVERIFY(TabulerJusqua(QStringLiteral("btn_Consultation")));
    Touche(Qt::Key_Space);
    fait = true;
  };
  QTimer guetteur;
  guetteur.setInterval(20);
  QObject::connect(&guetteur, &QTimer::timeout, [&] {
    auto* e = qobject_cast<orv::Creation*>(QApplication::activeModalWidget());
    if (!e) return;
    guetteur.stop();
    etapes(e);
    // A step that failed leaves the window open: it is closed, so that the test ends.
    if (e->isVisible()) e->reject();
  });
  guetteur.start();
  Acces('c');
  QVERIFY(fait);
  QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 2000));
  const QByteArray theme = Lire(Chemin(d, "a.txt"));
  QVERIFY(theme.contains("[TITRE]Le corbeau\r\n"));
  QVERIFY(theme.contains(Cp(QStringLiteral("[TEXTE]Maître corbeau, sur un arbre perché,|tenait en son bec un fromage.\r\n"))));
  QVERIFY(theme.contains("[AUTEUR]La Fontaine\r\n"));
}

QTEST_MAIN(TestClavier)
#include "test_clavier.moc"
