// The consultation window from the keyboard and the faults a user meets at first use, through its
// real widgets: the scroll bar's position kept true when the theme is listed again, the keyword
// and author lists that an arrow key browses without filling a criterion, the access keys and the
// controls that only a mouse could reach before, and the labels that show their whole caption.
#include "tests/consultation/Fixtures.h"
#include "toolkit/Sablier.h"

#include <QApplication>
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

QTEST_MAIN(TestConsultationClavier)
#include "test_consultation_clavier.moc"
