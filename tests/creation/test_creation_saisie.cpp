// What the user types and clicks in the editing window, through its real widgets: nothing typed is
// lost or changed without a word (characters a theme cannot hold, closing or pasting over an edit,
// the text's limit, a title left empty, a document typed with no theme), tags typed inside values,
// and input that arrives while the window waits: during a save or a paste it is dropped; during
// the opener's wait it is queued by the window system and handled as soon as the wait ends.
#include "tests/creation/Fenetre.h"
#include "launcher/Fic_LanceurApplications.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

using namespace essais;
using namespace orv::ui;

namespace {

// The user types one character, whatever its plane (the test library splits surrogate pairs).
void TaperCaractere(QWidget* z, const QString& caractere) {
  QTest::sendKeyEvent(QTest::Click, z, Qt::Key_unknown, caractere, Qt::NoModifier);
}

} // namespace

class TestCreationSaisie : public EssaiCreation {
  Q_OBJECT
private slots:
  // Faults mended.
  void etiquettesDansLesValeurs();
  void occupeRefuseLesCommandes();
  void entreePendantLeCollage();

  // Nothing typed is lost or changed without a word.
  void caracteresNonRepresentables();
  void fermetureEnEdition_data();
  void fermetureEnEdition();
  void collerEnEdition();
  void saisieAuDelaDeLaLimite();
  void modeEditionAussitot();
  void sansThemeLeDocumentEstGarde();
  void titreVide();

  // Input during the opener's wait.
  void clicPendantLOuverture();
};

// ---------------------------------------------------------------------------------------------
// Faults mended
// ---------------------------------------------------------------------------------------------

void TestCreationSaisie::etiquettesDansLesValeurs() {
  Dossier d{{"v.txt", Theme("Vide", {})}};
  Fenetre f(d.path());
  f.nouveauDocument("Le [TEXTE] et [AUTEUR]");
  f.taper(2, "[AUTEUR]x\n[MOTS_CLES]y");
  f.taper(3, "[TITRE]z [ID]");
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  const QString id = f.saisie(0);
  QCOMPARE(Lire(Chemin(d, "v.txt")),
           Theme("Vide", {{id, "Le [TEXTE] et [AUTEUR]", "[AUTEUR]x|[MOTS_CLES]y", "[TITRE]z [ID]", ""}}));
  // Read back from the file (another theme and back), each box holds its own value.
  f.w->ChoisirTheme();
  QCOMPARE(f.boites(), (QStringList{id, "Le [TEXTE] et [AUTEUR]", "[AUTEUR]x\r\n[MOTS_CLES]y", "[TITRE]z [ID]", ""}));
}

void TestCreationSaisie::occupeRefuseLesCommandes() {
  auto [d, avant, f] = AvecRecettes();
  f.taper(1, "!");
  f.maj();
  // While the save lets pending events run, the user clicks, types and closes.
  int appels = 0;
  bool fermee = true;
  bool occupee = false;
  orv::CrochetsAttente crochets;
  crochets.debut = [&] {
    ++appels;
    occupee = f.w->occupe();
    QTest::mouseClick(f.bouton("Btn_CopierInterne"), Qt::LeftButton);
    QTest::mouseClick(f.bouton("Btn_DocumentAnnuler"), Qt::LeftButton);
    QTest::keyClicks(f.zone("Saisie_3"), "zz");
    fermee = f.w->close();
  };
  orv::DefinirCrochetsAttente(crochets);
  f.cliquer("Btn_DocumentEnregistrer");
  InstallerSablier();
  QVERIFY(appels > 0);
  QVERIFY(occupee);
  QVERIFY(!fermee);
  QVERIFY(f.w->isVisible());
  QCOMPARE(f.w->pressePapier(), QString());
  QCOMPARE(f.saisie(3), QStringLiteral("Mamie"));
  QVERIFY(Lire(Chemin(d, "r.txt")).contains("[TITRE]Gratin dauphinois!\r\n"));
  QVERIFY(!f.w->occupe());
  // Once the operation is over the window takes commands again.
  f.cliquer("Btn_CopierInterne");
  QVERIFY(!f.w->pressePapier().isEmpty());
}

void TestCreationSaisie::entreePendantLeCollage() {
  Dossier d{{"r.txt", Theme("Recettes", Recettes())}};
  Fenetre f(d.path());
  f.cliquer("Btn_CopierInterne"); // Gratin
  f.maj();
  // The paste lets pending events run between its writing and the new listing; the file work
  // lets none run here.
  orv::DefinirCrochetsAttente({});
  bool entreEcritureEtListe = false, fermee = true;
  QTimer::singleShot(0, [&] {
    entreEcritureEtListe = f.titres()->nombre() == 3 && orv::ListerTitres(d.path().toStdString(), "r.txt").size() == 4;
    QTest::mouseClick(f.bouton("Btn_DocumentSupprimer"), Qt::LeftButton);
    f.taper(3, "zz");
    fermee = f.w->close();
  });
  f.cliquer("Btn_CollerInterne");
  InstallerSablier();
  QVERIFY(entreEcritureEtListe);
  QVERIFY(!fermee);
  QVERIFY(f.w->isVisible());
  QCOMPARE(QuestionsPosees().size(), 0);
  QCOMPARE(f.titres()->nombre(), 4);
  QCOMPARE(f.saisie(3), QStringLiteral("Mamie"));
  QVERIFY(!f.edition());
}

