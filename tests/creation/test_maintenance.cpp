// The editing window's keyword vocabulary, theme sort and stress test, through its real widgets.
#include "tests/creation/Fenetre.h"

#include <QDate>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <set>

using namespace essais;
using namespace orv::ui;

namespace {

// Keywords spread over three documents (file order): chat/chien/oiseau, Chat/loup, (none).
std::vector<Doc> Animaux() {
  return {
      {"A1", "Un chat", "texte un", "", "chat/chien/oiseau"},
      {"A2", "Deux loups", "texte deux", "", "Chat/loup"},
      {"A3", "Trois riens", "texte trois", "", ""},
  };
}

// The lines of a file, without their CR LF.
QList<QByteArray> Lignes(const QByteArray& contenu) {
  QList<QByteArray> l = contenu.split('\n');
  if (!l.isEmpty() && l.back().isEmpty()) l.pop_back();
  for (QByteArray& x : l)
    if (x.endsWith('\r')) x.chop(1);
  return l;
}

// The one file of the folder that is not in `avant`.
QString NouveauFichier(const QString& dossier, const QStringList& avant) {
  QString r;
  for (const QString& n : Fichiers(dossier))
    if (!avant.contains(n)) r = n;
  return r;
}

} // namespace

class TestMaintenance : public EssaiCreation {
  Q_OBJECT
private slots:
  // Keyword vocabulary.
  void vocabulaireAjout();
  void vocabulaireModification();
  void vocabulaireModificationSansPropagation();
  void vocabulaireModificationVersMotExistant();
  void vocabulaireSuppression_data();
  void vocabulaireSuppression();
  void motCleSurLeDocument_data();
  void motCleSurLeDocument();
  void motCleAvecBarre();
  void propagationPendantUneEdition();
  void propagationQuiEchoue();

  // Sort.
  void tri();
  void triPuisEnregistrement();
  void triThemeVide();
  void triRefuseOuAnnule();
  void triIdentifiantsEnDouble();
  void triOccupe();
  void echecsDuTriEtDuStressTest_data();
  void echecsDuTriEtDuStressTest();

  // Stress test.
  void stressTest();
  void stressTestReponses_data();
  void stressTestReponses();
  void stressTestRefus_data();
  void stressTestRefus();
  void stressTestInterrompu();

  // Picture of the window.
  void capture();
};

// ---------------------------------------------------------------------------------------------
// Keyword vocabulary
// ---------------------------------------------------------------------------------------------

void TestMaintenance::vocabulaireAjout() {
  Dossier d{{"a.txt", Theme("Animaux", Animaux())}};
  Fenetre f(d.path());
  QCOMPARE(f.items(f.motsCles()), (QStringList{"chat", "chien", "loup", "oiseau"}));
  // The entry's change event enables the button at once; emptied, it disables it.
  QVERIFY(!f.bouton("Btn_ListeMotsClesAjouter")->isEnabled());
  f.taper(f.zone("Saisie_MotCle"), " ");
  QVERIFY(f.bouton("Btn_ListeMotsClesAjouter")->isEnabled());
  f.effacer(f.zone("Saisie_MotCle"));
  QVERIFY(!f.bouton("Btn_ListeMotsClesAjouter")->isEnabled());
  // A keyword that the list holds in another letter case is not added: the item is selected.
  f.taper(f.zone("Saisie_MotCle"), "CHAT");
  f.cliquer("Btn_ListeMotsClesAjouter");
  QCOMPARE(f.items(f.motsCles()), (QStringList{"chat", "chien", "loup", "oiseau"}));
  QCOMPARE(f.motsCles()->index(), 0);
  QCOMPARE(f.zone("Saisie_MotCle")->texte(), QString());
  QVERIFY(!f.bouton("Btn_ListeMotsClesAjouter")->isEnabled());
  // A new one is added at its place and selected.
  f.taper(f.zone("Saisie_MotCle"), "écureuil");
  f.cliquer("Btn_ListeMotsClesAjouter");
  QCOMPARE(f.items(f.motsCles()), (QStringList{"chat", "chien", "écureuil", "loup", "oiseau"}));
  QCOMPARE(f.motsCles()->index(), 2);
  // The refresh enables the three buttons that need a selected keyword.
  QVERIFY(!f.bouton("Btn_ListeMotsClesModifier")->isEnabled());
  f.maj();
  for (const char* b : {"Btn_MotCleAjouter", "Btn_ListeMotsClesSupprimer", "Btn_ListeMotsClesModifier"})
    QVERIFY2(f.bouton(b)->isEnabled(), b);
  QCOMPARE(QuestionsPosees().size(), 0);
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Animaux", Animaux()));
  // Not stored: gone at the next load of the theme.
  f.w->ChoisirTheme();
  QCOMPARE(f.items(f.motsCles()), (QStringList{"chat", "chien", "loup", "oiseau"}));
}

