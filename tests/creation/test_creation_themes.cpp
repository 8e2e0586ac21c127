// The editing window's themes through its real widgets: creating a theme from its title (the
// file's name, names already taken, long titles), deleting one (the question, the backup kept until
// the window closes, the last theme), a file name holding "|", and a theme whose file went away
// before it was chosen.
#include "tests/creation/Fenetre.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace essais;
using namespace orv::ui;

class TestCreationThemes : public EssaiCreation {
  Q_OBJECT
private slots:
  // Themes.
  void creationTheme();
  void creationThemeNomsPris();
  void creationThemeTitreLong();
  void suppressionTheme();
  void suppressionDernierTheme();
  void nomDeFichierAvecBarre();

  // Honest messages.
  void themeDisparuALaSelection();
};

// ---------------------------------------------------------------------------------------------
// Themes
// ---------------------------------------------------------------------------------------------

void TestCreationThemes::creationTheme() {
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

void TestCreationThemes::creationThemeNomsPris() {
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

void TestCreationThemes::creationThemeTitreLong() {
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

void TestCreationThemes::suppressionTheme() {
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

void TestCreationThemes::suppressionDernierTheme() {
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

// A theme whose file name holds "|" is shown, saved and deleted as itself, never as the file
// named by what follows its "|".
void TestCreationThemes::nomDeFichierAvecBarre() {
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

// ---------------------------------------------------------------------------------------------
// Honest messages
// ---------------------------------------------------------------------------------------------

void TestCreationThemes::themeDisparuALaSelection() {
  Dossier d{{"a.txt", Theme("Alpha", Recettes())}, {"b.txt", Theme("Beta", Recettes())}};
  Fenetre f(d.path());
  QVERIFY(QFile::remove(Chemin(d, "b.txt")));
  f.cliquerItem(f.themes(), 1);
  QCOMPARE(Textes(), QStringList{QStringLiteral("Le fichier de ce thème (« b.txt ») est introuvable : il a peut-être "
                                                "été supprimé ou déplacé par un autre programme.")});
  QCOMPARE(QuestionsPosees()[0].icone, Icone::Exclamation);
  QCOMPARE(f.titres()->nombre(), 0);
}
QTEST_MAIN(TestCreationThemes)
#include "test_creation_themes.moc"