// ---------------------------------------------------------------------------------------------
// Nothing typed is lost or changed without a word
// ---------------------------------------------------------------------------------------------

void TestCreationSaisie::caracteresNonRepresentables() {
  Dossier d{{"r.txt", Theme("Recettes", Recettes())}};
  const QByteArray avant = Lire(Chemin(d, "r.txt"));
  const QString rire = QString::fromUcs4(U"\U0001F600");
  const QString question = QStringLiteral("Ces caractères ne peuvent pas être enregistrés dans un fichier de thème : ") +
                           rire + QStringLiteral("  中\nOK : les enregistrer remplacés par « ? ».\n"
                                                 "Annuler : revenir à la saisie sans rien enregistrer.");
  Fenetre f(d.path());
  // Gratin dauphinois.
  auto* titre = f.zone("Saisie_1");
  titre->setFocus();
  titre->end(false);
  TaperCaractere(titre, rire);
  TaperCaractere(titre, QStringLiteral("中"));
  f.taper(1, "é");
  f.maj();
  // Going back to editing: nothing written, nothing changed in the box.
  reponses = {Reponse::Annuler, Reponse::Annuler};
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Textes(), QStringList{question});
  QCOMPARE(QuestionsPosees().back().boutons, Boutons::OkAnnuler);
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
  QCOMPARE(f.saisie(1), QStringLiteral("Gratin dauphinois") + rire + QStringLiteral("中é"));
  QVERIFY(f.edition());
  // "Copier" asks the same: the clipboard would hold the replacement.
  f.cliquer("Btn_CopierInterne");
  QCOMPARE(Textes().size(), 2);
  QCOMPARE(f.w->pressePapier(), QString());
  // Accepting: each character becomes one "?".
  f.cliquer("Btn_DocumentEnregistrer");
  QVERIFY(Lire(Chemin(d, "r.txt")).contains(Cp(QStringLiteral("[TITRE]Gratin dauphinois??é\r\n"))));
  QVERIFY(!f.edition());
  // A theme's title and a keyword are asked about before anything is written.
  OublierQuestions();
  reponses = {Reponse::Annuler, Reponse::Annuler};
  f.maj();
  f.taper(f.zone("Saisie_Theme"), "Mes notes ");
  TaperCaractere(f.zone("Saisie_Theme"), rire);
  f.maj();
  f.cliquer("Btn_ThemeNouveau");
  f.taper(f.zone("Saisie_MotCle"), "mot");
  TaperCaractere(f.zone("Saisie_MotCle"), rire);
  f.cliquer("Btn_ListeMotsClesAjouter");
  QCOMPARE(Textes().size(), 2);
  QVERIFY(Textes()[1].contains(rire));
  QCOMPARE(QDir(d.path()).entryList({"*.txt"}, QDir::Files), QStringList{"r.txt"});
  QCOMPARE(f.items(f.motsCles()), (QStringList{"automne", "four", "soupe"}));
  QCOMPARE(f.zone("Saisie_MotCle")->texte(), QStringLiteral("mot") + rire);
}

void TestCreationSaisie::fermetureEnEdition_data() {
  QTest::addColumn<Reponse>("reponse");
  QTest::addColumn<bool>("fermee");
  QTest::addColumn<QString>("titreStocke");
  QTest::newRow("enregistrer") << Reponse::Ok << true << "Gratin dauphinois revu";
  QTest::newRow("ne pas enregistrer") << Reponse::Abandonner << true << "Gratin dauphinois";
  QTest::newRow("revenir") << Reponse::Annuler << false << "Gratin dauphinois";
}

