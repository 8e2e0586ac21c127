// The consultation window's selection and exports through its real widgets, on small theme folders
// made for each test: the selection by words in each field, one after another (a logical AND), its
// table of cases and the selection without a criterion; the export of the displayed document and of
// the whole selection, both in UTF-8 whatever the theme holds, and the export when writing fails, when a folder stands where the file goes,
// or when a theme has the export file's name.
#include "tests/consultation/Fixtures.h"
#include "tests/consultation/Marques.h"

#include <QDir>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace essais;
using namespace orv::ui;

class TestConsultationSelection : public EssaiConsultation {
  Q_OBJECT
private slots:
  void exempleDeLaSelection();
  void casDeSelection_data();
  void casDeSelection();
  void selectionSansCritere();
  void documentAjouteAvantLaSelection();
  void exportDocumentUnique();
  void exportDocumentsMultiples();
  void exportEnUtf8();
  void exportEchecEcriture();
  void exportBloqueParUnDossier();
  void exportSurUnTheme();
};

void TestConsultationSelection::exempleDeLaSelection() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  QCOMPARE(f.optionChoisie(), 1);

  // 1. Chat in box 0, souris in box 2, text field.
  f.taper(0, "Chat");
  f.taper(2, "souris");
  f.cliquer("btn_Selectionner");
  QCOMPARE(f.etiquette("Etiq_Sel")->text(), QStringLiteral("Chat OU souris "));
  QCOMPARE(f.couleurSel(), Violet);
  QCOMPARE(f.titresAffiches(), (QStringList{"La souris", "Le chat noir"}));
  QCOMPARE(f.titres()->index(), 0);
  QCOMPARE(f.saisie(1), QStringLiteral("La souris"));
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("1/2"));
  QCOMPARE(f.selection(), (QStringList{"A", "B"}));
  for (int i = 0; i < 5; ++i) QCOMPARE(f.critere(i)->texte(), QString());
  QVERIFY(f.bouton("Btn_ImprimerSelectionnes")->isEnabled());
  QCOMPARE(f.optionChoisie(), 1);

  // 2. The keyword nuit: only A and B are examined.
  ListeTriee* mots = f.liste("Liste_MotsCles");
  f.cliquerItem(mots, mots->chercherExact("nuit"));
  QCOMPARE(f.critere(0)->texte(), QStringLiteral("nuit"));
  QCOMPARE(f.optionChoisie(), 3);
  f.cliquer("btn_Selectionner");
  QCOMPARE(f.etiquette("Etiq_Sel")->text(), QStringLiteral("Chat OU souris ET nuit "));
  QCOMPARE(f.titresAffiches(), QStringList{"Le chat noir"});
  QCOMPARE(f.selection(), QStringList{"A"});
  QCOMPARE(f.saisie(1), QStringLiteral("Le chat noir"));
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("1/1"));

  // 3. Paul in the author field finds nothing: the message, then the whole theme again.
  QCOMPARE(QuestionsPosees().size(), 0);
  QTest::mouseClick(f.option(2), Qt::LeftButton);
  QCOMPARE(f.optionChoisie(), 2);
  f.taper(0, "Paul");
  f.cliquer("btn_Selectionner");
  QCOMPARE(QuestionsPosees().size(), 1);
  const Question q = QuestionsPosees().front();
  QCOMPARE(q.texte, QStringLiteral("Aucun document trouvé :"));
  QCOMPARE(q.titre, f.w->windowTitle());
  QCOMPARE(q.icone, Icone::Exclamation);
  QCOMPARE(q.boutons, Boutons::Ok);
  QCOMPARE(f.titresAffiches(), (QStringList{"Châteaux de la Loire", "La souris", "Le chat noir", "Nuit d'été"}));
  QCOMPARE(f.selection(), (QStringList{"A", "B", "C", "D"}));
  QCOMPARE(f.etiquette("Etiq_Sel")->text(), Indication);
  QCOMPARE(f.couleurSel(), QColor(0, 0, 0));
  QCOMPARE(f.optionChoisie(), 1);
  QVERIFY(!f.bouton("Btn_ImprimerSelectionnes")->isEnabled());
  QCOMPARE(f.critere(0)->texte(), QString());
  QCOMPARE(f.saisie(1), QStringLiteral("Châteaux de la Loire"));
}

