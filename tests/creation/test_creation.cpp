// The editing window through its real widgets, on small theme folders made for each test.
#include "tests/creation/Fenetre.h"
#include "launcher/Fic_LanceurApplications.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <QFontMetrics>
#include <QFrame>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>

using namespace essais;
using namespace orv::ui;

namespace {

const QString CreezUnTheme = QStringLiteral(
    "Aucun thème n'est ouvert : créez d'abord un thème (saisissez son titre sous « Thèmes », puis cliquez "
    "sur la flèche « Ajouter le thème »).");

// The user types one character, whatever its plane (the test library splits surrogate pairs).
void TaperCaractere(QWidget* z, const QString& caractere) {
  QTest::sendKeyEvent(QTest::Click, z, Qt::Key_unknown, caractere, Qt::NoModifier);
}

} // namespace

class TestCreation : public EssaiCreation {
  Q_OBJECT
private slots:
  // The window.
  void controles();
  void ouvertureSansTheme();
  void ouvertureAvecThemes();
  void themeSansDocument();
  void navigation();
  void modeEdition();
  void minuterie();
  void texteTropLong();
  void fermeture();
  void lien();
  void ouvertureModale();

  // Themes.
  void creationTheme();
  void creationThemeNomsPris();
  void creationThemeTitreLong();
  void suppressionTheme();
  void suppressionDernierTheme();
  void nomDeFichierAvecBarre();

  // Documents.
  void nouveauDocumentRefuse();
  void nouveauDocumentEnregistre();
  void nouveauDocumentTitreLong();
  void enregistrementDocumentModifie();
  void annulationModification();
  void annulationNouveauDocument();
  void annulationNouveauDocumentThemeVide();
  void suppressionDocument_data();
  void suppressionDocument();
  void suppressionRefusee();
  void copierCollerMemeTheme();
  void copierCollerAutreTheme();
  void copierBoitesVides();

  // Faults mended.
  void enregistrementApresChangementDuFichier();
  void suppressionApresChangementDuFichier();
  void etiquettesDansLesValeurs();
  void echecsDEcriture();
  void themeDisparu();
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
  // Honest messages.
  void themeDisparuALaSelection();
  void defilementAuDelaDe32767();
  // French boxes.
  void boitesEnFrancais();
  // Input during the opener's wait, and the scroll bar's thumb.
  void clicPendantLOuverture();
  void curseurDuDefilement();
};

// ---------------------------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------------------------

void TestCreation::controles() {
  QTemporaryDir d;
  Fenetre f(d.path());
  QCOMPARE(f.w->windowTitle(), Caption);
  QVERIFY(!(f.w->windowFlags() & Qt::WindowMaximizeButtonHint));
  QCOMPARE(f.w->size(), QSize(934, 638)); // 14010 x 9570 twips
  QCOMPARE(f.w->palette().color(QPalette::Window), QColor(255, 255, 255));

  auto* support = f.c<QFrame>("Support");
  QCOMPARE(support->geometry(), QRect(16, 8, 913, 145));
  QCOMPARE(support->palette().color(QPalette::Window), QColor(207, 207, 255));
  // Children of the frame are placed relative to it.
  QCOMPARE(f.bouton("Btn_Trier")->parentWidget(), support);
  QCOMPARE(f.bouton("Btn_Trier")->geometry(), QRect(40, 116, 25, 21));
  QCOMPARE(f.c("Liste_themes")->parentWidget(), support);
  QCOMPARE(f.c("Saisie_2")->geometry(), QRect(96, 208, 665, 313));
  QCOMPARE(f.c("Shape1_1")->geometry(), QRect(16, 156, 773, 473));
  QCOMPARE(f.c("Shape1_0")->geometry(), QRect(796, 156, 129, 473));
  QVERIFY(f.c<QLabel>("PPapierInterne")->isHidden());

  const struct {
    const char* nom;
    QString texte, bulle;
  } boutons[] = {
      {"btn_Consultation", QString(QChar(0x21E6)), "Retour à la consultation"},
      {"Btn_ThemeSupprimer", "X", "Supprimer le thème"},
      {"Btn_ThemeNouveau", QString(QChar(0x21E8)), "Ajouter le thème"},
      {"Btn_DocumentNouveau", QString(QChar(0x21E8)), "Nouveau document"},
      {"Btn_StressTest", "S", "Stress test"},
      {"Btn_Trier", "T", "Trier le fichier dans l'ordre des titres pour une recherche plus rapide"},
      {"Btn_DocumentSupprimer", "X", "Supprimer le document"},
      {"Btn_CopierInterne", "Copier", "Copier le document dans le presse-papier"},
      {"Btn_CollerInterne", "Coller", "Insérer le document depuis le presse-papier"},
      {"Btn_MotCleSupprimer", "X", "Supprimer tous les mots clés de ce document"},
      {"Btn_MotCleAjouter", QString(QChar(0x21E6)), "Ajouter le mot cle sélectionné au document"},
      {"Btn_ListeMotsClesAjouter", QString(QChar(0x21E9)), "Ajouter le mot clé à la liste"},
      {"Btn_ListeMotsClesSupprimer", "X", "Supprimer le mot clé sélectionné de la liste"},
      {"Btn_ListeMotsClesModifier", QString(QChar(0x21E7)), "Modifier le mot clé"},
      {"Btn_DocumentEnregistrer", "Enregistrer le document", ""},
      {"Btn_DocumentAnnuler", "Annuler", ""},
  };
  for (const auto& b : boutons) {
    QPushButton* p = f.bouton(b.nom);
    QCOMPARE(p->text(), b.texte);
    QCOMPARE(p->toolTip(), b.bulle);
    QVERIFY(!p->autoDefault());
    // The arrows need a font that draws them.
    for (QChar ch : p->text()) QVERIFY2(QFontMetrics(p->font()).inFont(ch), b.nom);
  }
  QCOMPARE(f.zone("Saisie_Theme")->toolTip(), QStringLiteral("Saisir Le titre d'un nouveau thème"));
  QCOMPARE(f.zone("Saisie_Titre")->toolTip(), QStringLiteral("Saisir le titre d'un nouveau document"));
  QCOMPARE(f.zone("Saisie_MotCle")->toolTip(), QStringLiteral("Saisir un mot clé à ajouter à la liste"));
  const char* tags[5] = {"[ID]", "[TITRE]", "[TEXTE]", "[AUTEUR]", "[MOTS_CLES]"};
  for (int i = 0; i < 5; ++i) QCOMPARE(f.c(QStringLiteral("Saisie_%1").arg(i))->property("Tag").toString(), QString(tags[i]));
  QVERIFY(f.zone("Saisie_0")->isReadOnly());
  QVERIFY(f.zone("Saisie_4")->isReadOnly());
  QVERIFY(!f.zone("Saisie_1")->isReadOnly());
  const struct {
    int i;
    const char* texte;
  } etiquettes[] = {{1, "Titre :"}, {2, "Auteur/ref :"}, {3, "Mots clés :"}, {4, "Texte :"},
                    {5, "Mots clés"}, {6, "Thèmes"},     {7, "Documents du thème"}, {8, "Ajoutez ici un nouveau titre"}};
  for (const auto& e : etiquettes)
    QCOMPARE(f.c<QLabel>(QStringLiteral("Etiq_%1").arg(e.i))->text(), QString::fromUtf8(e.texte));
  QCOMPARE(f.etiquette("Etiq_NbCar")->text(), QStringLiteral("0 caractère"));
  // The frame's colour is behind its controls, not in their text.
  QVERIFY(f.etiquette("Etiq_6")->palette().color(QPalette::WindowText) != QColor(207, 207, 255));
  QCOMPARE(f.etiquette("Etiq_LienSite")->toolTip(), QStringLiteral("Le site de l'auteur"));
  QCOMPARE(f.etiquette("Etiq_LienSite")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  QCOMPARE(f.bouton("Btn_DocumentEnregistrer")->palette().color(QPalette::Button), QColor(0, 192, 0));
  // The vocabulary buttons start disabled; Save and Cancel show until the first refresh.
  for (const char* b : {"Btn_MotCleAjouter", "Btn_ListeMotsClesAjouter", "Btn_ListeMotsClesSupprimer",
                        "Btn_ListeMotsClesModifier"})
    QVERIFY2(!f.bouton(b)->isEnabled(), b);
  QVERIFY(f.boutonsEdition());
  auto* minuterie = f.w->findChild<QTimer*>("Timer1");
  QVERIFY(minuterie);
  QCOMPARE(minuterie->interval(), 500);
  QVERIFY(minuterie->isActive());
  QCOMPARE(f.defilement()->valeur(), 1);
}

void TestCreation::ouvertureSansTheme() {
  Dossier d{{"notes.txt", "Liste de courses\r\n"}};
  Fenetre f(d.path());
  QCOMPARE(f.themes()->nombre(), 0);
  QCOMPARE(f.w->fichierTheme(), QString());
  QCOMPARE(f.w->ligneDocument(), 0);
  QVERIFY(!f.edition());
  f.maj();
  QVERIFY(!f.bouton("Btn_ThemeSupprimer")->isEnabled());
  QVERIFY(!f.bouton("Btn_DocumentSupprimer")->isEnabled());
  QVERIFY(!f.bouton("Btn_ThemeNouveau")->isEnabled());
  QVERIFY(!f.bouton("Btn_CollerInterne")->isEnabled());
  QVERIFY(!f.boutonsEdition());
  QVERIFY(f.support());
  QCOMPARE(f.etiquette("Etiq_NbCar")->text(), QStringLiteral(" 0 / 65000 caractères"));
  // Without a theme, a new document and a paste are refused: a theme must be created first.
  f.nouveauDocument("Un titre");
  QCOMPARE(f.saisie(0), QString());
  f.cliquer("Btn_CopierInterne");
  f.maj();
  f.cliquer("Btn_CollerInterne");
  QCOMPARE(Textes(), (QStringList{CreezUnTheme, CreezUnTheme}));
  QCOMPARE(Fichiers(d.path()), QStringList{"notes.txt"});
  // Theme creation is the way on.
  f.taper(f.zone("Saisie_Theme"), "Recettes de saison");
  f.maj();
  f.cliquer("Btn_ThemeNouveau");
  QCOMPARE(Lire(Chemin(d, "Recettes_de_saison.txt")), QByteArray("ORV2 Recettes de saison\r\n-----\r\n"));
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("Recettes_de_saison.txt"));
}

