// The editing window's theme sort and stress test through its real widgets: the sort (its order, a
// save right after, an empty theme, refused or cancelled, duplicate identifiers, the window busy
// meanwhile), both failing on the disk, and the stress test (the file it writes, the answers to its
// questions, refused, interrupted).
#include "tests/creation/Fenetre.h"

#include <QDate>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <set>

using namespace essais;
using namespace orv::ui;

namespace {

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
};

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
  // Step 3, a write of the new content (step 2 of a sort, its backup, is not one that stops it).
  orv::essai::EchouerAuPas(3);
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
  QTest::newRow("demi vers pair haut") << R("3.5") << R("") << 4 << true;
  QTest::newRow("arrondi") << R("0.6") << R("7.4") << 1 << true;
  QTest::newRow("longueur 8") << R("1") << R("8") << 1 << false;
  QTest::newRow("illisible") << R("abc") << R("5") << 0 << true;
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
QTEST_MAIN(TestMaintenance)
#include "test_maintenance.moc"