void TestMaintenance::vocabulaireModification() {
  Dossier d{{"a.txt", Theme("Animaux", Animaux())}};
  Fenetre f(d.path());
  f.choisirTitre(2); // Un chat
  f.modifierMotCle(1); // chien
  QCOMPARE(f.zone("Saisie_MotCle")->texte(), QStringLiteral("chien"));
  QCOMPARE(f.w->motCleEnCours(), QStringLiteral("chien"));
  QCOMPARE(f.items(f.motsCles()), (QStringList{"chat", "loup", "oiseau"}));
  QCOMPARE(f.motsCles()->index(), -1);
  QVERIFY(f.bouton("Btn_ListeMotsClesAjouter")->isEnabled());
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Animaux", Animaux()));
  // The new text goes back into the list and, on OK, into every document.
  f.saisirMotCle("renard");
  f.cliquer("Btn_ListeMotsClesAjouter");
  QCOMPARE(Textes(), QStringList{"On modifie également toutes les occurrences de ce mot clé dans les mots clés des textes ?"});
  QCOMPARE(QuestionsPosees().back().icone, Icone::Question);
  QCOMPARE(QuestionsPosees().back().boutons, Boutons::OkAnnuler);
  QCOMPARE(QuestionsPosees().back().titre, Caption);
  std::vector<Doc> docs = Animaux();
  docs[0].mots = "chat/renard/oiseau";
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Animaux", docs));
  QCOMPARE(Lire(Chemin(d, "a.old")), Theme("Animaux", Animaux()));
  QCOMPARE(f.items(f.motsCles()), (QStringList{"chat", "loup", "oiseau", "renard"}));
  QCOMPARE(f.motsCles()->index(), 3);
  QCOMPARE(f.w->motCleEnCours(), QString());
  QCOMPARE(f.zone("Saisie_MotCle")->texte(), QString());
  // The window is left as it was: the displayed document still shows the old keyword.
  QCOMPARE(f.saisie(4), QStringLiteral("chat/chien/oiseau"));
  QVERIFY(!f.edition());
  f.choisirTitre(1);
  f.choisirTitre(2);
  QCOMPARE(f.saisie(4), QStringLiteral("chat/renard/oiseau"));
  // Modified and added back unchanged: the question is asked and the documents rewritten alike.
  OublierQuestions();
  f.modifierMotCle(0); // chat
  f.cliquer("Btn_ListeMotsClesAjouter");
  QCOMPARE(Textes().size(), 1);
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Animaux", docs));
  QCOMPARE(Lire(Chemin(d, "a.old")), Theme("Animaux", docs));
}

void TestMaintenance::vocabulaireModificationSansPropagation() {
  Dossier d{{"a.txt", Theme("Animaux", Animaux())}};
  Fenetre f(d.path());
  f.modifierMotCle(3); // oiseau
  f.saisirMotCle("merle");
  reponses = {Reponse::Annuler};
  f.cliquer("Btn_ListeMotsClesAjouter");
  QCOMPARE(Textes().size(), 1);
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Animaux", Animaux()));
  QCOMPARE(f.w->motCleEnCours(), QString());
  QCOMPARE(f.items(f.motsCles()), (QStringList{"chat", "chien", "loup", "merle"}));
  // The next load shows the old keyword again, not the new one.
  f.w->ChoisirTheme();
  QCOMPARE(f.items(f.motsCles()), (QStringList{"chat", "chien", "loup", "oiseau"}));
  // A pending modification is dropped by loading a theme.
  f.modifierMotCle(1);
  QCOMPARE(f.w->motCleEnCours(), QStringLiteral("chien"));
  f.w->ChoisirTheme();
  QCOMPARE(f.w->motCleEnCours(), QString());
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Animaux", Animaux()));
}

void TestMaintenance::vocabulaireModificationVersMotExistant() {
  Dossier d{{"a.txt", Theme("Animaux", Animaux())}};
  Fenetre f(d.path());
  f.modifierMotCle(3); // oiseau
  f.saisirMotCle("Chat");
  f.cliquer("Btn_ListeMotsClesAjouter");
  // Not added (chat is there) but the documents receive the text as typed.
  QCOMPARE(f.items(f.motsCles()), (QStringList{"chat", "chien", "loup"}));
  QCOMPARE(f.motsCles()->index(), 0);
  std::vector<Doc> docs = Animaux();
  docs[0].mots = "chat/chien/Chat";
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Animaux", docs));
}