void TestCreation::ouvertureAvecThemes() {
  Dossier d{{"zoo.txt", Theme("Zoo", {{"Z1", "Lion", "", "", "fauve"}})},
             {"recettes.txt", Theme("Recettes", Recettes())}};
  Fenetre f(d.path());
  QCOMPARE(f.items(f.themes()).size(), 2);
  QCOMPARE(f.themes()->index(), 0);
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("recettes.txt"));
  QCOMPARE(f.titresAffiches(), (QStringList{"Gratin dauphinois", "Soupe de potiron", "Tarte aux pommes"}));
  QCOMPARE(f.titres()->index(), 0);
  QCOMPARE(f.boites(), (QStringList{"B0EC0001", "Gratin dauphinois", "Émincer les pommes de terre.", "Mamie",
                                    "automne/four"}));
  QCOMPARE(f.w->ligneDocument(), LigneEnregistrement(2));
  QCOMPARE(f.position(), QStringLiteral("1/3"));
  QCOMPARE(f.defilement()->mini(), 1);
  QCOMPARE(f.defilement()->maxi(), 3);
  QCOMPARE(f.defilement()->valeur(), 1);
  QCOMPARE(f.items(f.motsCles()), (QStringList{"automne", "four", "soupe"}));
  QVERIFY(!f.edition());
  f.maj();
  QVERIFY(!f.boutonsEdition());
  QVERIFY(f.support());
  QVERIFY(f.bouton("Btn_ThemeSupprimer")->isEnabled());
  QVERIFY(f.bouton("Btn_DocumentSupprimer")->isEnabled());
  QCOMPARE(f.etiquette("Etiq_NbCar")->text(), QStringLiteral(" 28 / 65000 caractères"));
  // The entries carry the file and the identifier out of view.
  QCOMPARE(f.themes()->texte(0), QStringLiteral("Recettes").leftJustified(75) + "|recettes.txt");
  QCOMPARE(f.titres()->texte(0), QStringLiteral("Gratin dauphinois").leftJustified(75) + "B0EC0001");
  // The other theme.
  f.cliquerItem(f.themes(), 1);
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("zoo.txt"));
  QCOMPARE(f.boites(), (QStringList{"Z1", "Lion", "", "", "fauve"}));
  QCOMPARE(f.position(), QStringLiteral("1/1"));
  QCOMPARE(f.items(f.motsCles()), QStringList{"fauve"});
}

void TestCreation::themeSansDocument() {
  Dossier d{{"a.txt", Theme("Alpha", Recettes())}, {"b.txt", Theme("Beta", {})}};
  Fenetre f(d.path());
  f.choisirTitre(2);
  QCOMPARE(f.position(), QStringLiteral("3/3"));
  f.cliquerItem(f.themes(), 1);
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("b.txt"));
  QCOMPARE(f.titres()->nombre(), 0);
  QCOMPARE(f.defilement()->mini(), 0);
  QCOMPARE(f.defilement()->maxi(), 0);
  QCOMPARE(f.defilement()->valeur(), 0);
  QCOMPARE(f.position(), QStringLiteral("0/0"));
  QCOMPARE(f.motsCles()->nombre(), 0);
  QCOMPARE(f.boites(), QStringList(5));
  QCOMPARE(f.w->ligneDocument(), 0);
  QVERIFY(!f.edition());
  f.maj();
  QVERIFY(!f.boutonsEdition());
  QVERIFY(!f.bouton("Btn_DocumentSupprimer")->isEnabled());
  // Back to the first theme: 1/3 again.
  f.cliquerItem(f.themes(), 0);
  QCOMPARE(f.position(), QStringLiteral("1/3"));
  QCOMPARE(f.defilement()->valeur(), 1);
}