void TestConsultationSelection::casDeSelection_data() {
  QTest::addColumn<int>("champ");
  QTest::addColumn<QStringList>("criteres"); // boxes 0 to 3
  QTest::addColumn<QStringList>("trouves");  // titles, empty: "Aucun document trouvé :"
  QTest::addColumn<QString>("legende");

  QTest::newRow("compaction des cases 1 et 3") << 1 << QStringList{"", "souris", "", "dort"}
                                              << QStringList{"La souris", "Le chat noir"} << "souris OU dort ";
  QTest::newRow("critere finissant par OU") << 0 << QStringList{"FOU", "souris", "", ""} << QStringList{"La souris"}
                                           << "FOU souris ";
  QTest::newRow("mot cle sensible a la casse") << 3 << QStringList{"Nuit", "", "", ""} << QStringList{} << Indication;
  QTest::newRow("mot cle exact") << 3 << QStringList{" nuit ", "", "", ""}
                                 << QStringList{"Le chat noir", "Nuit d'été"} << " nuit  ";
  QTest::newRow("mots entiers") << 1 << QStringList{"chat", "", "", ""}
                                << QStringList{"La souris", "Le chat noir", "Leçon"} << "chat ";
  QTest::newRow("saut de ligne colle les mots") << 1 << QStringList{"noir", "", "", ""} << QStringList{} << Indication;
  QTest::newRow("c cedille ote des deux cotes") << 0 << QStringList{"leçon", "", "", ""} << QStringList{"Leçon"}
                                                << "leçon ";
  QTest::newRow("lecon ne trouve rien") << 0 << QStringList{"lecon", "", "", ""} << QStringList{} << Indication;
  QTest::newRow("accents comptent") << 0 << QStringList{"chateaux", "", "", ""} << QStringList{} << Indication;
  QTest::newRow("apostrophe separe les mots") << 0 << QStringList{"été", "", "", ""} << QStringList{"Nuit d'été"}
                                              << "été ";
  QTest::newRow("blancs: tout document ayant le champ") << 2 << QStringList{"   ", "", "", ""}
                                                        << QStringList{"Châteaux de la Loire", "La souris",
                                                                       "Le chat noir", "Nuit d'été"}
                                                        << "    ";
  QTest::newRow("aucun critere ne trouve") << 2 << QStringList{"Zoé", "Jean", "", ""} << QStringList{} << Indication;
}

void TestConsultationSelection::casDeSelection() {
  QFETCH(int, champ);
  QFETCH(QStringList, criteres);
  QFETCH(QStringList, trouves);
  QFETCH(QString, legende);
  // The same theme in each encoding finds the same documents.
  for (const orv::Encodage e : {orv::Encodage::Windows1252, orv::Encodage::Utf8, orv::Encodage::Utf8Marque}) {
    OublierQuestions();
    QTemporaryDir d;
    // "Leçon" has no author line: it never enters a selection on the author field.
    QByteArray theme = Theme("Bord", ExempleAD(), e);
    theme += EnOctets("[ID]L\r\n[TITRE]Leçon\r\n[TEXTE]Le chat, puis|noir.\r\n[MOTS_CLES]\r\n-----\r\n", e);
    QVERIFY(Ecrire(Chemin(d, "a.txt"), theme));
    Fenetre f(d.path());
    f.option(champ)->setChecked(true);
    for (int i = 0; i < 4; ++i) f.taper(i, criteres[i]);
    f.cliquer("btn_Selectionner");
    if (trouves.isEmpty()) {
      QCOMPARE(DerniereQuestion(), QStringLiteral("Aucun document trouvé :"));
      QCOMPARE(f.titres()->nombre(), 5);
    } else {
      QCOMPARE(QuestionsPosees().size(), 0);
      QCOMPARE(f.titresAffiches(), trouves);
      QCOMPARE(f.selection().size(), trouves.size());
    }
    QCOMPARE(f.etiquette("Etiq_Sel")->text(), legende);
    for (int i = 0; i < 4; ++i) QCOMPARE(f.critere(i)->texte(), QString());
    // Each document found shows why, and only that.
    VerifierMarques(f, champ, criteres, !trouves.isEmpty());
  }
}