void TestCreationSaisie::fermetureEnEdition() {
  QFETCH(Reponse, reponse);
  QFETCH(bool, fermee);
  QFETCH(QString, titreStocke);
  auto [d, avant, f] = AvecRecettes();
  f.taper(1, " revu");
  reponses = {reponse};
  QCOMPARE(f.w->close(), fermee);
  QCOMPARE(Textes(), QStringList{QStringLiteral("Le document en cours de modification n'a pas été enregistré.\n"
                                                "Voulez-vous l'enregistrer avant de fermer la fenêtre ?")});
  QCOMPARE(QuestionsPosees()[0].boutons, Boutons::EnregistrerAbandonnerAnnuler);
  QCOMPARE(QuestionsPosees()[0].titre, Caption);
  QVERIFY(Lire(Chemin(d, "r.txt")).contains(Cp("[TITRE]" + titreStocke + "\r\n")));
  QCOMPARE(f.w->isVisible(), !fermee);
  if (!fermee) {
    QCOMPARE(f.saisie(1), QStringLiteral("Gratin dauphinois revu"));
    QVERIFY(f.edition());
  }
  // A save that is refused keeps the window open, with the edit.
  Fenetre g(d.path());
  f.effacer(g.zone("Saisie_1"));
  OublierQuestions();
  reponses = {Reponse::Ok};
  QVERIFY(!g.w->close());
  QCOMPARE(Textes().back(), QStringLiteral("Le titre du document ne peut pas être vide"));
  QVERIFY(g.w->isVisible());
  QVERIFY(g.edition());
}

void TestCreationSaisie::collerEnEdition() {
  auto [d, avant, f] = AvecRecettes();
  f.cliquer("Btn_CopierInterne"); // Gratin dauphinois
  f.taper(3, " et moi");
  f.maj();
  // Going back: the edit stays, nothing is pasted.
  reponses = {Reponse::Annuler};
  f.cliquer("Btn_CollerInterne");
  QCOMPARE(Textes(), QStringList{QStringLiteral("Le document en cours de modification n'a pas été enregistré : coller "
                                                "le document du presse-papier abandonne ces modifications.\n"
                                                "Voulez-vous continuer ?")});
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
  QCOMPARE(f.saisie(3), QStringLiteral("Mamie et moi"));
  QVERIFY(f.edition());
  QVERIFY(!f.w->pressePapier().isEmpty());
  // Going on: the edit is dropped, as the user was told, and the copy pasted.
  f.cliquer("Btn_CollerInterne");
  QCOMPARE(Textes().size(), 2);
  QCOMPARE(f.titres()->nombre(), 4);
  QCOMPARE(f.saisie(3), QStringLiteral("Mamie"));
  QVERIFY(!f.edition());
  // In browsing mode the paste asks nothing.
  f.cliquer("Btn_CopierInterne");
  f.maj();
  f.cliquer("Btn_CollerInterne");
  QCOMPARE(Textes().size(), 2);
  QCOMPARE(f.titres()->nombre(), 5);
}

void TestCreationSaisie::saisieAuDelaDeLaLimite() {
  Dossier d{{"r.txt", Theme("Recettes", {{"P1", "Plein", QString(64998, u'a'), "", ""}})}};
  const QString refus = QStringLiteral("Le texte d'un document ne peut pas dépasser 65000 caractères : cet ajout est refusé.");
  Fenetre f(d.path());
  auto* texte = f.c<ZoneTexteMulti>("Saisie_2");
  // Up to the limit, typing is taken; a line break counts two characters.
  f.taper(2, "b");
  QCOMPARE(f.saisie(2).size(), 64999);
  f.taper(2, "\n");
  QCOMPARE(f.saisie(2), QString(64998, u'a') + "b");
  QCOMPARE(Textes(), QStringList{refus});
  f.taper(2, "c");
  QCOMPARE(f.saisie(2), QString(64998, u'a') + "bc");
  QCOMPARE(texte->toPlainText(), f.saisie(2));
  // A paste that would go past it is refused whole, not cut.
  QApplication::clipboard()->setText(QStringLiteral("xyz"));
  texte->moveCursor(QTextCursor::Start);
  QTest::keyClick(texte, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(f.saisie(2), QString(64998, u'a') + "bc");
  QCOMPARE(texte->toPlainText(), f.saisie(2));
  QCOMPARE(Textes(), (QStringList{refus, refus}));
  // Shortening is always taken.
  QTest::keyClick(texte, Qt::Key_Delete);
  QCOMPARE(f.saisie(2).size(), 64999);
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {{"P1", "Plein", QString(64997, u'a') + "bc", "", ""}}));
}

void TestCreationSaisie::modeEditionAussitot() {
  Dossier d{{"a.txt", Theme("Alpha", Recettes())}, {"b.txt", Theme("Beta", {{"C1", "Chat", "Miaou", "", ""}})}};
  Fenetre f(d.path());
  f.maj();
  // One character typed, no refresh yet: a click on another theme or title cannot drop it.
  f.taper(1, "!");
  QVERIFY(!f.support());
  QVERIFY(f.boutonsEdition());
  f.cliquerItem(f.themes(), 1);
  QTest::mouseClick(f.titres(), Qt::LeftButton);
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("a.txt"));
  QCOMPARE(f.saisie(1), QStringLiteral("Gratin dauphinois!"));
  // So does a keyword put on the document.
  f.cliquer("Btn_DocumentAnnuler");
  f.maj();
  QVERIFY(f.support());
  f.cliquerItem(f.motsCles(), 2); // soupe
  f.maj();
  f.cliquer("Btn_MotCleAjouter");
  QVERIFY(!f.support());
  QCOMPARE(f.saisie(4), QStringLiteral("automne/four/soupe"));
  // A display leaves browsing mode as it was.
  f.cliquer("Btn_DocumentAnnuler");
  f.maj();
  f.choisirTitre(2);
  QVERIFY(f.support());
  QVERIFY(!f.boutonsEdition());
}