void TestCreation::navigation() {
  auto [d, avant, f] = AvecRecettes();
  // Moving the scroll bar shows the k-th title of the sorted list.
  f.defilement()->setValue(3);
  QCOMPARE(f.titres()->index(), 2);
  QCOMPARE(f.saisie(1), QStringLiteral("Tarte aux pommes"));
  QCOMPARE(f.position(), QStringLiteral("3/3"));
  QCOMPARE(f.w->ligneDocument(), LigneEnregistrement(3));
  // Picking a title moves the scroll bar.
  f.choisirTitre(1);
  QCOMPARE(f.defilement()->valeur(), 2);
  QCOMPARE(f.saisie(1), QStringLiteral("Soupe de potiron"));
  QCOMPARE(f.saisie(2), QStringLiteral("Couper le potiron.\r\nCuire vingt minutes."));
  QCOMPARE(f.position(), QStringLiteral("2/3"));
  QCOMPARE(f.w->ligneDocument(), LigneEnregistrement(1));
  QVERIFY(!f.edition());
}

void TestCreation::modeEdition() {
  auto [d, avant, f] = AvecRecettes();
  f.maj();
  QVERIFY(f.support());
  f.taper(1, "!");
  QVERIFY(f.edition());
  f.maj();
  QVERIFY(f.boutonsEdition());
  QVERIFY(!f.support());
  // The frame's controls follow it: no other title or theme can be chosen.
  QVERIFY(!f.titres()->isEnabled());
  QVERIFY(!f.themes()->isEnabled());
  // Outside the frame everything stays usable.
  QVERIFY(f.bouton("Btn_CopierInterne")->isEnabled());
  QVERIFY(f.c("Saisie_2")->isEnabled());
  // The counter counts a line break as two characters.
  f.taper(2, "\nab");
  f.maj();
  QCOMPARE(f.etiquette("Etiq_NbCar")->text(), QStringLiteral(" 32 / 65000 caractères"));
  // Cancel goes back to the stored document, in browsing mode.
  f.cliquer("Btn_DocumentAnnuler");
  QVERIFY(!f.edition());
  f.maj();
  QVERIFY(!f.boutonsEdition());
  QVERIFY(f.support());
  QCOMPARE(f.saisie(1), QStringLiteral("Gratin dauphinois"));
  // Emptying the keyword box of a document that has none is no change.
  f.choisirTitre(2);
  f.cliquer("Btn_MotCleSupprimer");
  QVERIFY(!f.edition());
  f.choisirTitre(0);
  f.cliquer("Btn_MotCleSupprimer");
  QVERIFY(f.edition());
  QCOMPARE(f.saisie(4), QString());
}

void TestCreation::minuterie() {
  auto [d, avant, f] = AvecRecettes();
  QTRY_VERIFY_WITH_TIMEOUT(!f.boutonsEdition(), 1500);
  f.taper(1, "x");
  QTRY_VERIFY_WITH_TIMEOUT(f.boutonsEdition() && !f.support(), 1500);
}

void TestCreation::texteTropLong() {
  QTemporaryDir d;
  const QString long70000 = QString(69990, u'a') + "|123456789";
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", {{"L1", "Long", long70000, "", ""}})));
  Fenetre f(d.path());
  // A stored text is shown and kept whole: the refresh neither cuts it nor enters editing mode.
  const QString entier = QString(69990, u'a') + "\r\n123456789";
  QCOMPARE(f.saisie(2), entier);
  QVERIFY(!f.edition());
  f.maj();
  f.maj();
  QCOMPARE(f.etiquette("Etiq_NbCar")->text(), QStringLiteral(" 70001 / 65000 caractères"));
  QCOMPARE(f.saisie(2), entier);
  QVERIFY(!f.edition());
  QVERIFY(!f.boutonsEdition());
  // Editing another field and saving writes the text whole.
  f.taper(1, "ue");
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {{"L1", "Longue", long70000, "", ""}}));
  QCOMPARE(QuestionsPosees().size(), 0);
}

void TestCreation::fermeture() {
  Dossier d{{"r.txt", Theme("Recettes", Recettes())}, {"etranger.OLD", "x"}, {"garde.txt", "rien"}};
  Fenetre f(d.path());
  f.taper(1, " modifié");
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  QVERIFY(QFile::exists(Chemin(d, "Temp.dat")));
  QVERIFY(QFile::exists(Chemin(d, "r.old")));
  const QByteArray apres = Lire(Chemin(d, "r.txt"));
  f.maj();
  f.cliquer("btn_Consultation");
  QVERIFY(!f.w->isVisible());
  QCOMPARE(Fichiers(d.path()), (QStringList{"garde.txt", "r.txt"}));
  QCOMPARE(Lire(Chemin(d, "r.txt")), apres);
  // The close box does the same (in browsing mode, without a question).
  Fenetre g(d.path());
  g.taper(1, " encore");
  g.maj();
  g.cliquer("Btn_DocumentEnregistrer");
  QVERIFY(QFile::exists(Chemin(d, "r.old")));
  g.maj();
  QVERIFY(g.w->close());
  QCOMPARE(QuestionsPosees().size(), 0);
  QCOMPARE(Fichiers(d.path()), (QStringList{"garde.txt", "r.txt"}));
  // Escape does not close the window.
  Fenetre h(d.path());
  QTest::keyClick(h.w.get(), Qt::Key_Escape);
  QVERIFY(h.w->isVisible());
}

void TestCreation::lien() {
  QTemporaryDir d;
  Fenetre f(d.path());
  QLabel* l = f.etiquette("Etiq_LienSite");
  QVERIFY(QString::fromLatin1(orv::AdresseSiteAuteur).contains(l->text()));
  QTest::mouseClick(l, Qt::LeftButton);
  QCOMPARE(f.adresses, QStringList{QString::fromLatin1(orv::AdresseSiteAuteur)});
}

