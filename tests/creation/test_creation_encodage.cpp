// The editing window on a UTF-8 theme: shown as written, every save written in UTF-8 (its mark
// kept), characters outside Windows-1252 typed without a question, and the paste between themes of
// the two encodings converting, asking only where the target cannot hold a character.
#include "tests/creation/Fenetre.h"

#include <QTest>

using namespace essais;
using orv::Encodage;

namespace {

// The recipes with characters of Windows-1252 above ASCII in every field.
std::vector<Doc> RecettesDEte() {
  return {
      {"B0EC0002", "Soupe d’été", "Couper le potiron.|Cuire à feu doux.", "Zoé", "soupe/été"},
      {"B0EC0001", "Crème brûlée", "Œufs, sucre, crème.", "Hélène", "dessert/été"},
  };
}

} // namespace

class TestCreationEncodage : public EssaiCreation {
  Q_OBJECT
private slots:
  void themeUtf8Affiche_data();
  void themeUtf8Affiche();
  void collerEntreEncodages();
  void nouveauThemeEnWindows1252();
  void themeReecritAilleursEnUtf8();
  void titreDeThemeEnUtf8_data();
  void titreDeThemeEnUtf8();
};

void TestCreationEncodage::themeUtf8Affiche_data() {
  QTest::addColumn<Encodage>("encodage");
  QTest::newRow("Windows-1252") << Encodage::Windows1252;
  QTest::newRow("UTF-8") << Encodage::Utf8;
  QTest::newRow("UTF-8 avec marque") << Encodage::Utf8Marque;
}

// Shown as written; a save writes the theme's own encoding, and a character Windows-1252 lacks is
// typed into a UTF-8 theme without a question.
void TestCreationEncodage::themeUtf8Affiche() {
  QFETCH(Encodage, encodage);
  Dossier d{{"r.txt", Theme("Recettes d’été", RecettesDEte(), encodage)}};
  Fenetre f(d.path());
  QCOMPARE(TitreDeTheme(f.items(f.themes()).value(0)), QStringLiteral("Recettes d’été"));
  QCOMPARE(f.titresAffiches(), (QStringList{"Crème brûlée", "Soupe d’été"}));
  QCOMPARE(f.boites(), (QStringList{"B0EC0001", "Crème brûlée", "Œufs, sucre, crème.", "Hélène", "dessert/été"}));
  QCOMPARE(f.items(f.motsCles()), (QStringList{"dessert", "été", "soupe"}));

  const QString ajout = orv::EnUtf8(encodage) ? QStringLiteral(" ✓ à point") : QStringLiteral(" à point");
  f.taper(1, ajout);
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Textes(), QStringList{});
  Doc creme = RecettesDEte()[1];
  creme.titre += ajout;
  const QByteArray attendu = Theme("Recettes d’été", {RecettesDEte()[0], creme}, encodage);
  QCOMPARE(Lire(Chemin(d, "r.txt")), attendu);
  QCOMPARE(orv::EncodageDesOctets(attendu.toStdString()), encodage);
  // A keyword renamed in every document: the theme's encoding again, never both on one line.
  f.modifierMotCle(1); // été
  f.saisirMotCle(QStringLiteral("Été chaud"));
  f.maj();
  f.cliquer("Btn_ListeMotsClesAjouter");
  QVERIFY(Lire(Chemin(d, "r.txt")).contains(EnOctets(QStringLiteral("[MOTS_CLES]soupe/Été chaud\r\n"), encodage)));
  QVERIFY(Lire(Chemin(d, "r.txt")).contains(EnOctets(QStringLiteral("[MOTS_CLES]dessert/Été chaud\r\n"), encodage)));
  QCOMPARE(orv::EncodageDesOctets(Lire(Chemin(d, "r.txt")).toStdString()), encodage);
}

// A document copied from a UTF-8 theme and pasted into a Windows-1252 one is converted; only a
// character the target cannot hold asks; the other way, nothing asks.
void TestCreationEncodage::collerEntreEncodages() {
  const Doc coche{"C0", "Liste ✓", "Fait à moitié", "", ""};
  Dossier d{{"a.txt", Theme("Alpha été", {RecettesDEte()[1], coche}, Encodage::Utf8)},
            {"b.txt", Theme("Beta", {{"Z1", "Lion", "", "", ""}})}};
  Fenetre f(d.path());
  // Crème brûlée, into Beta: converted, no question.
  f.choisirTitre(0);
  f.cliquer("Btn_CopierInterne");
  f.maj();
  f.cliquerItem(f.themes(), 1);
  f.maj();
  f.cliquer("Btn_CollerInterne");
  QCOMPARE(Textes(), QStringList{});
  QCOMPARE(Lire(Chemin(d, "b.txt")), Theme("Beta", {{"Z1", "Lion", "", "", ""}, RecettesDEte()[1]}));
  // "Liste ✓": Beta cannot hold the check mark: asked, and refused, nothing written.
  f.cliquerItem(f.themes(), 0);
  f.maj();
  f.choisirTitre(1);
  f.cliquer("Btn_CopierInterne");
  QCOMPARE(Textes(), QStringList{});
  f.maj();
  f.cliquerItem(f.themes(), 1);
  f.maj();
  const QByteArray beta = Lire(Chemin(d, "b.txt"));
  reponses = {Reponse::Annuler};
  f.cliquer("Btn_CollerInterne");
  QCOMPARE(Textes().size(), 1);
  QVERIFY(Textes().front().startsWith(QStringLiteral("Ces caractères ne peuvent pas être enregistrés")));
  QCOMPARE(Lire(Chemin(d, "b.txt")), beta);
  // Lion, from Beta into Alpha: UTF-8 there.
  OublierQuestions();
  f.choisirTitre(1);
  f.cliquer("Btn_CopierInterne");
  f.maj();
  f.cliquerItem(f.themes(), 0);
  f.maj();
  f.cliquer("Btn_CollerInterne");
  QCOMPARE(Textes(), QStringList{});
  QCOMPARE(Lire(Chemin(d, "a.txt")), Theme("Alpha été", {RecettesDEte()[1], coche, {"Z1", "Lion", "", "", ""}}, Encodage::Utf8));
}

