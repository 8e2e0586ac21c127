// The consultation window from the keyboard and the faults a user meets at first use, through its
// real widgets: the scroll bar's position kept true when the theme is listed again, the keyword
// and author lists that an arrow key browses without filling a criterion, the access keys and the
// controls that only a mouse could reach before, and the labels that show their whole caption.
#include "tests/consultation/Fixtures.h"
#include "toolkit/Sablier.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include "toolkit/Mesures.h"
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

using namespace essais;
using namespace orv::ui;


class TestConsultationClavier : public EssaiConsultation {
  Q_OBJECT
private slots:
  void initTestCase() { InstallerSablier(); }
  void positionApresExport();
  void motsClesEtAuteursAuClavier();
  void touchesDAcces();
  void controlesAtteintsAuClavier();
  void legendesEntieres();
  void titreLongEnBulle();
};

void TestConsultationClavier::positionApresExport() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  f.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
  QCOMPARE(f.position(), QStringLiteral("1/4"));
  ClicFleche(f.defilement());
  QCOMPARE(f.position(), QStringLiteral("2/4"));
  QCOMPARE(f.titreChoisi(), QStringLiteral("La souris"));
  f.cliquer("Btn_ImprimerCourant");
  QCOMPARE(f.ouverts.size(), 1);
  {
    QFile fichier(Chemin(d, "a.txt"));
    QVERIFY(fichier.open(QIODevice::Append));
    QVERIFY(fichier.write(Enregistrement({"E", "Zoo", "", "", ""})) > 0);
  }
  QEvent activation(QEvent::ActivationChange);
  QCoreApplication::sendEvent(f.w.get(), &activation);
  QCOMPARE(f.position(), QStringLiteral("2/5"));
  ClicFleche(f.defilement());
  QCOMPARE(f.position(), QStringLiteral("3/5"));
  QCOMPARE(f.titreChoisi(), QStringLiteral("Le chat noir"));
}

void TestConsultationClavier::motsClesEtAuteursAuClavier() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  ListeTriee* mots = f.liste("Liste_MotsCles");
  QCOMPARE(f.items(mots), (QStringList{"animaux", "été", "histoire", "nuit"}));
  mots->setFocus(Qt::TabFocusReason);
  // The arrows only move the highlight: no criterion box receives what they pass over.
  QTest::keyClick(mots, Qt::Key_Down);
  QTest::keyClick(mots, Qt::Key_Down);
  QCOMPARE(mots->currentIndex().row(), 1);
  for (int i = 0; i < 4; ++i) QCOMPARE(f.critere(i)->texte(), QString());
  QCOMPARE(f.optionChoisie(), 1);
  // Space puts the highlighted keyword where a click puts it.
  QTest::keyClick(mots, Qt::Key_Space);
  QCOMPARE(f.critere(0)->texte(), QStringLiteral("été"));
  QCOMPARE(f.optionChoisie(), 3);
  QCOMPARE(mots->index(), -1);
  // The next arrow goes on from there; Enter chooses too.
  QTest::keyClick(mots, Qt::Key_Down);
  QTest::keyClick(mots, Qt::Key_Return);
  QCOMPARE(f.critere(1)->texte(), QStringLiteral("histoire"));
  // The click keeps its behaviour, on the highlighted item too.
  QTest::keyClick(mots, Qt::Key_Down);
  f.cliquerItem(mots, 3);
  QCOMPARE(f.critere(2)->texte(), QStringLiteral("nuit"));
  // The authors alike, without changing the field.
  f.option(2)->setChecked(true);
  ListeTriee* auteurs = f.liste("Liste_Auteurs");
  auteurs->setFocus(Qt::TabFocusReason);
  QTest::keyClick(auteurs, Qt::Key_Down);
  QTest::keyClick(auteurs, Qt::Key_Down);
  QCOMPARE(f.critere(3)->texte(), QString());
  QTest::keyClick(auteurs, Qt::Key_Enter);
  QCOMPARE(f.critere(3)->texte(), QStringLiteral("Marc"));
  QCOMPARE(f.optionChoisie(), 2);
  f.cliquerItem(auteurs, 0);
  QCOMPARE(f.critere(3)->texte(), QStringLiteral("Anne"));
}