void TestCreation::ouvertureModale() {
  Dossier d{{"r.txt", Theme("Recettes", Recettes())}};
  QWidget consultation;
  consultation.show();
  // While the first theme loads, pending events run: a second opening is refused.
  int appels = 0;
  orv::CrochetsAttente crochets;
  crochets.debut = [&] {
    ++appels;
    orv::OuvrirCreation(&consultation, d.path());
  };
  orv::DefinirCrochetsAttente(crochets);
  int fenetres = 0;
  bool modale = false;
  QTimer guetteur;
  guetteur.setInterval(10);
  QObject::connect(&guetteur, &QTimer::timeout, [&] {
    auto* w = qobject_cast<orv::Creation*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) return;
    for (QWidget* t : QApplication::topLevelWidgets()) fenetres += qobject_cast<orv::Creation*>(t) ? 1 : 0;
    modale = w->isModal() && w->parentWidget() == &consultation;
    w->close();
  });
  guetteur.start();
  orv::OuvrirCreation(&consultation, d.path());
  guetteur.stop();
  InstallerSablier();
  QVERIFY(appels > 0);
  QCOMPARE(fenetres, 1);
  QVERIFY(modale);
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Themes
// ---------------------------------------------------------------------------------------------

void TestCreation::creationTheme() {
  auto [d, avant, f] = AvecRecettes();
  // Five characters are refused, six (blanks included) accepted.
  f.taper(f.zone("Saisie_Theme"), "Noël");
  f.taper(f.zone("Saisie_Theme"), " ");
  f.maj();
  f.cliquer("Btn_ThemeNouveau");
  QCOMPARE(Textes(), QStringList{"Le nom du thème doit comporter plus de 5 caractères"});
  QCOMPARE(QuestionsPosees().back().titre, Caption);
  QCOMPARE(QuestionsPosees().back().icone, Icone::Information);
  QCOMPARE(Fichiers(d.path()), QStringList{"r.txt"});
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("r.txt"));
  f.taper(f.zone("Saisie_Theme"), " ");
  f.cliquer("Btn_ThemeNouveau");
  QCOMPARE(QuestionsPosees().size(), 1);
  QCOMPARE(Lire(Chemin(d, "Noel__.txt")), Cp("ORV2 Noël  ") + "\r\n-----\r\n");
  // The new theme is selected and loaded: empty, browsing mode.
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("Noel__.txt"));
  QCOMPARE(f.themes()->texte(f.themes()->index()), QStringLiteral("Noël").leftJustified(75) + "|Noel__.txt");
  QCOMPARE(f.titres()->nombre(), 0);
  QCOMPARE(f.position(), QStringLiteral("0/0"));
  QCOMPARE(f.boites(), QStringList(5));
  QCOMPARE(f.zone("Saisie_Theme")->texte(), QString());
  QVERIFY(!f.edition());
  // A theme typed with blanks around it: the header keeps them, the entry does not.
  f.taper(f.zone("Saisie_Theme"), "  Histoire  ");
  f.cliquer("Btn_ThemeNouveau");
  QCOMPARE(Lire(Chemin(d, "__Histoire__.txt")), QByteArray("ORV2   Histoire  \r\n-----\r\n"));
  QCOMPARE(f.themes()->texte(f.themes()->index()), QStringLiteral("Histoire").leftJustified(75) + "|__Histoire__.txt");
  QCOMPARE(f.items(f.themes()).size(), 3);
}

void TestCreation::creationThemeNomsPris() {
  QTemporaryDir d;
  Fenetre f(d.path());
  const QRegularExpression identifiant(QStringLiteral("^[0-9A-F]{8}\\.txt$"));
  for (int fois = 0; fois < 2; ++fois) {
    f.taper(f.zone("Saisie_Theme"), "Recettes de saison");
    f.cliquer("Btn_ThemeNouveau");
  }
  // A title that the name reduces to fewer than two characters.
  f.taper(f.zone("Saisie_Theme"), "«?!» ?!");
  f.cliquer("Btn_ThemeNouveau");
  const QStringList fichiers = Fichiers(d.path());
  QCOMPARE(fichiers.size(), 3);
  QVERIFY(fichiers.contains("Recettes_de_saison.txt"));
  int identifiants = 0;
  for (const QString& n : fichiers) identifiants += identifiant.match(n).hasMatch() ? 1 : 0;
  QCOMPARE(identifiants, 2);
  // The list shows the title twice.
  int recettes = 0;
  for (const QString& e : f.items(f.themes())) recettes += e.startsWith("Recettes de saison ") ? 1 : 0;
  QCOMPARE(recettes, 2);
  QCOMPARE(QuestionsPosees().size(), 0);
}

void TestCreation::creationThemeTitreLong() {
  QTemporaryDir d;
  Fenetre f(d.path());
  const QString titre = QString(80, u'x') + " fin";
  f.taper(f.zone("Saisie_Theme"), titre);
  f.cliquer("Btn_ThemeNouveau");
  const QString fichier = QString(80, u'x') + "_fin.txt";
  QCOMPARE(Lire(Chemin(d, fichier)), Cp("ORV2 " + titre) + "\r\n-----\r\n");
  // The entry cuts the title to 75 characters; the theme is loaded.
  QCOMPARE(f.themes()->texte(f.themes()->index()), QString(75, u'x') + "|" + fichier);
  QCOMPARE(f.w->fichierTheme(), fichier);
  // Read again at the next opening, the entry is the same.
  Fenetre g(d.path());
  QCOMPARE(g.items(g.themes()), QStringList{QString(75, u'x') + "|" + fichier});
}

void TestCreation::suppressionTheme() {
  Dossier d{{"a.txt", Theme("A | B", Recettes())}, {"z.txt", Theme("Zoo", {{"Z1", "Lion", "", "", ""}})}};
  Fenetre f(d.path());
  // A save leaves a backup, which outlives the theme until the window closes.
  f.taper(3, "!");
  f.cliquer("Btn_DocumentEnregistrer");
  QVERIFY(QFile::exists(Chemin(d, "a.old")));
  reponses = {Reponse::Annuler};
  f.maj();
  f.cliquer("Btn_ThemeSupprimer");
  QCOMPARE(Textes(), QStringList{"Voulez-vous supprimer définitivement A | B ?"});
  QCOMPARE(QuestionsPosees().back().icone, Icone::Question);
  QCOMPARE(QuestionsPosees().back().boutons, Boutons::OkAnnuler);
  QVERIFY(QFile::exists(Chemin(d, "a.txt")));
  QCOMPARE(f.items(f.themes()).size(), 2);
  f.cliquer("Btn_ThemeSupprimer");
  QVERIFY(!QFile::exists(Chemin(d, "a.txt")));
  QVERIFY(QFile::exists(Chemin(d, "a.old")));
  QCOMPARE(f.items(f.themes()), QStringList{QStringLiteral("Zoo").leftJustified(75) + "|z.txt"});
  QCOMPARE(f.themes()->index(), 0);
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("z.txt"));
  QCOMPARE(f.saisie(1), QStringLiteral("Lion"));
  QVERIFY(f.w->close());
  QCOMPARE(Fichiers(d.path()), QStringList{"z.txt"});
}