void TestConsultationSelection::selectionSansCritere() {
  Dossier d{{"a.txt", Theme("A", ExempleAD())}};
  Fenetre f(d.path());
  f.cliquer("btn_Selectionner");
  QCOMPARE(f.etiquette("Etiq_Sel")->text(), QString());
  QCOMPARE(f.couleurSel(), Violet);
  QCOMPARE(f.titres()->nombre(), 4);
  QCOMPARE(f.selection().size(), 4);
  QVERIFY(!f.bouton("Btn_ImprimerSelectionnes")->isEnabled());
  f.cliquer("btn_Selectionner");
  QCOMPARE(f.etiquette("Etiq_Sel")->text(), QStringLiteral("ET "));
  // Selections chain from there.
  f.taper(0, "chat");
  f.cliquer("btn_Selectionner");
  QCOMPARE(f.etiquette("Etiq_Sel")->text(), QStringLiteral("ET ET chat "));
  QCOMPARE(f.titres()->nombre(), 2);
  f.cliquer("Btn_Deselectionner");
  QCOMPARE(f.titres()->nombre(), 4);
  QCOMPARE(f.etiquette("Etiq_Sel")->text(), Indication);
}

// Another program adds a document to the theme after it was listed: the first selection, made
// within the whole theme, searches the theme as its file holds it then, the new document included.
void TestConsultationSelection::documentAjouteAvantLaSelection() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  QFile fichier(Chemin(d, "a.txt"));
  QVERIFY(fichier.open(QIODevice::Append));
  fichier.write(Enregistrement({"E", "Un chat blanc", "Le chat dort.", "Marc", "animaux"}));
  fichier.close();
  f.taper(0, "chat");
  f.cliquer("btn_Selectionner");
  QCOMPARE(f.titresAffiches(), (QStringList{"La souris", "Le chat noir", "Un chat blanc"}));
  QCOMPARE(f.selection(), (QStringList{"A", "B", "E"}));
}

void TestConsultationSelection::exportDocumentUnique() {
  QTemporaryDir d;
  const QString long80 = "Alpha " + QString(74, 'x');
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("A", {{"X1", long80, "Ligne 1|Ligne 2", "Au|teur", "k"},
                                                 {"X2", "Beta", "Étaler la pâte.", "Moi", ""}})));
  Fenetre f(d.path());
  f.cliquer("Btn_ImprimerCourant");
  const QString chemin = d.path() + "/Sortie_document_unique.txt";
  QCOMPARE(f.ouverts, QStringList{chemin});
  QCOMPARE(Lire(chemin), long80.toUtf8() + "\r\n\r\nLigne 1\r\nLigne 2\r\n\r\nAu\r\nteur\r\n\r\n");
  f.defilement()->definirValeur(2);
  f.cliquer("Btn_ImprimerCourant");
  QCOMPARE(Lire(chemin), QStringLiteral("Beta\r\n\r\nÉtaler la pâte.\r\n\r\nMoi\r\n\r\n").toUtf8());
  QCOMPARE(f.ouverts.size(), 2);
  // The window is left as it was.
  QCOMPARE(f.saisie(1), QStringLiteral("Beta"));
  QCOMPARE(f.titres()->index(), 1);
}