void TestConsultationClavier::touchesDAcces() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  f.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
  // Each label's letter leads to the control it names; an option is chosen by its label's letter.
  struct Cas {
    char lettre;
    const char* controle;
  };
  const Cas etiquettes[] = {{'m', "Liste_MotsCles"}, {'a', "Liste_Auteurs"}, {'h', "Liste_themes"},
                            {'f', "Saisie_Critere_0"}, {'u', "Liste_titres"}, {'t', "Option_Sel_0"},
                            {'x', "Option_Sel_1"},     {'r', "Option_Sel_2"}, {'l', "Option_Sel_3"}};
  for (const Cas& c : etiquettes) {
    Acces(c.lettre);
    QVERIFY2(QApplication::focusWidget() == f.c<QWidget>(QLatin1String(c.controle)), c.controle);
  }
  QCOMPARE(f.optionChoisie(), 3);
  // The buttons' letters press them.
  Acces('x');
  Acces('f');
  Frapper(QStringLiteral("chat"));
  Acces('s');
  QCOMPARE(f.etiquette("Etiq_Sel")->text(), QStringLiteral("chat "));
  Acces('o');
  QCOMPARE(f.etiquette("Etiq_Sel")->text(), Indication);
  Acces('d');
  QCOMPARE(f.ouverts, QStringList{Chemin(d, "Sortie_document_unique.txt")});
  Acces('n');
  QCOMPARE(f.ouverts.size(), 1); // "Selectionnés" is disabled until a selection
  QStringList editions;
  f.w->ouvrirEdition = [&](QWidget*) { editions.append("ouverte"); };
  Acces('c');
  QCOMPARE(editions.size(), 1);
}

void TestConsultationClavier::controlesAtteintsAuClavier() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  f.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
  // Tab reaches the scroll bar and the logo.
  QStringList atteints;
  f.bouton("Btn_Edition")->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 40; ++i) {
    atteints.append(QApplication::focusWidget()->objectName());
    Touche(Qt::Key_Tab);
  }
  QVERIFY(atteints.contains("Defilement_titres"));
  QVERIFY(atteints.contains("LogoAuteur"));
  // The scroll bar moves with the keys.
  f.defilement()->setFocus(Qt::TabFocusReason);
  Touche(Qt::Key_Right);
  QCOMPARE(f.position(), QStringLiteral("2/4"));
  Touche(Qt::Key_End);
  QCOMPARE(f.position(), QStringLiteral("4/4"));
  QCOMPARE(f.saisie(1), QStringLiteral("Nuit d'été"));
  Touche(Qt::Key_Left);
  QCOMPARE(f.position(), QStringLiteral("3/4"));
  // The logo opens the about box with Space or Enter.
  f.c<QWidget>("LogoAuteur")->setFocus(Qt::TabFocusReason);
  Touche(Qt::Key_Space);
  Touche(Qt::Key_Return);
  QCOMPARE(QuestionsPosees().size(), 2);
  QCOMPARE(QuestionsPosees().front().titre, QStringLiteral("ORV2 - Gestion de textes"));
}

void TestConsultationClavier::legendesEntieres() {
  QTemporaryDir d;
  Fenetre f(d.path());
  // No label cuts its caption (the "A" of "Auteurs/ref :" was cut).
  for (QLabel* e : f.w->findChildren<QLabel*>()) {
    if (e->wordWrap() || e->text().isEmpty() || !e->isVisible()) continue;
    const QString legende = QString(e->text()).remove(u'&');
    QVERIFY2(QFontMetrics(e->font()).horizontalAdvance(legende) <= e->width(), qPrintable(e->objectName()));
  }
  // A window of fixed size offers no maximise button.
  QVERIFY(!(f.w->windowFlags() & Qt::WindowMaximizeButtonHint));
  QCOMPARE(f.w->minimumSize(), f.w->maximumSize());
  const QRect auteurs = f.etiquette("Etiq_0")->geometry();
  QCOMPARE(auteurs.right(), Px(240 + 1035) - 1);
  QVERIFY(auteurs.left() >= 0);
}

void TestConsultationClavier::titreLongEnBulle() {
  const QString longTitre = QStringLiteral("Un très long titre qui ne tient pas dans la liste des documents, loin s'en faut");
  const QString long74 = longTitre.left(74);
  Dossier d{{"a.txt", Theme("Animaux", {{"A", longTitre, "", "", ""}, {"B", "Court", "", "", ""}})}};
  Fenetre f(d.path());
  f.titres()->setCurrentIndex(1);
  QCOMPARE(f.titreChoisi(), long74);
  const auto bulle = [](QWidget* w, QPoint p) {
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) return QStringLiteral("(bulle restée)");
    QHelpEvent e(QEvent::ToolTip, p, w->mapToGlobal(p));
    QCoreApplication::sendEvent(w, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  // The title whole, without the identifier column; a short title needs none.
  QCOMPARE(bulle(f.titres(), QPoint(10, 10)), long74);
  f.titres()->setCurrentIndex(0);
  QCOMPARE(bulle(f.titres(), QPoint(10, 10)), QString());
  // In the theme list too.
  Dossier e{{"a.txt", Theme(QString(70, u'x') + " fin", {})}};
  Fenetre g(e.path());
  ListeTriee* themes = g.liste("Liste_themes");
  QCOMPARE(bulle(themes->viewport(), themes->visualRect(themes->model()->index(0, 0)).center()),
           QString(70, u'x') + " fin");
}

QTEST_MAIN(TestConsultationClavier)
#include "test_consultation_clavier.moc"
