// The editing window's documents through its real widgets: a new document, saving a changed one,
// cancelling, deleting, the internal clipboard's copy and paste; then the same commands when
// another program has changed or removed the theme's file meanwhile, or when the disk fails.
#include "tests/creation/Fenetre.h"

#include <QRegularExpression>
#include <QTest>
#include <vector>

using namespace essais;
using namespace orv::ui;

class TestCreationDocuments : public EssaiCreation {
  Q_OBJECT
private slots:
  // Documents.
  void nouveauDocumentRefuse();
  void nouveauDocumentEnregistre();
  void nouveauDocumentTitreLong();
  void enregistrementDocumentModifie();
  void titresApresEnregistrementCommeRelus();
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
  void echecsDEcriture();
  void changementFaitMalgreUnEchec_data();
  void changementFaitMalgreUnEchec();
  void themeDisparu();
};

// ---------------------------------------------------------------------------------------------
// Documents
// ---------------------------------------------------------------------------------------------

void TestCreationDocuments::nouveauDocumentRefuse() {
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

void TestCreationDocuments::nouveauDocumentEnregistre() {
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

void TestCreationDocuments::nouveauDocumentTitreLong() {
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

void TestCreationDocuments::enregistrementDocumentModifie() {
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

// A save changes one entry of the title list: the list is then what listing the file gives, in
// the same order, whichever title the document took.
void TestCreationDocuments::titresApresEnregistrementCommeRelus() {
  auto [d, avant, f] = AvecRecettes();
  const auto commeRelus = [&d = d, &f = f] {
    ModeleTrie relus;
    relus.ajouterTous(DeCp1252(orv::ListerTitres(orv::fs::path(d.path().toStdString()), "r.txt")));
    QCOMPARE(f.titres()->modele()->items(), relus.items());
    QCOMPARE(f.position(), QStringLiteral("%1/%2").arg(f.titres()->index() + 1).arg(relus.nombre()));
  };
  f.choisirTitre(1);
  f.taper(1, " épicée");
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  commeRelus();
  f.choisirTitre(2);
  for (int i = 0; i < 30; ++i) f.taper(1, "!");
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  commeRelus();
  f.maj();
  f.nouveauDocument(QStringLiteral("Aïoli"));
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  commeRelus();
  QCOMPARE(f.titreChoisi(), QStringLiteral("Aïoli"));
}

void TestCreationDocuments::annulationModification() {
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

void TestCreationDocuments::annulationNouveauDocument() {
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

void TestCreationDocuments::annulationNouveauDocumentThemeVide() {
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

void TestCreationDocuments::suppressionDocument_data() {
  QTest::addColumn<int>("choisi");      // index in the sorted list
  QTest::addColumn<QString>("affiche"); // title displayed afterwards
  QTest::addColumn<QString>("position");
  QTest::newRow("premier") << 0 << "Soupe de potiron" << "1/2";
  QTest::newRow("milieu") << 1 << "Gratin dauphinois" << "1/2";
  QTest::newRow("dernier") << 2 << "Soupe de potiron" << "2/2";
}

void TestCreationDocuments::suppressionDocument() {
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

void TestCreationDocuments::suppressionRefusee() {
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

void TestCreationDocuments::copierCollerMemeTheme() {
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

void TestCreationDocuments::copierCollerAutreTheme() {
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

void TestCreationDocuments::copierBoitesVides() {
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

void TestCreationDocuments::enregistrementApresChangementDuFichier() {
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

void TestCreationDocuments::suppressionApresChangementDuFichier() {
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

void TestCreationDocuments::echecsDEcriture() {
  auto [d, avant, f] = AvecRecettes();
  // Save.
  f.taper(1, " raté");
  f.maj();
  // Step 3, the new content's write (step 2, its backup, is not one that stops a save).
  orv::essai::EchouerAuPas(3);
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

// A failure that comes once the new content is in place (no backup could be made; another
// program's change could not stay and the former content was kept apart): the save and the
// deletion are done, the window goes on as after a success, and a box says what the user must know.
void TestCreationDocuments::changementFaitMalgreUnEchec_data() {
  QTest::addColumn<QStringList>("etapes");
  QTest::addColumn<QString>("message");
  QTest::newRow("sans sauvegarde") << QStringList{"sauvegarde"}
                                   << QStringLiteral("La modification est enregistrée, mais la copie de sauvegarde");
  QTest::newRow("ancien contenu mis de côté") << QStringList{"verification", "retour"}
                                              << QStringLiteral("sous le nom « r (ancien contenu).txt »");
}

void TestCreationDocuments::changementFaitMalgreUnEchec() {
  QFETCH(QStringList, etapes);
  QFETCH(QString, message);
  auto [d, avant, f] = AvecRecettes();
  const auto armer = [&] {
    for (const QString& e : etapes) orv::essai::EchouerALEtape(e.toStdString());
  };
  f.taper(1, " revu");
  f.maj();
  armer();
  f.cliquer("Btn_DocumentEnregistrer");
  orv::essai::EchouerAuPas(0);
  QCOMPARE(Textes().size(), 1);
  QVERIFY2(Textes().back().contains(message), qPrintable(Textes().back()));
  QVERIFY(Lire(Chemin(d, "r.txt")).contains(Cp("[TITRE]Gratin dauphinois revu\r\n")));
  QVERIFY(!f.edition());
  QCOMPARE(f.titreChoisi(), QStringLiteral("Gratin dauphinois revu"));
  // Deleted, and said so the same way.
  QFile::remove(Chemin(d, "r (ancien contenu).txt"));
  f.maj();
  armer();
  f.cliquer("Btn_DocumentSupprimer");
  orv::essai::EchouerAuPas(0);
  QCOMPARE(Textes().size(), 3); // the first box, the question, then this one
  QVERIFY2(Textes().back().contains(message), qPrintable(Textes().back()));
  QVERIFY(!Lire(Chemin(d, "r.txt")).contains(Cp("Gratin dauphinois revu")));
  QCOMPARE(f.titres()->nombre(), 2);
}

void TestCreationDocuments::themeDisparu() {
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
QTEST_MAIN(TestCreationDocuments)
#include "test_creation_documents.moc"