void TestCreationSaisie::sansThemeLeDocumentEstGarde() {
  Dossier d{{"a.txt", Theme("Alpha", {})}};
  Fenetre f(d.path());
  // The last theme is deleted: no theme is left.
  f.maj();
  f.cliquer("Btn_ThemeSupprimer");
  OublierQuestions();
  f.taper(1, "Ma recette");
  f.taper(2, "Mélanger.");
  f.maj();
  QVERIFY(f.edition());
  // Saving says what to do and keeps the document; theme creation stays at hand.
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Textes(), QStringList{CreezUnTheme + QStringLiteral("\nLe document reste affiché : il sera enregistré "
                                                               "dans ce thème.")});
  QVERIFY(f.edition());
  QVERIFY(f.support());
  f.taper(f.zone("Saisie_Theme"), "Cuisine du jour");
  f.maj();
  f.cliquer("Btn_ThemeNouveau");
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("Cuisine_du_jour.txt"));
  QCOMPARE(f.saisie(1), QStringLiteral("Ma recette"));
  QCOMPARE(f.saisie(2), QStringLiteral("Mélanger."));
  QVERIFY(QRegularExpression("^[0-9A-F]{8}$").match(f.saisie(0)).hasMatch());
  QCOMPARE(f.titreChoisi(), QStringLiteral("Ma recette"));
  QVERIFY(f.edition());
  QVERIFY(!f.support());
  QCOMPARE(f.zone("Saisie_Theme")->texte(), QString());
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Lire(Chemin(d, "Cuisine_du_jour.txt")),
           Theme("Cuisine du jour", {{f.saisie(0), "Ma recette", "Mélanger.", "", ""}}));
  QVERIFY(!f.edition());
  QCOMPARE(f.position(), QStringLiteral("1/1"));
}

void TestCreationSaisie::titreVide() {
  auto [d, avant, f] = AvecRecettes();
  for (const QString& titre : {QString(), QStringLiteral("   ")}) {
    f.effacer(f.zone("Saisie_1"));
    f.taper(1, titre);
    f.maj();
    OublierQuestions();
    f.cliquer("Btn_DocumentEnregistrer");
    QCOMPARE(Textes(), QStringList{QStringLiteral("Le titre du document ne peut pas être vide")});
    QCOMPARE(QuestionsPosees()[0].icone, Icone::Information);
    QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
    QVERIFY(f.edition());
  }
}

// ---------------------------------------------------------------------------------------------
// Input during the opener's wait
// ---------------------------------------------------------------------------------------------

void TestCreationSaisie::clicPendantLOuverture() {
  // An opener that keeps running, as xdg-open does while it runs an application.
  QTemporaryDir outils;
  QVERIFY(Ecrire(QDir(outils.path()).filePath("xdg-open"), "#!/bin/sh\nexec sleep 30\n"));
  QFile(QDir(outils.path()).filePath("xdg-open")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const QByteArray chemin = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(outils.path()) + ":" + chemin);
  auto [d, avant, f] = AvecRecettes();
  f.w->ouvrirAdresse = [](const QString& adresse) { orv::OuvrirDocument(adresse); };
  f.c<QTimer>("Timer1")->stop();
  // While the program waits for the opener's verdict, the user clicks "Copier": the desktop
  // queues the click.
  QWindow* fenetre = f.w->windowHandle();
  QPushButton* copier = f.bouton("Btn_CopierInterne");
  const QPointF point = copier->mapTo(f.w.get(), copier->rect().center());
  QTimer::singleShot(200, [&] {
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
          fenetre, point, fenetre->mapToGlobal(point), type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
          Qt::LeftButton, type);
  });
  QTest::mouseClick(f.c("Etiq_LienSite"), Qt::LeftButton);
  qputenv("PATH", chemin);
  QVERIFY(f.w->pressePapier().isEmpty());
  // Back in the event loop, the click is handled at once, not at the next event that comes.
  bool rienDAutre = true;
  QTimer::singleShot(10000, [&] { rienDAutre = false; });
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QVERIFY(rienDAutre);
  QVERIFY(!f.w->pressePapier().isEmpty());
}
QTEST_MAIN(TestCreationSaisie)
#include "test_creation_saisie.moc"
