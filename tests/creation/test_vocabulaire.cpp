// The editing window's keyword vocabulary through its real widgets: adding, modifying (into a
// keyword the list already holds too) and deleting a keyword of the list, with or without carrying
// the change into the theme's documents; putting a keyword on the displayed document; a keyword
// holding "/"; a change carried while a document is being edited, or that fails.  Last, a picture
// of the window showing a theme's vocabulary.
#include "tests/creation/Fenetre.h"

#include <QTest>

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

} // namespace

class TestVocabulaire : public EssaiCreation {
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

  // Picture of the window.
  void capture();
};

// ---------------------------------------------------------------------------------------------
// Keyword vocabulary
// ---------------------------------------------------------------------------------------------

void TestVocabulaire::vocabulaireAjout() {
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

void TestVocabulaire::vocabulaireModification() {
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

void TestVocabulaire::vocabulaireModificationSansPropagation() {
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

void TestVocabulaire::vocabulaireModificationVersMotExistant() {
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

void TestVocabulaire::vocabulaireSuppression_data() {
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

void TestVocabulaire::vocabulaireSuppression() {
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

void TestVocabulaire::motCleSurLeDocument_data() {
  QTest::addColumn<QString>("avant");
  QTest::addColumn<QString>("mot");
  QTest::addColumn<QString>("apres");
  QTest::newRow("ajout") << "chateau/chien" << "chat" << "chateau/chien/chat";
  QTest::newRow("deja la") << "chien/chat" << "chat" << "chien/chat";
  QTest::newRow("autre casse") << "chien/chat" << "Chat" << "chien/chat/Chat";
  QTest::newRow("vide") << "" << "chat" << "chat";
}

void TestVocabulaire::motCleSurLeDocument() {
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

void TestVocabulaire::motCleAvecBarre() {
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

void TestVocabulaire::propagationPendantUneEdition() {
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

void TestVocabulaire::propagationQuiEchoue() {
  Dossier d{{"a.txt", Theme("Animaux", Animaux())}};
  Fenetre f(d.path());
  f.cliquerItem(f.motsCles(), 1);
  f.maj();
  // Step 3, the new content's write (step 2, its backup, is not one that stops a change).
  orv::essai::EchouerAuPas(3);
  f.cliquer("Btn_ListeMotsClesSupprimer");
  orv::essai::EchouerAuPas(0);
  QCOMPARE(Textes().size(), 3);
  QCOMPARE(QuestionsPosees().back().icone, Icone::Exclamation);
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Animaux", Animaux()));
  QCOMPARE(f.w->motCleEnCours(), QString());
}

// ---------------------------------------------------------------------------------------------
// Picture of the window
// ---------------------------------------------------------------------------------------------

void TestVocabulaire::capture() {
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
QTEST_MAIN(TestVocabulaire)
#include "test_vocabulaire.moc"