void TestMaintenance::vocabulaireSuppression_data() {
  QTest::addColumn<QStringList>("motsAvant"); // keywords of the three documents, in file order
  QTest::addColumn<QStringList>("vocabulaire");
  QTest::addColumn<int>("choisi");
  QTest::addColumn<QList<Reponse>>("reponsesDonnees");
  QTest::addColumn<QStringList>("questions");
  QTest::addColumn<QStringList>("restants");  // the list once the keyword is deleted
  QTest::addColumn<QStringList>("motsApres"); // the documents' keywords in the file afterwards
  QTest::addColumn<QStringList>("recharges"); // the list at the next load of the theme
  const QStringList animaux{"chat/chien/oiseau", "Chat/loup", "chien"};
  const QStringList tous{"chat", "chien", "loup", "oiseau"};
  const QString liste = QStringLiteral("On supprime «chien» de la liste des mots clés ?");
  const QString partout =
      QStringLiteral("On supprime également toutes les occurrences de ce mot clé dans les mots clés des textes ?");
  QTest::newRow("annulee a la premiere question")
      << animaux << tous << 1 << QList<Reponse>{Reponse::Annuler} << QStringList{liste} << tous << animaux << tous;
  // Out of the list, not out of the documents: it comes back at the next load, since documents
  // have it.
  QTest::newRow("retiree de la liste seulement")
      << animaux << tous << 1 << QList<Reponse>{Reponse::Ok, Reponse::Annuler} << QStringList{liste, partout}
      << QStringList{"chat", "loup", "oiseau"} << animaux << tous;
  QTest::newRow("retiree partout") << animaux << tous << 1 << QList<Reponse>{Reponse::Ok, Reponse::Ok}
                                   << QStringList{liste, partout} << QStringList{"chat", "loup", "oiseau"}
                                   << QStringList{"chat/oiseau", "Chat/loup", ""}
                                   << QStringList{"chat", "loup", "oiseau"};
  // Out of the list; in the documents there is nothing to remove, and the user is told so.
  const QStringList avecVide{"chat/chien/oiseau", "Chat//loup", ""};
  QTest::newRow("mot vide") << avecVide << (QStringList{""} + tous) << 0 << QList<Reponse>{Reponse::Ok, Reponse::Ok}
                            << QStringList{"On supprime «» de la liste des mots clés ?", partout,
                                           "Le mot clé est vide : aucun document n'est à modifier."}
                            << tous << avecVide << (QStringList{""} + tous);
}

void TestMaintenance::vocabulaireSuppression() {
  QFETCH(QStringList, motsAvant);
  QFETCH(QStringList, vocabulaire);
  QFETCH(int, choisi);
  QFETCH(QList<Reponse>, reponsesDonnees);
  QFETCH(QStringList, questions);
  QFETCH(QStringList, restants);
  QFETCH(QStringList, motsApres);
  QFETCH(QStringList, recharges);
  const auto avecMots = [](const QStringList& mots) {
    std::vector<Doc> docs = Animaux();
    for (std::size_t i = 0; i < docs.size(); ++i) docs[i].mots = mots[qsizetype(i)];
    return Theme("Animaux", docs);
  };
  Dossier d{{"a.txt", avecMots(motsAvant)}};
  Fenetre f(d.path());
  QCOMPARE(f.items(f.motsCles()), vocabulaire);
  const QString mot = vocabulaire[choisi];
  f.cliquerItem(f.motsCles(), choisi);
  f.maj();
  reponses.assign(reponsesDonnees.begin(), reponsesDonnees.end());
  f.cliquer("Btn_ListeMotsClesSupprimer");
  QCOMPARE(Textes(), questions);
  QCOMPARE(f.items(f.motsCles()), restants);
  // Once the keyword has left the list, there is nothing left to delete.
  QCOMPARE(f.bouton("Btn_ListeMotsClesSupprimer")->isEnabled(), restants.contains(mot));
  QCOMPARE(f.w->motCleEnCours(), QString());
  QCOMPARE(Lire(Chemin(d, "a.txt")), avecMots(motsApres));
  // Nothing to change in the documents: nothing written, not even a backup.
  if (motsApres == motsAvant) QCOMPARE(Fichiers(d.path()), QStringList{"a.txt"});
  f.w->ChoisirTheme();
  QCOMPARE(f.items(f.motsCles()), recharges);
}

void TestMaintenance::motCleSurLeDocument_data() {
  QTest::addColumn<QString>("avant");
  QTest::addColumn<QString>("mot");
  QTest::addColumn<QString>("apres");
  QTest::newRow("ajout") << "chateau/chien" << "chat" << "chateau/chien/chat";
  QTest::newRow("deja la") << "chien/chat" << "chat" << "chien/chat";
  QTest::newRow("autre casse") << "chien/chat" << "Chat" << "chien/chat/Chat";
  QTest::newRow("vide") << "" << "chat" << "chat";
}

