// The editing window itself through its real widgets, on small theme folders made for each test:
// its controls and their places, what it shows on opening, browsing, the switch to editing mode,
// its timer, closing, the author's link, the modal opening, the scroll bar over many titles and the
// French of its boxes.  Its themes, its documents and what the user types have programs of their
// own beside this one.
#include "tests/creation/Fenetre.h"
#include "launcher/Documentation.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QInputDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace essais;
using namespace orv::ui;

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

  // Honest messages.
  void defilementAuDelaDe32767();

  // French boxes.
  void boitesEnFrancais();

  // The scroll bar's thumb.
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
    // The caption as shown: the "&" marks the access key's letter, which is underlined.
    QCOMPARE(p->text().remove(u'&'), b.texte);
    QCOMPARE(p->toolTip(), b.bulle);
    QVERIFY(!p->autoDefault());
    // The arrows need a font that draws them.
    const QString legende = p->text().remove(u'&');
    for (QChar ch : legende) QVERIFY2(QFontMetrics(p->font()).inFont(ch), b.nom);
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
    QCOMPARE(f.c<QLabel>(QStringLiteral("Etiq_%1").arg(e.i))->text().remove(u'&'), QString::fromUtf8(e.texte));
  QCOMPARE(f.etiquette("Etiq_NbCar")->text(), QStringLiteral("0 caractère"));
  // The frame's colour is behind its controls, not in their text.
  QVERIFY(f.etiquette("Etiq_6")->palette().color(QPalette::WindowText) != QColor(207, 207, 255));
  QCOMPARE(f.etiquette("Etiq_LienSite")->toolTip(), QStringLiteral("Ouvre la documentation d'ORV2"));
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
  QCOMPARE(l->text(), QStringLiteral("Documentation"));
  QTest::mouseClick(l, Qt::LeftButton);
  // The program's documentation, which exists (for this build, the README of its source tree).
  QCOMPARE(f.adresses, QStringList{orv::CheminDocumentation(QCoreApplication::applicationDirPath())});
  QVERIFY(QFileInfo(f.adresses.front()).isFile());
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
// Honest messages
// ---------------------------------------------------------------------------------------------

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
  QCOMPARE(Saisir(f.w.get(), QStringLiteral("Combien ?"), QStringLiteral("Essai"), QStringLiteral("2")),
           std::optional<QString>());
  QCOMPARE(vus.back(), (QStringList{"Annuler", "OK"}));
}

// ---------------------------------------------------------------------------------------------
// The scroll bar's thumb
// ---------------------------------------------------------------------------------------------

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
