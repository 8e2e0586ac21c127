// The editing window through its real widgets, on small theme folders made for each test.
#include "Fenetre.h"

#include <QApplication>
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

class TestCreation : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { InstallerSablier(); }
  void init() { InstallerReponses(); }
  void cleanup() { RetirerReponses(); }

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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "notes.txt"), "Liste de courses\r\n"));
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
  // Without a theme, a new document, a save and a paste do nothing.
  f.taper(f.zone("Saisie_Titre"), "Un titre");
  f.maj();
  f.cliquer("Btn_DocumentNouveau");
  QCOMPARE(f.saisie(0), QString());
  f.cliquer("Btn_CopierInterne");
  f.maj();
  f.cliquer("Btn_CollerInterne");
  QCOMPARE(QuestionsPosees().size(), 0);
  QCOMPARE(Fichiers(d.path()), QStringList{"notes.txt"});
  // Theme creation is the way on.
  f.taper(f.zone("Saisie_Theme"), "Recettes de saison");
  f.maj();
  f.cliquer("Btn_ThemeNouveau");
  QCOMPARE(Lire(Chemin(d, "Recettes_de_saison.txt")), QByteArray("ORV2 Recettes de saison\r\n-----\r\n"));
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("Recettes_de_saison.txt"));
}

void TestCreation::ouvertureAvecThemes() {
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "zoo.txt"), Theme("Zoo", {{"Z1", "Lion", "", "", "fauve"}})));
  QVERIFY(Ecrire(Chemin(d, "recettes.txt"), Theme("Recettes", Recettes())));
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("Alpha", Recettes())));
  QVERIFY(Ecrire(Chemin(d, "b.txt"), Theme("Beta", {})));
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  Fenetre f(d.path());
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  Fenetre f(d.path());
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  Fenetre f(d.path());
  QTRY_VERIFY_WITH_TIMEOUT(!f.boutonsEdition(), 1500);
  f.taper(1, "x");
  QTRY_VERIFY_WITH_TIMEOUT(f.boutonsEdition() && !f.support(), 1500);
}

void TestCreation::texteTropLong() {
  QTemporaryDir d;
  const QString long70000 = QString(69990, u'a') + "|123456789";
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", {{"L1", "Long", long70000, "", ""}})));
  Fenetre f(d.path());
  QCOMPARE(f.saisie(2).size(), 70001);
  QVERIFY(!f.edition());
  f.maj();
  // The counter is written before the cut.
  QCOMPARE(f.etiquette("Etiq_NbCar")->text(), QStringLiteral(" 70001 / 65000 caractères"));
  QCOMPARE(f.saisie(2), QString(65000, u'a'));
  QVERIFY(f.edition());
  f.maj();
  QCOMPARE(f.etiquette("Etiq_NbCar")->text(), QStringLiteral(" 65000 / 65000 caractères"));
  // Saving keeps the cut text.
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {{"L1", "Long", QString(65000, u'a'), "", ""}}));
  // A cut never leaves half a line break.
  f.w->findChild<ZoneTexteMulti*>("Saisie_2")->definirTexte(QString(64999, u'b') + "\r\nc");
  f.maj();
  QCOMPARE(f.saisie(2), QString(64999, u'b'));
}