void TestMaintenance::motCleSurLeDocument() {
  QFETCH(QString, avant);
  QFETCH(QString, mot);
  QFETCH(QString, apres);
  QTemporaryDir d;
  // The vocabulary takes the keyword in the letter case of the first document.
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("Mots", {{"M1", "Aaa", "", "", mot}, {"M2", "Bbb", "", "", avant}})));
  Fenetre f(d.path());
  f.choisirTitre(1);
  QCOMPARE(f.saisie(4), avant);
  f.cliquerItem(f.motsCles(), f.motsCles()->chercherExact(mot));
  f.maj();
  f.cliquer("Btn_MotCleAjouter");
  QCOMPARE(f.saisie(4), apres);
  QCOMPARE(f.edition(), apres != avant);
  QCOMPARE(f.motsCles()->index(), -1);
  if (f.edition()) {
    f.maj();
    f.cliquer("Btn_DocumentEnregistrer");
    QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Mots", {{"M1", "Aaa", "", "", mot}, {"M2", "Bbb", "", "", apres}}));
  }
}

void TestMaintenance::motCleAvecBarre() {
  Dossier d{{"a.txt", Theme("Mots", {{"M1", "Aaa", "", "", ""}})}};
  Fenetre f(d.path());
  f.taper(f.zone("Saisie_MotCle"), "a/b");
  f.cliquer("Btn_ListeMotsClesAjouter");
  QCOMPARE(f.items(f.motsCles()), QStringList{"a/b"});
  f.maj();
  f.cliquer("Btn_MotCleAjouter");
  QCOMPARE(f.saisie(4), QStringLiteral("a/b"));
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Mots", {{"M1", "Aaa", "", "", "a/b"}}));
  f.w->ChoisirTheme();
  QCOMPARE(f.items(f.motsCles()), (QStringList{"a", "b"}));
}

void TestMaintenance::propagationPendantUneEdition() {
  Dossier d{{"a.txt", Theme("Animaux", Animaux())}};
  Fenetre f(d.path());
  f.choisirTitre(2); // Un chat, which has chien
  f.taper(1, " noir");
  f.maj();
  QVERIFY(f.boutonsEdition());
  // The vocabulary stays usable while editing.
  f.cliquerItem(f.motsCles(), 1); // chien
  f.maj();
  f.cliquer("Btn_ListeMotsClesSupprimer");
  std::vector<Doc> docs = Animaux();
  docs[0].mots = "chat/oiseau";
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Animaux", docs));
  QVERIFY(f.edition());
  QCOMPARE(f.saisie(4), QStringLiteral("chat/chien/oiseau"));
  // The save replaces the right record with what the boxes show.
  f.cliquer("Btn_DocumentEnregistrer");
  Doc chat = Animaux()[0];
  chat.titre = "Un chat noir";
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Animaux", {docs[1], docs[2], chat}));
}

void TestMaintenance::propagationQuiEchoue() {
  Dossier d{{"a.txt", Theme("Animaux", Animaux())}};
  Fenetre f(d.path());
  f.cliquerItem(f.motsCles(), 1);
  f.maj();
  orv::essai::EchouerAuPas(2);
  f.cliquer("Btn_ListeMotsClesSupprimer");
  orv::essai::EchouerAuPas(0);
  QCOMPARE(Textes().size(), 3);
  QCOMPARE(QuestionsPosees().back().icone, Icone::Exclamation);
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Animaux", Animaux()));
  QCOMPARE(f.w->motCleEnCours(), QString());
}

// ---------------------------------------------------------------------------------------------
// Sort
// ---------------------------------------------------------------------------------------------

void TestMaintenance::tri() {
  QTemporaryDir d;
  const Doc b{"B2", "banane", "", "", ""};
  const Doc a2{"A2", "Abricot", "", "", ""};
  const Doc a1{"A1", "abricot", "deux|lignes", "", "fruit"};
  const Doc e{"E1", "Églantine", "", "", ""};
  const Doc c{"C1", "cerise", "", "", ""};
  // A record with an empty line before its separator is not a whole record: it follows the sorted
  // ones unchanged.  The header is rebuilt.
  const QByteArray avecLigneVide = "[ID]M1\r\n[TITRE]Myrtille\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]\r\n\r\n-----\r\n";
  const QByteArray contenu = Cp("orv2   Fruits d'été  ") + "\r\n-----\r\n" + Enregistrement(b) + Enregistrement(a2) +
                             avecLigneVide + Enregistrement(e) + Enregistrement(a1) + Enregistrement(c);
  QVERIFY(Ecrire(Chemin(d, "f.txt"), contenu));
  Fenetre f(d.path());
  f.choisirTitre(3); // cerise
  const QStringList boites = f.boites();
  f.maj();
  f.cliquer("Btn_Trier");
  QCOMPARE(Textes(), (QStringList{"Le tri est facultatif et peut prendre un peu de temps, soyez patient !", "Terminé"}));
  QCOMPARE(QuestionsPosees()[0].icone, Icone::Information);
  QCOMPARE(QuestionsPosees()[0].boutons, Boutons::OkAnnuler);
  QCOMPARE(QuestionsPosees()[1].boutons, Boutons::Ok);
  // Titles equal but for letter case keep the order of their identifiers.
  QCOMPARE(Lire(Chemin(d, "f.txt")), Cp("ORV2 Fruits d'été") + "\r\n-----\r\n" + Enregistrement(a1) +
                                         Enregistrement(a2) + Enregistrement(b) + Enregistrement(c) +
                                         Enregistrement(e) + avecLigneVide);
  QCOMPARE(Lire(Chemin(d, "f.old")), contenu);
  // The window is left as it was.
  QCOMPARE(f.boites(), boites);
  QCOMPARE(f.position(), QStringLiteral("4/6"));
  QCOMPARE(f.w->ligneDocument(), LigneEnregistrement(4));
  QVERIFY(!f.edition());
}