void TestConsultationSelection::exportDocumentsMultiples() {
  QTemporaryDir d;
  const QString long80 = "Gamma " + QString(74, 'g');
  QVERIFY(Ecrire(Chemin(d, "a.txt"),
                 Theme("A", {{"X3", long80, "g", "Trois", ""},
                             {"X1", "Alpha|bis", "Ligne 1|Ligne 2", "Au|teur", "k"},
                             {"X4", "Zoulou", "z", "Quatre", ""},
                             {"X2", "Beta", "Étaler la pâte.", "", ""}})));
  Fenetre f(d.path());
  // Title field with a blank criterion: the three with an "a" word... all four; then narrow.
  f.option(1)->setChecked(true);
  f.taper(0, "Ligne");
  f.taper(1, "pâte");
  f.taper(2, "g");
  f.cliquer("btn_Selectionner");
  QCOMPARE(f.titresAffiches(), (QStringList{"Alpha|bis", "Beta", long80.left(74)}));
  QVERIFY(f.bouton("Btn_ImprimerSelectionnes")->isEnabled());
  f.cliquer("Btn_ImprimerSelectionnes");
  const QString chemin = d.path() + "/Sortie_documents_multiples.txt";
  QCOMPARE(f.ouverts, QStringList{chemin});
  const QByteArray tirets(20, '-');
  const QByteArray attendu = "Alpha|bis\r\nLigne 1\r\nLigne 2\r\nAu|teur\r\n" + tirets + "\r\n" +
                             QStringLiteral("Beta\r\nÉtaler la pâte.\r\n\r\n").toUtf8() + tirets + "\r\n" + long80.toUtf8() +
                             "\r\ng\r\nTrois\r\n" + tirets + "\r\n";
  QCOMPARE(Lire(chemin), attendu);

  // A document removed from the file since the list was made is left out.
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("A", {{"X3", long80, "g", "Trois", ""}, {"X2", "Beta", "b", "", ""}})));
  f.cliquer("Btn_ImprimerSelectionnes");
  QCOMPARE(Lire(chemin), "Beta\r\nb\r\n\r\n" + tirets + "\r\n" + long80.toUtf8() + "\r\ng\r\nTrois\r\n" + tirets + "\r\n");
  QCOMPARE(f.titres()->nombre(), 3);
}