// A theme whose file name holds "|" is shown, saved and deleted as itself, never as the file
// named by what follows its "|".
void TestCreation::nomDeFichierAvecBarre() {
  Dossier d{{"a|b.txt", Theme("A", Recettes())}};
  const QByteArray autre = Theme("B", {{"Z1", "Lion", "", "", ""}});
  QVERIFY(Ecrire(Chemin(d, "b.txt"), autre));
  Fenetre f(d.path());
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("a|b.txt"));
  QCOMPARE(f.saisie(1), QStringLiteral("Gratin dauphinois"));
  f.taper(3, "!");
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  QVERIFY(Lire(Chemin(d, "a|b.txt")).contains("[AUTEUR]Mamie!"));
  QCOMPARE(Lire(Chemin(d, "b.txt")), autre);
  f.maj();
  f.cliquer("Btn_ThemeSupprimer");
  QVERIFY(!QFile::exists(Chemin(d, "a|b.txt")));
  QCOMPARE(Lire(Chemin(d, "b.txt")), autre);
}

void TestCreation::suppressionDernierTheme() {
  Dossier d{{"a.txt", Theme("Alpha", Recettes())}};
  Fenetre f(d.path());
  f.maj();
  f.cliquer("Btn_ThemeSupprimer");
  QCOMPARE(Fichiers(d.path()), QStringList());
  QCOMPARE(f.themes()->nombre(), 0);
  QCOMPARE(f.titres()->nombre(), 0);
  QCOMPARE(f.motsCles()->nombre(), 0);
  QCOMPARE(f.boites(), QStringList(5));
  QCOMPARE(f.position(), QStringLiteral("0/0"));
  QVERIFY(!f.edition());
  f.maj();
  QVERIFY(!f.bouton("Btn_ThemeSupprimer")->isEnabled());
  QVERIFY(!f.boutonsEdition());
  // Nothing is written without a theme; creation still works.
  f.taper(1, "texte");
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Fichiers(d.path()), QStringList());
  f.cliquer("Btn_DocumentAnnuler");
  f.maj();
  f.taper(f.zone("Saisie_Theme"), "Nouveau thème");
  f.maj();
  f.cliquer("Btn_ThemeNouveau");
  QCOMPARE(Fichiers(d.path()), QStringList{"Nouveau_theme.txt"});
}

// ---------------------------------------------------------------------------------------------
// Documents
// ---------------------------------------------------------------------------------------------

void TestCreation::nouveauDocumentRefuse() {
  auto [d, avant, f] = AvecRecettes();
  const QStringList boites = f.boites();
  f.nouveauDocument("Pâe");
  QCOMPARE(Textes(), QStringList{"Le titre doit avoir plus de 3 caractères"});
  QCOMPARE(QuestionsPosees().back().icone, Icone::Information);
  QCOMPARE(f.boites(), boites);
  QCOMPARE(f.titres()->nombre(), 3);
  QCOMPARE(f.zone("Saisie_Titre")->texte(), QStringLiteral("Pâe"));
  QVERIFY(!f.edition());
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
}

void TestCreation::nouveauDocumentEnregistre() {
  auto [d, avant, f] = AvecRecettes();
  // Four characters, blanks included, are enough.
  f.nouveauDocument(" Pot");
  QCOMPARE(QuestionsPosees().size(), 0);
  const QString id = f.saisie(0);
  QVERIFY(QRegularExpression("^[0-9A-F]{8}$").match(id).hasMatch());
  QCOMPARE(f.boites(), (QStringList{id, " Pot", "", "", ""}));
  QCOMPARE(f.zone("Saisie_Titre")->texte(), QString());
  QCOMPARE(f.titres()->texte(f.titres()->index()), QStringLiteral(" Pot").leftJustified(75) + id);
  QCOMPARE(f.titres()->index(), 0); // " Pot" sorts first
  QCOMPARE(f.position(), QStringLiteral("1/4"));
  QCOMPARE(f.w->ligneDocument(), 0);
  QVERIFY(f.edition());
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
  f.maj();
  QVERIFY(f.boutonsEdition());
  // The document is typed, given a keyword from the vocabulary, and saved.
  f.taper(2, "Première ligne\nœuvre à 5 €");
  f.taper(3, "Moi ");
  f.cliquerItem(f.motsCles(), 1); // four
  f.maj();
  f.cliquer("Btn_MotCleAjouter");
  QCOMPARE(f.saisie(4), QStringLiteral("four"));
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Lire(Chemin(d, "r.txt")),
           avant + Enregistrement({id, " Pot", "Première ligne|œuvre à 5 €", "Moi ", "four"}));
  // Selected and displayed from the file, in browsing mode.
  QCOMPARE(f.titres()->texte(f.titres()->index()), QStringLiteral(" Pot").leftJustified(75) + id);
  QCOMPARE(f.w->ligneDocument(), LigneEnregistrement(4));
  QVERIFY(!f.edition());
  QCOMPARE(f.saisie(2), QStringLiteral("Première ligne\r\nœuvre à 5 €"));
  QCOMPARE(f.position(), QStringLiteral("1/4"));
  // A new document appends, it does not rewrite: no backup.
  QVERIFY(!QFile::exists(Chemin(d, "r.old")));
  QCOMPARE(QuestionsPosees().size(), 0);
}

void TestCreation::nouveauDocumentTitreLong() {
  Dossier d{{"r.txt", Theme("Recettes", {})}};
  Fenetre f(d.path());
  const QString titre = QString(70, u't') + "1234567890";
  f.nouveauDocument(titre);
  const QString id = f.saisie(0);
  const QString entree = titre.left(74) + " " + id;
  QCOMPARE(f.titres()->texte(0), entree);
  QCOMPARE(f.saisie(1), titre);
  QCOMPARE(f.position(), QStringLiteral("1/1"));
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(f.titres()->texte(0), entree);
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {{id, titre, "", "", ""}}));
}

void TestCreation::enregistrementDocumentModifie() {
  auto [d, avant, f] = AvecRecettes();
  f.choisirTitre(1); // Soupe, first record of the file
  f.taper(1, " épicée");
  f.taper(4, "ignoré"); // the keyword box is locked
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  std::vector<Doc> docs = Recettes();
  Doc soupe = docs[0];
  soupe.titre += " épicée";
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {docs[1], docs[2], soupe}));
  QCOMPARE(Lire(Chemin(d, "r.old")), avant);
  QCOMPARE(f.titreChoisi(), QStringLiteral("Soupe de potiron épicée"));
  QCOMPARE(f.saisie(1), QStringLiteral("Soupe de potiron épicée"));
  QCOMPARE(f.w->ligneDocument(), LigneEnregistrement(3));
  QCOMPARE(f.position(), QStringLiteral("2/3"));
  QVERIFY(!f.edition());
  // A second save of the same document keeps the version between as backup.
  const QByteArray entre = Lire(Chemin(d, "r.txt"));
  f.taper(3, "!");
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Lire(Chemin(d, "r.old")), entre);
  soupe.auteur += "!";
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {docs[1], docs[2], soupe}));
}