void TestMaintenance::triPuisEnregistrement() {
  auto [d, avant, f] = AvecRecettes();
  const std::vector<Doc> docs = Recettes(); // file order: Soupe, Gratin, Tarte
  f.choisirTitre(1); // Soupe, line 3 before the sort, line 9 after it
  f.maj();
  f.cliquer("Btn_Trier");
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {docs[1], docs[0], docs[2]}));
  QCOMPARE(f.w->ligneDocument(), 9);
  f.taper(3, " bis");
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  Doc soupe = docs[0];
  soupe.auteur += " bis";
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {docs[1], docs[2], soupe}));
  // Deleting after a sort removes the displayed record too.
  f.choisirTitre(2); // Tarte
  f.maj();
  f.cliquer("Btn_Trier");
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {docs[1], soupe, docs[2]}));
  f.cliquer("Btn_DocumentSupprimer");
  QCOMPARE(Lire(Chemin(d, "r.txt")), Theme("Recettes", {docs[1], soupe}));
}

void TestMaintenance::triThemeVide() {
  Dossier d{{"v.txt", "ORV2 Vide  \r\n-----\r\n"}};
  Fenetre f(d.path());
  f.maj();
  f.cliquer("Btn_Trier");
  QCOMPARE(Lire(Chemin(d, "v.txt")), QByteArray("ORV2 Vide\r\n-----\r\n"));
}

void TestMaintenance::triRefuseOuAnnule() {
  auto [d, avant, f] = AvecRecettes();
  f.maj();
  // Cancel: nothing at all.
  reponses = {Reponse::Annuler};
  f.cliquer("Btn_Trier");
  QCOMPARE(Textes().size(), 1);
  QCOMPARE(Fichiers(d.path()), QStringList{"r.txt"});
  // The theme file is gone: a message, no question.
  OublierQuestions();
  QVERIFY(QFile::rename(Chemin(d, "r.txt"), Chemin(d, "r.bak")));
  f.cliquer("Btn_Trier");
  QCOMPARE(Textes(), QStringList{"Le fichier du thème est introuvable ou ne peut pas être lu. Le thème n'a pas été modifié."});
  QVERIFY(QFile::rename(Chemin(d, "r.bak"), Chemin(d, "r.txt")));
  // No theme selected (after a stress test): a message, no question.
  OublierQuestions();
  saisies = {QString("0"), QString("0")};
  f.cliquer("Btn_StressTest");
  QCOMPARE(f.themes()->index(), -1);
  OublierQuestions();
  f.cliquer("Btn_Trier");
  QCOMPARE(Textes(), QStringList{"Choisissez d'abord dans la liste le thème à trier."});
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
  QVERIFY(!QFile::exists(Chemin(d, "Temp.dat")));
}

void TestMaintenance::triOccupe() {
  Dossier d{{"r.txt", Theme("Recettes", Recettes())}};
  Fenetre f(d.path());
  f.w->definirDelaiProgression(0);
  f.maj();
  // A theme title typed: only the refresh enables its button.
  f.taper(f.zone("Saisie_Theme"), "Nouveau thème");
  // Events run only in the progress box: the file work lets none run here.
  orv::DefinirCrochetsAttente({});
  bool vu = false, fermee = true, rafraichie = true;
  QTimer guetteur;
  guetteur.setInterval(0);
  QObject::connect(&guetteur, &QTimer::timeout, [&] {
    if (vu || !f.w->findChild<QProgressDialog*>("Progression")) return;
    vu = true;
    // While the sort runs, the refresh timer's ticks come, and the user closes, clicks and types.
    QTest::qWait(600);
    rafraichie = f.bouton("Btn_ThemeNouveau")->isEnabled();
    fermee = f.w->close();
    QTest::mouseClick(f.bouton("Btn_CopierInterne"), Qt::LeftButton);
    f.taper(3, "zz");
  });
  guetteur.start();
  f.cliquer("Btn_Trier");
  guetteur.stop();
  QVERIFY(vu);
  QVERIFY(!fermee);
  QVERIFY(!rafraichie);
  QVERIFY(f.w->isVisible());
  QCOMPARE(f.w->pressePapier(), QString());
  QCOMPARE(f.saisie(3), QStringLiteral("Mamie"));
  QVERIFY(!f.edition());
  QCOMPARE(Textes().back(), QStringLiteral("Terminé"));
  // Once the sort is over, the refresh and the commands work again.
  QTRY_VERIFY_WITH_TIMEOUT(f.bouton("Btn_ThemeNouveau")->isEnabled(), 1500);
  f.cliquer("Btn_CopierInterne");
  QVERIFY(!f.w->pressePapier().isEmpty());
}