void TestCreation::fermeture() {
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  QVERIFY(Ecrire(Chemin(d, "etranger.OLD"), "x"));
  QVERIFY(Ecrire(Chemin(d, "garde.txt"), "rien"));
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
  // The close box does the same; unsaved changes are dropped without a question.
  Fenetre g(d.path());
  g.taper(1, " encore");
  g.maj();
  g.cliquer("Btn_DocumentEnregistrer");
  QVERIFY(QFile::exists(Chemin(d, "r.old")));
  g.taper(3, "perdu");
  g.maj();
  QVERIFY(!g.bouton("btn_Consultation")->isEnabled());
  const QByteArray avantFermeture = Lire(Chemin(d, "r.txt"));
  QVERIFY(g.w->close());
  QCOMPARE(QuestionsPosees().size(), 0);
  QCOMPARE(Lire(Chemin(d, "r.txt")), avantFermeture);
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  Fenetre f(d.path());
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("A | B", Recettes())));
  QVERIFY(Ecrire(Chemin(d, "z.txt"), Theme("Zoo", {{"Z1", "Lion", "", "", ""}})));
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "a|b.txt"), Theme("A", Recettes())));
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("Alpha", Recettes())));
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  const QByteArray avant = Lire(Chemin(d, "r.txt"));
  Fenetre f(d.path());
  const QStringList boites = f.boites();
  f.taper(f.zone("Saisie_Titre"), "Pâe");
  f.maj();
  f.cliquer("Btn_DocumentNouveau");
  QCOMPARE(Textes(), QStringList{"Le titre doit avoir plus de 3 caractères"});
  QCOMPARE(QuestionsPosees().back().icone, Icone::Information);
  QCOMPARE(f.boites(), boites);
  QCOMPARE(f.titres()->nombre(), 3);
  QCOMPARE(f.zone("Saisie_Titre")->texte(), QStringLiteral("Pâe"));
  QVERIFY(!f.edition());
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
}

void TestCreation::nouveauDocumentEnregistre() {
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  const QByteArray avant = Lire(Chemin(d, "r.txt"));
  Fenetre f(d.path());
  // Four characters, blanks included, are enough.
  f.taper(f.zone("Saisie_Titre"), " Pot");
  f.maj();
  f.cliquer("Btn_DocumentNouveau");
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", {})));
  Fenetre f(d.path());
  const QString titre = QString(70, u't') + "1234567890";
  f.taper(f.zone("Saisie_Titre"), titre);
  f.maj();
  f.cliquer("Btn_DocumentNouveau");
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  const QByteArray avant = Lire(Chemin(d, "r.txt"));
  Fenetre f(d.path());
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  const QByteArray avant = Lire(Chemin(d, "r.txt"));
  Fenetre f(d.path());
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  const QByteArray avant = Lire(Chemin(d, "r.txt"));
  Fenetre f(d.path());
  // In the middle of the list: the title before it is displayed.
  f.taper(f.zone("Saisie_Titre"), "Poulet rôti");
  f.maj();
  f.cliquer("Btn_DocumentNouveau");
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
  f.taper(f.zone("Saisie_Titre"), "Aïoli");
  f.maj();
  f.cliquer("Btn_DocumentNouveau");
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "v.txt"), Theme("Vide", {})));
  Fenetre f(d.path());
  f.taper(f.zone("Saisie_Titre"), "Premier");
  f.maj();
  f.cliquer("Btn_DocumentNouveau");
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  Fenetre f(d.path());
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", {Recettes()[0]})));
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
  f.taper(f.zone("Saisie_Titre"), "Brouillon");
  f.maj();
  f.cliquer("Btn_DocumentNouveau");
  f.maj();
  f.cliquer("Btn_DocumentAnnuler");
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {}));
}

void TestCreation::copierCollerMemeTheme() {
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  const QByteArray avant = Lire(Chemin(d, "r.txt"));
  Fenetre f(d.path());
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("Alpha", Recettes())));
  QVERIFY(Ecrire(Chemin(d, "b.txt"), Theme("Beta", {{"Z1", "Lion", "", "", ""}})));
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "v.txt"), Theme("Vide", {})));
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
  QTemporaryDir d;
  std::vector<Doc> docs = Recettes();
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", docs)));
  Fenetre f(d.path());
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
  QTemporaryDir d;
  std::vector<Doc> docs = Recettes();
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", docs)));
  Fenetre f(d.path());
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "v.txt"), Theme("Vide", {})));
  Fenetre f(d.path());
  f.taper(f.zone("Saisie_Titre"), "Le [TEXTE] et [AUTEUR]");
  f.maj();
  f.cliquer("Btn_DocumentNouveau");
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  const QByteArray avant = Lire(Chemin(d, "r.txt"));
  Fenetre f(d.path());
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  Fenetre f(d.path());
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
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "r.txt"), Theme("Recettes", Recettes())));
  Fenetre f(d.path());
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

QTEST_MAIN(TestCreation)
#include "test_creation.moc"