void TestCreation::annulationModification() {
  auto [d, avant, f] = AvecRecettes();
  const QStringList boites = f.boites();
  f.taper(1, "xyz");
  f.taper(2, "abc");
  f.maj();
  f.cliquer("Btn_DocumentAnnuler");
  QCOMPARE(f.boites(), boites);
  QCOMPARE(f.titres()->nombre(), 3);
  QVERIFY(!f.edition());
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
}

void TestCreation::annulationNouveauDocument() {
  auto [d, avant, f] = AvecRecettes();
  // In the middle of the list: the title before it is displayed.
  f.nouveauDocument("Poulet rôti");
  QCOMPARE(f.titres()->index(), 1);
  f.taper(2, "brouillon");
  f.maj();
  f.cliquer("Btn_DocumentAnnuler");
  QCOMPARE(f.titresAffiches(), (QStringList{"Gratin dauphinois", "Soupe de potiron", "Tarte aux pommes"}));
  QCOMPARE(f.titreChoisi(), QStringLiteral("Gratin dauphinois"));
  QCOMPARE(f.saisie(1), QStringLiteral("Gratin dauphinois"));
  QCOMPARE(f.position(), QStringLiteral("1/3"));
  QVERIFY(!f.edition());
  // First in the list: the new first title is displayed.
  f.maj();
  f.nouveauDocument("Aïoli");
  QCOMPARE(f.titres()->index(), 0);
  f.maj();
  f.cliquer("Btn_DocumentAnnuler");
  QCOMPARE(f.titreChoisi(), QStringLiteral("Gratin dauphinois"));
  QCOMPARE(f.saisie(0), QStringLiteral("B0EC0001"));
  QCOMPARE(f.position(), QStringLiteral("1/3"));
  QVERIFY(!f.edition());
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
}

void TestCreation::annulationNouveauDocumentThemeVide() {
  Dossier d{{"v.txt", Theme("Vide", {})}};
  Fenetre f(d.path());
  f.nouveauDocument("Premier");
  QCOMPARE(f.position(), QStringLiteral("1/1"));
  f.maj();
  f.cliquer("Btn_DocumentAnnuler");
  QCOMPARE(f.titres()->nombre(), 0);
  QCOMPARE(f.boites(), QStringList(5));
  QCOMPARE(f.position(), QStringLiteral("0/0"));
  QVERIFY(!f.edition());
  QCOMPARE(Lire(Chemin(d, "v.txt")), Theme("Vide", {}));
}

void TestCreation::suppressionDocument_data() {
  QTest::addColumn<int>("choisi");      // index in the sorted list
  QTest::addColumn<QString>("affiche"); // title displayed afterwards
  QTest::addColumn<QString>("position");
  QTest::newRow("premier") << 0 << "Soupe de potiron" << "1/2";
  QTest::newRow("milieu") << 1 << "Gratin dauphinois" << "1/2";
  QTest::newRow("dernier") << 2 << "Soupe de potiron" << "2/2";
}

void TestCreation::suppressionDocument() {
  QFETCH(int, choisi);
  QFETCH(QString, affiche);
  QFETCH(QString, position);
  auto [d, avant, f] = AvecRecettes();
  f.choisirTitre(choisi);
  f.maj();
  f.cliquer("Btn_DocumentSupprimer");
  QCOMPARE(Textes(), QStringList{"On supprime définitivement ce document ?"});
  QCOMPARE(QuestionsPosees().back().icone, Icone::Question);
  QCOMPARE(QuestionsPosees().back().boutons, Boutons::OkAnnuler);
  // Sorted list order: Gratin (file 2nd), Soupe (file 1st), Tarte (file 3rd).
  const int dansLeFichier[3] = {1, 0, 2};
  std::vector<Doc> reste = Recettes();
  reste.erase(reste.begin() + dansLeFichier[choisi]);
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", reste));
  QCOMPARE(f.titres()->nombre(), 2);
  QCOMPARE(f.saisie(1), affiche);
  QCOMPARE(f.titreChoisi(), affiche);
  QCOMPARE(f.position(), position);
  QVERIFY(!f.edition());
  QVERIFY(f.w->ligneDocument() > 0);
}

void TestCreation::suppressionRefusee() {
  Dossier d{{"r.txt", Theme("Recettes", {Recettes()[0]})}};
  const QByteArray avant = Lire(Chemin(d, "r.txt"));
  Fenetre f(d.path());
  reponses = {Reponse::Annuler};
  f.maj();
  f.cliquer("Btn_DocumentSupprimer");
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
  QCOMPARE(f.titres()->nombre(), 1);
  // The only document.
  f.cliquer("Btn_DocumentSupprimer");
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {}));
  QCOMPARE(f.titres()->nombre(), 0);
  QCOMPARE(f.boites(), QStringList(5));
  QCOMPARE(f.position(), QStringLiteral("0/0"));
  QVERIFY(!f.edition());
  QCOMPARE(f.w->ligneDocument(), 0);
  // Deleting a new document never saved touches no file.
  f.nouveauDocument("Brouillon");
  f.maj();
  f.cliquer("Btn_DocumentAnnuler");
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {}));
}

void TestCreation::copierCollerMemeTheme() {
  auto [d, avant, f] = AvecRecettes();
  f.choisirTitre(1); // Soupe
  f.cliquer("Btn_CopierInterne");
  QCOMPARE(f.w->pressePapier(), QStringLiteral("[ID]B0EC0002\r\n[TITRE]Soupe de potiron\r\n[TEXTE]Couper le potiron.|"
                                               "Cuire vingt minutes.\r\n[AUTEUR]Carnet\r\n[MOTS_CLES]soupe/automne"));
  f.maj();
  QVERIFY(f.bouton("Btn_CollerInterne")->isEnabled());
  f.cliquer("Btn_CollerInterne");
  const QString id = f.saisie(0);
  QVERIFY(QRegularExpression("^[0-9A-F]{8}$").match(id).hasMatch());
  QVERIFY(id != "B0EC0002");
  Doc copie = Recettes()[0];
  copie.id = id;
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant + Enregistrement(copie));
  QCOMPARE(f.titresAffiches(),
           (QStringList{"Gratin dauphinois", "Soupe de potiron", "Soupe de potiron", "Tarte aux pommes"}));
  QCOMPARE(f.titres()->texte(f.titres()->index()), QStringLiteral("Soupe de potiron").leftJustified(75) + id);
  QCOMPARE(f.w->ligneDocument(), LigneEnregistrement(4));
  QVERIFY(!f.edition());
  QCOMPARE(f.w->pressePapier(), QString());
  f.maj();
  QVERIFY(!f.bouton("Btn_CollerInterne")->isEnabled());
}