void TestMaintenance::triIdentifiantsEnDouble() {
  QTemporaryDir d;
  // Two records share D1: each is written once, none is lost.
  const Doc z{"D1", "Zeta", "premier", "", ""};
  const Doc a{"D1", "Alpha", "second", "", ""};
  const Doc m{"M1", "Mu", "", "", ""};
  QVERIFY(Ecrire(Chemin(d, "t.txt"), Theme("Doubles", {z, m, a})));
  Fenetre f(d.path());
  QCOMPARE(f.titresAffiches(), (QStringList{"Alpha", "Mu", "Zeta"}));
  f.maj();
  f.cliquer("Btn_Trier");
  const QByteArray trie = Lire(Chemin(d, "t.txt"));
  QCOMPARE(trie.size(), Theme("Doubles", {z, m, a}).size());
  for (const Doc& x : {z, m, a}) QVERIFY(trie.contains(Enregistrement(x)));
  QCOMPARE(trie.count("[ID]D1\r\n"), 2);
}

void TestMaintenance::echecsDuTriEtDuStressTest_data() {
  QTest::addColumn<QString>("bouton");
  QTest::addColumn<QStringList>("reponsesSaisies");
  QTest::addColumn<int>("questions"); // what was asked, the failure's message included
  QTest::addColumn<QString>("termine"); // the message of success, which must not come
  QTest::newRow("tri") << "Btn_Trier" << QStringList() << 2 << "Terminé";
  QTest::newRow("stress test") << "Btn_StressTest" << QStringList{"5", "10"} << 4
                               << "Terminé - vous pouvez accéder au fichier";
}

// A message instead of the one of success; the theme, the files of the folder, the theme list and
// the displayed document as they were.
void TestMaintenance::echecsDuTriEtDuStressTest() {
  QFETCH(QString, bouton);
  QFETCH(QStringList, reponsesSaisies);
  QFETCH(int, questions);
  QFETCH(QString, termine);
  auto [d, avant, f] = AvecRecettes();
  f.maj();
  saisies.assign(reponsesSaisies.begin(), reponsesSaisies.end());
  orv::essai::EchouerAuPas(2);
  f.cliquer(qPrintable(bouton));
  orv::essai::EchouerAuPas(0);
  QCOMPARE(Textes().size(), questions);
  QVERIFY(Textes().back() != termine);
  QCOMPARE(QuestionsPosees().back().icone, Icone::Exclamation);
  QCOMPARE(Lire(Chemin(d, "r.txt")), avant);
  QStringList restes = Fichiers(d.path());
  restes.removeAll("Temp.dat");
  QCOMPARE(restes, QStringList{"r.txt"});
  QCOMPARE(f.themes()->index(), 0);
  QCOMPARE(f.w->ligneDocument(), LigneEnregistrement(2));
}

// ---------------------------------------------------------------------------------------------
// Stress test
// ---------------------------------------------------------------------------------------------