// A theme created while a UTF-8 one is shown is Windows-1252, the format's own: a character that
// code page lacks is asked about as always.
void TestCreationEncodage::nouveauThemeEnWindows1252() {
  Dossier d{{"a.txt", Theme("Alpha été", RecettesDEte(), Encodage::Utf8)}};
  Fenetre f(d.path());
  f.taper(f.zone("Saisie_Theme"), QStringLiteral("Noël ✓"));
  f.maj();
  reponses = {Reponse::Ok};
  f.cliquer("Btn_ThemeNouveau");
  QCOMPARE(Textes().size(), 1);
  QVERIFY(Textes().front().startsWith(QStringLiteral("Ces caractères ne peuvent pas être enregistrés")));
  QCOMPARE(Lire(Chemin(d, "Noel_.txt")), Cp("ORV2 Noël ?") + "\r\n-----\r\n");
  QCOMPARE(orv::EncodageDuTheme(QFile::encodeName(Chemin(d, "Noel_.txt")).toStdString()), Encodage::Windows1252);
}

// Another program (a text editor) saves the theme shown in UTF-8: read again, it is shown and then
// written in UTF-8.
void TestCreationEncodage::themeReecritAilleursEnUtf8() {
  Dossier d{{"b.txt", Theme("Beta", {{"Z1", "Lion", "", "", ""}})}};
  Fenetre f(d.path());
  QVERIFY(Ecrire(Chemin(d, "b.txt"), Theme("Beta", {{"Z1", "Lion d’été", "", "", ""}}, Encodage::Utf8)));
  QTRY_COMPARE_WITH_TIMEOUT(f.titresAffiches(), QStringList{"Lion d’été"}, 3000);
  f.taper(3, QStringLiteral("Zoé ✓"));
  f.maj();
  f.cliquer("Btn_DocumentEnregistrer");
  QCOMPARE(Textes(), QStringList{});
  QCOMPARE(Lire(Chemin(d, "b.txt")), Theme("Beta", {{"Z1", "Lion d’été", "", "Zoé ✓", ""}}, Encodage::Utf8));
}

void TestCreationEncodage::titreDeThemeEnUtf8_data() {
  QTest::addColumn<QString>("titre");
  QTest::addColumn<QString>("affiche");
  QTest::newRow("hors Windows-1252") << QStringLiteral("Coches ✓ 中文") << QStringLiteral("Coches ✓ 中文");
  QTest::newRow("au-delà du plan de base") << QStringLiteral("Fleurs 🌸 d’été") << QStringLiteral("Fleurs 🌸 d’été");
  const QString long80 = QStringLiteral("✓ ") + QString(78, u'é');
  QTest::newRow("plus long que la colonne") << long80 << long80.left(75);
}

// The theme list shows a UTF-8 theme's title as written, characters Windows-1252 lacks included;
// the theme chosen there is that one, and its deletion names it so.
void TestCreationEncodage::titreDeThemeEnUtf8() {
  QFETCH(QString, titre);
  QFETCH(QString, affiche);
  Dossier d{{"u.txt", Theme(titre, RecettesDEte(), Encodage::Utf8)},
            {"b.txt", Theme("Beta", {{"Z1", "Lion", "", "", ""}})}};
  Fenetre f(d.path());
  const QStringList themes = f.items(f.themes());
  QCOMPARE(themes.size(), 2);
  const int u = TitreDeTheme(themes[0]) == QStringLiteral("Beta") ? 1 : 0;
  QCOMPARE(TitreDeTheme(themes[u]), affiche);
  QCOMPARE(FichierDeTheme(themes[u]), QStringLiteral("u.txt"));
  f.themes()->definirIndex(u);
  QCOMPARE(f.titresAffiches(), (QStringList{"Crème brûlée", "Soupe d’été"}));
  reponses = {Reponse::Annuler};
  f.cliquer("Btn_ThemeSupprimer");
  QCOMPARE(Textes(), QStringList{QStringLiteral("Voulez-vous supprimer définitivement ") + affiche + QStringLiteral(" ?")});
  QVERIFY(QFile::exists(Chemin(d, "u.txt")));
}

QTEST_MAIN(TestCreationEncodage)
#include "test_creation_encodage.moc"