void TestCreation::copierCollerAutreTheme() {
  Dossier d{{"a.txt", Theme("Alpha", Recettes())}, {"b.txt", Theme("Beta", {{"Z1", "Lion", "", "", ""}})}};
  Fenetre f(d.path());
  f.choisirTitre(2); // Tarte
  f.taper(3, "Moi"); // unsaved changes are copied too
  f.cliquer("Btn_CopierInterne");
  f.cliquer("Btn_DocumentAnnuler");
  f.maj();
  f.cliquerItem(f.themes(), 1);
  f.maj();
  f.cliquer("Btn_CollerInterne");
  Doc tarte = Recettes()[2];
  tarte.auteur = "Moi";
  QCOMPARE(Lire(Chemin(d, "b.txt")), Theme("Beta", {{"Z1", "Lion", "", "", ""}, tarte}));
  QCOMPARE(f.saisie(0), QStringLiteral("B0EC0003"));
  QCOMPARE(f.titreChoisi(), QStringLiteral("Tarte aux pommes"));
  QCOMPARE(f.position(), QStringLiteral("2/2"));
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Alpha", Recettes()));
}

void TestCreation::copierBoitesVides() {
  Dossier d{{"v.txt", Theme("Vide", {})}};
  Fenetre f(d.path());
  f.cliquer("Btn_CopierInterne");
  QCOMPARE(f.w->pressePapier(), QStringLiteral("[ID]\r\n[TITRE]\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]"));
  f.maj();
  f.cliquer("Btn_CollerInterne");
  QCOMPARE(Lire(Chemin(d, "v.txt")), Theme("Vide", {{"", "", "", "", ""}}));
  QCOMPARE(f.titres()->nombre(), 1);
  // Pasted again: the theme holds a record without identifier, the copy gets one.
  f.cliquer("Btn_CopierInterne");
  f.maj();
  f.cliquer("Btn_CollerInterne");
  const QByteArray contenu = Lire(Chemin(d, "v.txt"));
  QVERIFY(QRegularExpression("\\[ID\\][0-9A-F]{8}\r\n\\[TITRE\\]\r\n").match(QString::fromLatin1(contenu)).hasMatch());
  QCOMPARE(f.titres()->nombre(), 2);
}

// ---------------------------------------------------------------------------------------------
// Faults mended
// ---------------------------------------------------------------------------------------------

void TestCreation::enregistrementApresChangementDuFichier() {
  auto [d, avant, f] = AvecRecettes();
  const std::vector<Doc> docs = Recettes();
  f.choisirTitre(2); // Tarte, line 15
  QCOMPARE(f.w->ligneDocument(), 15);
  // Another program puts a record in front of it: line 15 is now Gratin.
  const Doc intrus{"B0EC0009", "Intrus", "", "", ""};
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", {intrus, docs[0], docs[1], docs[2]})));
  f.taper(3, "Moi");
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  Doc tarte = docs[2];
  tarte.auteur = "Moi";
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {intrus, docs[0], docs[1], tarte}));
  QCOMPARE(f.saisie(3), QStringLiteral("Moi"));
  // And when the record is gone altogether, the save appends it and removes nothing.
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", {docs[0], docs[1]})));
  f.taper(3, "!");
  f.cliquer("Btn_DocumentEnregistrer");
  tarte.auteur = "Moi!";
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {docs[0], docs[1], tarte}));
}

void TestCreation::suppressionApresChangementDuFichier() {
  auto [d, avant, f] = AvecRecettes();
  const std::vector<Doc> docs = Recettes();
  f.choisirTitre(1); // Soupe, line 3
  QCOMPARE(f.w->ligneDocument(), 3);
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", {docs[1], docs[2], docs[0]})));
  f.maj();
  f.cliquer("Btn_DocumentSupprimer");
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {docs[1], docs[2]}));
  // A record no longer in the file: its entry goes, no other record is touched.
  f.choisirTitre(0); // Gratin
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", {docs[2]})));
  f.cliquer("Btn_DocumentSupprimer");
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {docs[2]}));
  QCOMPARE(f.titresAffiches(), QStringList{"Tarte aux pommes"});
  QCOMPARE(Textes().size(), 2);
}

void TestCreation::etiquettesDansLesValeurs() {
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

void TestCreation::echecsDEcriture() {
  auto [d, avant, f] = AvecRecettes();
  // Save.
  f.taper(1, " raté");
  f.maj();
  orv::essai::EchouerAuPas(2);
  f.cliquer("Btn_DocumentEnregistrer");
  orv::essai::EchouerAuPas(0);
  QCOMPARE(Textes().size(), 1);
  QCOMPARE(QuestionsPosees().back().titre, Caption);
  QVERIFY(Textes().back().contains("pas"));
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
  QCOMPARE(f.saisie(1), QStringLiteral("Gratin dauphinois raté"));
  QVERIFY(f.edition());
  f.maj();
  QVERIFY(f.boutonsEdition());
  // Tried again once the disk is back: saved.
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Textes().size(), 1);
  QVERIFY(Lire(Chemin(d, "r.txt")).contains(Cp("[TITRE]Gratin dauphinois raté\r\n")));
  const QByteArray apres = Lire(Chemin(d, "r.txt"));
  // Paste: the clipboard keeps the document.
  f.cliquer("Btn_CopierInterne");
  orv::essai::EchouerAuPas(1);
  f.maj();
  f.cliquer("Btn_CollerInterne");
  orv::essai::EchouerAuPas(0);
  QCOMPARE(Textes().size(), 2);
  QCOMPARE(Lire(Chemin(d, "r.txt")), apres);
  QVERIFY(!f.w->pressePapier().isEmpty());
  // Delete: the document stays.
  orv::essai::EchouerAuPas(1);
  f.maj();
  f.cliquer("Btn_DocumentSupprimer");
  orv::essai::EchouerAuPas(0);
  QCOMPARE(Textes().size(), 4); // the question, then the failure
  QCOMPARE(Lire(Chemin(d, "r.txt")), apres);
  QCOMPARE(f.titres()->nombre(), 3);
  QCOMPARE(f.saisie(1), QStringLiteral("Gratin dauphinois raté"));
  // Theme creation: no file, no entry.
  f.taper(f.zone("Saisie_Theme"), "Nouveau thème");
  f.maj();
  orv::essai::EchouerAuPas(2);
  f.cliquer("Btn_ThemeNouveau");
  orv::essai::EchouerAuPas(0);
  QCOMPARE(Textes().size(), 5);
  QCOMPARE(f.items(f.themes()).size(), 1);
  QCOMPARE(Fichiers(d.path()), (QStringList{"Temp.dat", "r.old", "r.txt"}));
}