void TestMaintenance::stressTest() {
  auto [d, avant, f] = AvecRecettes();
  f.choisirTitre(1);
  const QStringList boites = f.boites();
  saisies = {QString("3"), QString("10")};
  f.maj();
  f.cliquer("Btn_StressTest");
  const QList<Question>& q = QuestionsPosees();
  QCOMPARE(q.size(), 4);
  QCOMPARE(q[0].texte, QStringLiteral("Un fichier de test va être créé pour vérifier la stabilité du logiciel et la "
                                      "rapidité de l'ordinateur.\nVoulez-vous continuer ?"));
  QCOMPARE(q[0].icone, Icone::Information);
  QCOMPARE(q[0].boutons, Boutons::OkAnnuler);
  QVERIFY(q[1].saisie);
  QCOMPARE(q[1].texte, QStringLiteral("Combien va-t-on créer de fiches (maxi 30000) ?"));
  QCOMPARE(q[1].titre, QStringLiteral("ORV Stress Test"));
  QCOMPARE(q[1].proposition, QStringLiteral("2000"));
  QCOMPARE(q[2].texte, QStringLiteral("Combien de caractères par fiche (maxi 65535) ?"));
  QCOMPARE(q[2].titre, QStringLiteral("ORV Stress Test"));
  QCOMPARE(q[2].proposition, QStringLiteral("5000"));
  QCOMPARE(q[3].texte, QStringLiteral("Terminé - vous pouvez accéder au fichier"));
  QCOMPARE(q[3].titre, Caption);

  const QString nom = NouveauFichier(d.path(), {"r.txt"});
  QVERIFY(QRegularExpression("^[0-9A-F]{8}\\.txt$").match(nom).hasMatch());
  const QList<QByteArray> l = Lignes(Lire(Chemin(d, nom)));
  QCOMPARE(l.size(), 2 + 3 * 6);
  QVERIFY(QRegularExpression("^ORV2 Stress Test du \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$")
              .match(QString::fromLatin1(l[0]))
              .hasMatch());
  QVERIFY(l[0].contains(QDate::currentDate().toString("dd/MM/yyyy").toLatin1()));
  QCOMPARE(l[1], QByteArray("-----"));
  std::set<QByteArray> ids;
  for (int i = 0; i < 3; ++i) {
    const int b = 2 + 6 * i;
    QVERIFY(QRegularExpression("^\\[ID\\][0-9A-F]{8}$").match(QString::fromLatin1(l[b])).hasMatch());
    ids.insert(l[b]);
    QCOMPARE(l[b + 1], QByteArray("[TITRE]Document n\xB0") + QByteArray::number(i + 1).rightJustified(6, '0'));
    // Words of a..z each followed by one blank, until the line is at least 10 characters long.
    const QByteArray texte = l[b + 2];
    QVERIFY(QRegularExpression("^\\[TEXTE\\]([a-z]* )+$").match(QString::fromLatin1(texte)).hasMatch());
    QVERIFY(texte.size() >= 10);
    const QByteArray sansDernierMot = texte.left(texte.lastIndexOf(' ', texte.size() - 2) + 1);
    QVERIFY(sansDernierMot.size() < 10);
    QCOMPARE(l[b + 3], QByteArray("[AUTEUR]module Stress Test"));
    QCOMPARE(l[b + 4], QByteArray("[MOTS_CLES]"));
    QCOMPARE(l[b + 5], QByteArray("-----"));
  }
  QCOMPARE(ids.size(), std::size_t(3));
  // The theme list is filled again, without a selection; the current theme stays.
  QCOMPARE(f.themes()->nombre(), 2);
  QCOMPARE(f.themes()->index(), -1);
  QVERIFY(f.items(f.themes()).contains(QStringLiteral("Stress Test du ") + QString::fromLatin1(l[0].mid(20)) +
                                       QString(75 - 15 - 16, u' ') + "|" + nom));
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("r.txt"));
  QCOMPARE(f.titres()->nombre(), 3);
  QCOMPARE(f.boites(), boites);
  f.maj();
  QVERIFY(!f.bouton("Btn_ThemeSupprimer")->isEnabled());
  // Cancel at the first question: no box more, no file.
  OublierQuestions();
  reponses = {Reponse::Annuler};
  f.cliquer("Btn_StressTest");
  QCOMPARE(Textes().size(), 1);
  QCOMPARE(Fichiers(d.path()).size(), 2);
}

void TestMaintenance::stressTestReponses_data() {
  QTest::addColumn<std::optional<QString>>("reponseN");
  QTest::addColumn<std::optional<QString>>("reponseL");
  QTest::addColumn<int>("n");
  QTest::addColumn<bool>("sansMots"); // every text line is "[TEXTE]" alone
  using R = std::optional<QString>;
  QTest::newRow("nombre suivi de mots") << R("2 fiches") << R("0") << 2 << true;
  QTest::newRow("blancs ignores") << R(" 1 2 ") << R("") << 12 << true;
  QTest::newRow("demi vers pair bas") << R("2.5") << R("abc") << 2 << true;
  QTest::newRow("demi vers pair haut") << R("3.5") << R() << 4 << true;
  QTest::newRow("arrondi") << R("0.6") << R("7.4") << 1 << true;
  QTest::newRow("longueur 8") << R("1") << R("8") << 1 << false;
  QTest::newRow("illisible") << R("abc") << R("5") << 0 << true;
  QTest::newRow("boite annulee") << R() << R("5") << 0 << true;
  QTest::newRow("hexadecimal") << R("&H3") << R("0") << 3 << true;
}

void TestMaintenance::stressTestReponses() {
  QFETCH(std::optional<QString>, reponseN);
  QFETCH(std::optional<QString>, reponseL);
  QFETCH(int, n);
  QFETCH(bool, sansMots);
  QTemporaryDir d;
  Fenetre f(d.path());
  saisies = {reponseN, reponseL};
  f.maj();
  f.cliquer("Btn_StressTest");
  QCOMPARE(Textes().back(), QStringLiteral("Terminé - vous pouvez accéder au fichier"));
  const QString nom = NouveauFichier(d.path(), {});
  const QList<QByteArray> l = Lignes(Lire(Chemin(d, nom)));
  QCOMPARE(l.size(), 2 + 6 * n);
  for (int i = 0; i < n; ++i) {
    const QByteArray texte = l[2 + 6 * i + 2];
    QVERIFY(texte.startsWith("[TEXTE]"));
    QCOMPARE(texte == "[TEXTE]", sansMots);
  }
  QCOMPARE(f.themes()->nombre(), 1);
}