void TestConsultationSelection::exportEchecEcriture() {
  Dossier d{{"a.txt", Theme("A", ExempleAD())}, {"Sortie_document_unique.txt", "avant"}};
  Fenetre f(d.path());
  orv::essai::EchouerAuPas(1);
  f.cliquer("Btn_ImprimerCourant");
  orv::essai::EchouerAuPas(0);
  QCOMPARE(f.ouverts, QStringList{});
  QCOMPARE(Lire(Chemin(d, "Sortie_document_unique.txt")), QByteArray("avant"));
  QCOMPARE(QuestionsPosees().size(), 1);
  QVERIFY(DerniereQuestion().contains(QStringLiteral("Sortie_document_unique.txt")));
  QVERIFY(DerniereQuestion().contains(QStringLiteral("n'a pas pu être écrit")));
  QCOMPARE(QuestionsPosees().back().titre, f.w->windowTitle());

  f.taper(0, "chat");
  f.cliquer("btn_Selectionner");
  orv::essai::EchouerAuPas(2);
  f.cliquer("Btn_ImprimerSelectionnes");
  orv::essai::EchouerAuPas(0);
  QCOMPARE(f.ouverts, QStringList{});
  QVERIFY(!QFile::exists(Chemin(d, "Sortie_documents_multiples.txt")));
  QVERIFY(DerniereQuestion().contains(QStringLiteral("Sortie_documents_multiples.txt")));
  QCOMPARE(QDir(d.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

void TestConsultationSelection::exportBloqueParUnDossier() {
  Dossier d{{"a.txt", Theme("A", ExempleAD())}};
  QVERIFY(QDir(d.path()).mkdir("Sortie_document_unique.txt"));
  QVERIFY(QDir(d.path()).mkdir("Sortie_documents_multiples.txt"));
  Fenetre f(d.path());
  for (const char* bouton : {"Btn_ImprimerCourant", "Btn_ImprimerSelectionnes"}) {
    if (!f.bouton(bouton)->isEnabled()) {
      f.taper(0, "chat");
      f.cliquer("btn_Selectionner");
    }
    OublierQuestions();
    f.cliquer(bouton);
    QCOMPARE(f.ouverts, QStringList{});
    QCOMPARE(QuestionsPosees().size(), 1);
    // The folder is named, and the disk is not blamed.
    QVERIFY(DerniereQuestion().startsWith(QStringLiteral("Un dossier nommé « Sortie_document")));
    QVERIFY(DerniereQuestion().contains(QStringLiteral("renommez ou déplacez ce dossier")));
    QVERIFY(!DerniereQuestion().contains(QStringLiteral("disque plein")));
  }
  QCOMPARE(QDir(d.path()).entryList(QDir::Files), QStringList{"a.txt"});
}

// The export files are read by the desktop's editor: UTF-8, strictly decodable, to the very text
// the window shows, whatever characters of the code page the theme holds (those beyond Latin-1
// above all, which a Latin-1 or Windows-1252 reading would garble).
void TestConsultationSelection::exportEnUtf8() {
  QTemporaryDir d;
  const QString titreCp1252 = QStringLiteral("Cœur à 5 € — l’été « chaud »");
  const QString texte = QStringLiteral("Œuvre|d’Ÿves™ … ‘ici’");
  const QString auteur = QStringLiteral("Zoë Šaro");
  // A UTF-8 theme exports the same; a check mark, which only UTF-8 holds, too.
  for (const orv::Encodage e : {orv::Encodage::Windows1252, orv::Encodage::Utf8, orv::Encodage::Utf8Marque}) {
    const QString titre = e == orv::Encodage::Utf8 ? titreCp1252 + QStringLiteral(" ✓") : titreCp1252;
    QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("A", {{"X1", titre, texte, auteur, "k"}}, e)));
    Fenetre f(d.path());
    QCOMPARE(f.saisie(1), titre); // shown as written
    const auto decode = [](const QString& chemin) {
      QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      const QString r = utf8(Lire(chemin));
      return utf8.hasError() ? QStringLiteral("<pas de l'UTF-8>") : r;
    };
    QString lignes = texte;
    lignes.replace(u'|', QStringLiteral("\r\n"));
    f.cliquer("Btn_ImprimerCourant");
    QCOMPARE(decode(d.path() + "/Sortie_document_unique.txt"),
             titre + "\r\n\r\n" + lignes + "\r\n\r\n" + auteur + "\r\n\r\n");
    f.option(3)->setChecked(true);
    f.taper(0, "k");
    f.cliquer("btn_Selectionner");
    f.cliquer("Btn_ImprimerSelectionnes");
    QCOMPARE(decode(d.path() + "/Sortie_documents_multiples.txt"),
             titre + "\r\n" + lignes + "\r\n" + auteur + "\r\n" + QString(20, u'-') + "\r\n");
  }
}

// A theme standing at an export's name is never replaced: the export is refused with a message.
void TestConsultationSelection::exportSurUnTheme() {
  QTemporaryDir d;
  const QByteArray theme = Theme("Sortie", ExempleAD());
  QVERIFY(Ecrire(Chemin(d, "Sortie_document_unique.txt"), theme));
  Fenetre f(d.path());
  f.cliquer("Btn_ImprimerCourant");
  QCOMPARE(f.ouverts, QStringList{});
  QCOMPARE(Lire(Chemin(d, "Sortie_document_unique.txt")), theme);
  QCOMPARE(QuestionsPosees().size(), 1);
  QVERIFY(DerniereQuestion().contains(QStringLiteral("Un thème porte le nom du fichier d'export")));
}
QTEST_MAIN(TestConsultationSelection)
#include "test_consultation_selection.moc"