void TestCreation::themeDisparu() {
  auto [d, avant, f] = AvecRecettes();
  QVERIFY(QFile::remove(Chemin(d, "r.txt")));
  f.taper(1, "!");
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Textes(), QStringList{QStringLiteral(
                         "Le fichier du thème est introuvable ou ne peut pas être lu. Le thème n'a pas été modifié.")});
  QVERIFY(!QFile::exists(Chemin(d, "r.txt")));
  QCOMPARE(f.saisie(1), QStringLiteral("Gratin dauphinois!"));
  QVERIFY(f.edition());
}

void TestCreation::occupeRefuseLesCommandes() {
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

void TestCreation::entreePendantLeCollage() {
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

void TestCreation::caracteresNonRepresentables() {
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

void TestCreation::fermetureEnEdition_data() {
  QTest::addColumn<Reponse>("reponse");
  QTest::addColumn<bool>("fermee");
  QTest::addColumn<QString>("titreStocke");
  QTest::newRow("enregistrer") << Reponse::Ok << true << "Gratin dauphinois revu";
  QTest::newRow("ne pas enregistrer") << Reponse::Abandonner << true << "Gratin dauphinois";
  QTest::newRow("revenir") << Reponse::Annuler << false << "Gratin dauphinois";
}

void TestCreation::fermetureEnEdition() {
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

void TestCreation::collerEnEdition() {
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

void TestCreation::saisieAuDelaDeLaLimite() {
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

void TestCreation::modeEditionAussitot() {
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

void TestCreation::sansThemeLeDocumentEstGarde() {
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

void TestCreation::titreVide() {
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
// Honest messages
// ---------------------------------------------------------------------------------------------

void TestCreation::themeDisparuALaSelection() {
  Dossier d{{"a.txt", Theme("Alpha", Recettes())}, {"b.txt", Theme("Beta", Recettes())}};
  Fenetre f(d.path());
  QVERIFY(QFile::remove(Chemin(d, "b.txt")));
  f.cliquerItem(f.themes(), 1);
  QCOMPARE(Textes(), QStringList{QStringLiteral("Le fichier de ce thème (« b.txt ») est introuvable : il a peut-être "
                                                "été supprimé ou déplacé par un autre programme.")});
  QCOMPARE(QuestionsPosees()[0].icone, Icone::Exclamation);
  QCOMPARE(f.titres()->nombre(), 0);
}

void TestCreation::defilementAuDelaDe32767() {
  QTemporaryDir d;
  std::vector<Doc> docs;
  for (int i = 1; i <= 40000; ++i) docs.push_back({QStringLiteral("%1").arg(i, 8, 16, QChar(u'0')).toUpper(),
                                                   QStringLiteral("Fiche %1").arg(i, 6, 10, QChar(u'0')), "", "", ""});
  QVERIFY(Ecrire(Chemin(d, "g.txt"), Theme("Grand", docs)));
  Fenetre f(d.path());
  QCOMPARE(f.defilement()->maximum(), 40000);
  // The user drags the thumb to the end.
  f.defilement()->setValue(40000);
  QCOMPARE(f.position(), QStringLiteral("40000/40000"));
  QCOMPARE(f.saisie(1), QStringLiteral("Fiche 040000"));
  f.defilement()->setValue(35000);
  QCOMPARE(f.position(), QStringLiteral("35000/40000"));
  QCOMPARE(f.titreChoisi(), QStringLiteral("Fiche 035000"));
  f.choisirTitre(39999);
  QCOMPARE(f.defilement()->value(), 40000);
}

// ---------------------------------------------------------------------------------------------
// French boxes
// ---------------------------------------------------------------------------------------------

void TestCreation::boitesEnFrancais() {
  Dossier d{{"r.txt", Theme("Recettes", Recettes())}};
  QVERIFY(InstallerTraductions());
  // Qt's own texts (the text boxes' menus, the standard dialogs) are French.
  QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("Cop&ier"));
  Fenetre f(d.path());
  f.maj();
  // The real boxes are shown: each one's buttons are read, then the box is cancelled.
  RetirerRepondeur();
  QList<QStringList> vus;
  QTimer guetteur;
  guetteur.setInterval(20);
  QObject::connect(&guetteur, &QTimer::timeout, [&] {
    auto* boite = QApplication::activeModalWidget();
    if (!boite || boite == f.w.get()) return;
    QStringList textes;
    QPushButton* annuler = nullptr;
    for (auto* b : boite->findChildren<QPushButton*>()) {
      textes.append(b->text());
      if (b->text() == QStringLiteral("Annuler")) annuler = b;
    }
    textes.sort();
    vus.append(textes);
    if (annuler)
      annuler->click();
    else
      boite->close();
  });
  guetteur.start();
  f.cliquer("Btn_ThemeSupprimer");
  f.cliquer("Btn_DocumentSupprimer");
  f.taper(1, "!");
  QVERIFY(!f.w->close());
  guetteur.stop();
  QCOMPARE(vus, (QList<QStringList>{{"Annuler", "OK"}, {"Annuler", "OK"}, {"Annuler", "Enregistrer", "Ne pas enregistrer"}}));
  QCOMPARE(Fichiers(d.path()), QStringList{"r.txt"});
  // The input box too.
  QString invite;
  QTimer::singleShot(0, [&] {
    auto* boite = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    QVERIFY(boite);
    QStringList textes;
    for (auto* b : boite->findChildren<QPushButton*>()) textes.append(b->text());
    textes.sort();
    vus.append(textes);
    boite->reject();
  });
  QCOMPARE(Saisir(f.w.get(), QStringLiteral("Combien ?"), QStringLiteral("Essai"), QStringLiteral("2")), QString());
  QCOMPARE(vus.back(), (QStringList{"Annuler", "OK"}));
}

// ---------------------------------------------------------------------------------------------
// Input during the opener's wait; the scroll bar's thumb
// ---------------------------------------------------------------------------------------------

void TestCreation::clicPendantLOuverture() {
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

void TestCreation::curseurDuDefilement() {
  QTemporaryDir d;
  std::vector<Doc> docs = Recettes();
  docs.push_back({"B0EC0004", "Velouté", "", "", ""});
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", docs)));
  Fenetre f(d.path());
  Defilement* barre = f.defilement();
  QCOMPARE(barre->pageStep(), 10);
  QCOMPARE(f.position(), QStringLiteral("1/4"));
  // With four documents the thumb is a quarter of the track: a click at two thirds of the bar is
  // a click beside the thumb, which moves by the large change (to the end).
  QTest::mouseClick(barre, Qt::LeftButton, {}, QPoint(barre->width() * 2 / 3, barre->height() / 2));
  QCOMPARE(f.position(), QStringLiteral("4/4"));
  QCOMPARE(f.titreChoisi(), QStringLiteral("Velouté"));
}

QTEST_MAIN(TestCreation)
#include "test_creation.moc"