void TestMaintenance::stressTestRefus_data() {
  QTest::addColumn<QString>("reponseN");
  QTest::addColumn<QString>("reponseL");
  QTest::addColumn<QString>("message");
  // The limits that the questions tell ("maxi 30000", "maxi 65535") are the ones enforced.
  const QString fiches = QStringLiteral("Le nombre de fiches doit être compris entre 0 et 30000.");
  const QString caracteres = QStringLiteral("Le nombre de caractères doit être compris entre 0 et 65535.");
  QTest::newRow("negatif") << "-1" << "10" << fiches;
  QTest::newRow("au dela de 32 bits") << "99999999999" << "10" << fiches;
  QTest::newRow("plus que le maximum annonce") << "30001" << "10" << fiches;
  QTest::newRow("longueur negative") << "1" << "-5" << caracteres;
  QTest::newRow("longueur au dela du maximum annonce") << "1" << "65536" << caracteres;
  QTest::newRow("longueur au dela de 32 bits") << "1" << "3e10" << caracteres;
}

void TestMaintenance::stressTestRefus() {
  QFETCH(QString, reponseN);
  QFETCH(QString, reponseL);
  QFETCH(QString, message);
  auto [d, avant, f] = AvecRecettes();
  saisies = {reponseN, reponseL};
  f.maj();
  f.cliquer("Btn_StressTest");
  QCOMPARE(Textes().back(), message);
  QCOMPARE(QuestionsPosees().back().icone, Icone::Exclamation);
  QCOMPARE(Fichiers(d.path()), QStringList{"r.txt"});
  QCOMPARE(f.themes()->index(), 0);
}

void TestMaintenance::stressTestInterrompu() {
  QTemporaryDir d;
  Fenetre f(d.path());
  f.w->definirDelaiProgression(0);
  saisies = {QString("20000"), QString("10")};
  // Once the progress dialog shows, the user cancels it.
  bool vue = false;
  QTimer guetteur;
  guetteur.setInterval(0);
  QObject::connect(&guetteur, &QTimer::timeout, [&] {
    auto* p = f.w->findChild<QProgressDialog*>("Progression");
    if (p && p->isVisible() && !vue) {
      vue = true;
      p->cancel();
    }
  });
  guetteur.start();
  f.maj();
  f.cliquer("Btn_StressTest");
  guetteur.stop();
  QVERIFY(vue);
  QVERIFY(!f.w->findChild<QProgressDialog*>("Progression"));
  const QString nom = NouveauFichier(d.path(), {});
  const QByteArray contenu = Lire(Chemin(d, nom));
  const QList<QByteArray> l = Lignes(contenu);
  // Stopped after a whole record: a valid theme that holds fewer records.
  QVERIFY(contenu.endsWith("\r\n-----\r\n"));
  QCOMPARE((l.size() - 2) % 6, 0);
  const int n = static_cast<int>(l.size() - 2) / 6;
  QVERIFY(n > 0 && n < 20000);
  QCOMPARE(l[2 + 6 * (n - 1) + 1], QByteArray("[TITRE]Document n\xB0") + QByteArray::number(n).rightJustified(6, '0'));
  QCOMPARE(static_cast<int>(orv::ListerTitres(d.path().toStdString(), nom.toStdString()).size()), n);
  // The user is told that the file was stopped short, and how many records it holds.
  QCOMPARE(Textes().back(), QStringLiteral("Création du fichier de test interrompue : le fichier contient %1 fiches sur "
                                           "les 20000 demandées.")
                                .arg(n));
  QCOMPARE(f.items(f.themes()).size(), 1);
}

// ---------------------------------------------------------------------------------------------

void TestMaintenance::capture() {
  Dossier d{{"r.txt", Theme("Recettes de saison", Recettes())}, {"a.txt", Theme("Animaux", Animaux())}};
  Fenetre f(d.path());
  f.cliquerItem(f.themes(), 1);
  f.maj();
  const QImage image = f.w->grab().toImage();
  QCOMPARE(image.size(), f.w->size() * image.devicePixelRatio());
  // The frame's colour shows behind the theme controls, the window's white below.
  QCOMPARE(image.pixelColor(20, 150), QColor(207, 207, 255));
  QCOMPARE(image.pixelColor(5, 634), QColor(255, 255, 255));
  const QString fichier = QDir(QCoreApplication::applicationDirPath()).filePath("creation.png");
  QVERIFY(image.save(fichier));
}

QTEST_MAIN(TestMaintenance)
#include "test_maintenance.moc"
