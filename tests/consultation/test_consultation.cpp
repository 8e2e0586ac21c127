// The consultation window itself through its real widgets, on small theme folders made for each
// test: what it shows on opening (no theme, an empty theme, the first theme), browsing the titles
// and the scroll bar, the "|" of stored values shown as line breaks, the keyword and author lists, a
// theme whose file went away, the "About" box, and input that arrives while a theme loads.  The
// selection and the exports have a program of their own beside this one.
#include "tests/consultation/Fixtures.h"
#include "launcher/Documentation.h"
#include "toolkit/Sablier.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTimer>

using namespace essais;
using namespace orv::ui;

class TestConsultation : public EssaiConsultation {
  Q_OBJECT
private slots:
  void chargementSansTheme();
  void chargementThemeVide();
  void chargementPremierTheme();
  void chargementThemeUtf8_data();
  void chargementThemeUtf8();
  void criteresAuChangementDeTheme();
  void titresEtDefilementEnPhase();
  void themePlusCourtAfficheLePremier();
  void barresEnSautsDeLigne();
  void clicsMotsClesEtAuteurs();
  void themeDisparu();
  void themeChangeAilleurs();
  void themeChangeDerriereLEdition();
  void aPropos();
  void entreePendantUneAttente();
  void changementPendantUneLecture_data();
  void changementPendantUneLecture();
};

void TestConsultation::chargementSansTheme() {
  Dossier d{{"notes.txt", "Liste de courses\r\n"}};
  Fenetre f(d.path());
  QCOMPARE(f.w->windowTitle(), QStringLiteral("ORV2 - Gestion de textes : consultation"));
  QCOMPARE(f.w->cheminApplication(), d.path() + "/");
  QCOMPARE(f.liste("Liste_themes")->nombre(), 0);
  QCOMPARE(f.titres()->nombre(), 0);
  QCOMPARE(f.w->fichierTheme(), QString());
  QCOMPARE(f.optionChoisie(), -1);
  QVERIFY(f.bouton("Btn_ImprimerSelectionnes")->isEnabled());
  QCOMPARE(f.etiquette("Etiq_Sel")->text(), Indication);
  f.cliquer("Btn_Deselectionner");
  QCOMPARE(f.titres()->nombre(), 0);
  QCOMPARE(QuestionsPosees().size(), 0);
  // A selection with no theme finds nothing.
  f.taper(0, "x");
  f.cliquer("btn_Selectionner");
  QCOMPARE(DerniereQuestion(), QStringLiteral("Aucun document trouvé :"));
  QCOMPARE(f.critere(0)->texte(), QString());
  // "Créer/modifier les documents" hands the window to the editing window's opener.
  QList<QWidget*> parents;
  f.w->ouvrirEdition = [&](QWidget* parent) { parents.append(parent); };
  f.cliquer("Btn_Edition");
  QCOMPARE(parents, QList<QWidget*>{f.w.get()});
  // With no theme the multiple export writes an empty file.
  f.cliquer("Btn_ImprimerSelectionnes");
  QCOMPARE(Lire(Chemin(d, "Sortie_documents_multiples.txt")), QByteArray());
  QCOMPARE(f.ouverts, QStringList{d.path() + "/Sortie_documents_multiples.txt"});
}

void TestConsultation::chargementThemeVide() {
  Dossier d{{"vide.txt", Theme("Vide", {})}, {"plein.txt", Theme("Plein", ExempleAD())}};
  Fenetre f(d.path());
  // "Plein" sorts after "Vide"?  No: P before V.  Load the empty one by clicking it.
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("plein.txt"));
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("1/4"));
  f.taper(0, "un");
  f.taper(2, "deux");
  f.cliquerItem(f.liste("Liste_themes"), 1);
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("vide.txt"));
  QCOMPARE(f.titres()->nombre(), 0);
  QCOMPARE(f.liste("Liste_MotsCles")->nombre(), 0);
  QCOMPARE(f.liste("Liste_Auteurs")->nombre(), 0);
  QCOMPARE(f.selection(), QStringList{});
  QCOMPARE(f.defilement()->valeur(), 0);
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("0/0"));
  QVERIFY(!f.bouton("Btn_ImprimerSelectionnes")->isEnabled());
  QCOMPARE(f.critere(0)->texte(), QStringLiteral("un"));
  QCOMPARE(f.critere(2)->texte(), QStringLiteral("deux"));
  QCOMPARE(f.optionChoisie(), 1);
  for (int i = 0; i < 5; ++i) QCOMPARE(f.saisie(i), QString());
  // Back to a theme, then to the empty one again from the last position.
  f.cliquerItem(f.liste("Liste_themes"), 0);
  f.defilement()->definirValeur(4);
  f.cliquerItem(f.liste("Liste_themes"), 1);
  QCOMPARE(f.defilement()->valeur(), 0);
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("0/0"));
}

void TestConsultation::chargementPremierTheme() {
  Dossier d{{"b.TXT", Theme("beta", {{"B1", "Zèbre", "z", "Zoé", "z"}})}};
  std::vector<Doc> docs = ExempleAD();
  docs.push_back({"E", "Encore", "texte", "anne", "Animaux/Nuit/"});
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("  Alpha  ", docs)));
  QVERIFY(Ecrire(Chemin(d, "c.txt"), "Liste de courses\r\n"));
  Fenetre f(d.path());
  const QStringList themes = f.items(f.liste("Liste_themes"));
  QCOMPARE(themes.size(), 2);
  QCOMPARE(themes[0], QString("Alpha") + QString(70, ' ') + "|a.txt");
  QCOMPARE(themes[1], QString("beta") + QString(71, ' ') + "|b.TXT");
  QCOMPARE(f.liste("Liste_themes")->index(), 0);
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("a.txt"));
  QCOMPARE(f.titresAffiches(),
           (QStringList{"Châteaux de la Loire", "Encore", "La souris", "Le chat noir", "Nuit d'été"}));
  QCOMPARE(f.titres()->texte(0), QString("Châteaux de la Loire") + QString(55, ' ') + "C");
  QCOMPARE(f.titres()->index(), 0);
  QCOMPARE(f.saisie(0), QStringLiteral("C"));
  QCOMPARE(f.saisie(1), QStringLiteral("Châteaux de la Loire"));
  QCOMPARE(f.saisie(2), QStringLiteral("Visite des châteaux."));
  QCOMPARE(f.saisie(3), QStringLiteral("Anne"));
  QCOMPARE(f.saisie(4), QStringLiteral("histoire"));
  QCOMPARE(f.defilement()->valeur(), 1);
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("1/5"));
  QCOMPARE(f.selection(), (QStringList{"A", "B", "C", "D", "E"}));
  // Keywords and authors: distinct, letter case ignored, the first spelling kept; the empty
  // keyword piece of "Animaux/Nuit/" is an item too.
  QCOMPARE(f.items(f.liste("Liste_MotsCles")), (QStringList{"", "animaux", "été", "histoire", "nuit"}));
  QCOMPARE(f.items(f.liste("Liste_Auteurs")), (QStringList{"Anne", "Marc", "Paul"}));
  QCOMPARE(f.optionChoisie(), 1);
  QCOMPARE(f.etiquette("Etiq_Sel")->text(), Indication);
  QCOMPARE(f.couleurSel(), QColor(0, 0, 0));
  QVERIFY(!f.bouton("Btn_ImprimerSelectionnes")->isEnabled());
  // Hidden controls and the window's fixed size.
  QVERIFY(!f.c<QWidget>("Saisie_0")->isVisible());
  QVERIFY(!f.c<QWidget>("Liste_sel")->isVisible());
  QVERIFY(!f.c<QWidget>("Saisie_Critere_4")->isVisible());
  QCOMPARE(f.w->size(), QSize(934, 638));
  QCOMPARE(f.titres()->geometry(), QRect(260, 160, 661, 25));
}

void TestConsultation::chargementThemeUtf8_data() {
  QTest::addColumn<orv::Encodage>("encodage");
  QTest::newRow("Windows-1252") << orv::Encodage::Windows1252;
  QTest::newRow("UTF-8") << orv::Encodage::Utf8;
  QTest::newRow("UTF-8 avec marque") << orv::Encodage::Utf8Marque;
}

// A theme in each encoding shows as written: its title in the theme list, its titles, every box of
// its document (line breaks included), its keywords and authors; in UTF-8 a character that
// Windows-1252 lacks as well.
void TestConsultation::chargementThemeUtf8() {
  QFETCH(orv::Encodage, encodage);
  const QString coche = orv::EnUtf8(encodage) ? QStringLiteral(" ✓") : QString();
  Dossier d{{"u.txt", Theme("Recettes d’été" + coche,
                            {{"B0EC0001", "Crème brûlée" + coche, "Œufs,|sucre" + coche, "Hélène" + coche, "été/dessert" + coche}},
                            encodage)}};
  Fenetre f(d.path());
  QCOMPARE(TitreDeTheme(f.items(f.liste("Liste_themes")).value(0)), "Recettes d’été" + coche);
  QCOMPARE(f.titresAffiches(), QStringList{"Crème brûlée" + coche});
  QCOMPARE(f.saisie(1), "Crème brûlée" + coche);
  QCOMPARE(f.saisie(2), "Œufs,\r\nsucre" + coche);
  QCOMPARE(f.saisie(3), "Hélène" + coche);
  QCOMPARE(f.saisie(4), "été/dessert" + coche);
  QCOMPARE(f.items(f.liste("Liste_MotsCles")), (QStringList{"dessert" + coche, "été"}));
  QCOMPARE(f.items(f.liste("Liste_Auteurs")), QStringList{"Hélène" + coche});
}

void TestConsultation::criteresAuChangementDeTheme() {
  Dossier d{{"a.txt", Theme("A", ExempleAD())}, {"b.txt", Theme("B", ExempleAD())}};
  Fenetre f(d.path());
  for (int i = 0; i < 4; ++i) f.taper(i, QString("c%1").arg(i));
  f.cliquerItem(f.liste("Liste_themes"), 1);
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("b.txt"));
  for (int i = 0; i < 3; ++i) QCOMPARE(f.critere(i)->texte(), QString());
  QCOMPARE(f.critere(3)->texte(), QStringLiteral("c3"));
}

void TestConsultation::titresEtDefilementEnPhase() {
  QTemporaryDir d;
  std::vector<Doc> docs;
  for (int i = 12; i >= 1; --i)
    docs.push_back({QString("ID%1").arg(i, 2, 10, QChar('0')), QString("Titre %1").arg(i, 2, 10, QChar('0')),
                    QString("Texte %1").arg(i), "", ""});
  QVERIFY(Ecrire(Chemin(d, "t.txt"), Theme("T", docs)));
  Fenetre f(d.path());
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("1/12"));
  QCOMPARE(f.defilement()->mini(), 1);
  QCOMPARE(f.defilement()->maxi(), 12);
  // The scroll bar moved by code or by the user shows the title of that rank.
  f.defilement()->definirValeur(5);
  QCOMPARE(f.titres()->index(), 4);
  QCOMPARE(f.saisie(1), QStringLiteral("Titre 05"));
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("5/12"));
  f.defilement()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  QCOMPARE(f.saisie(1), QStringLiteral("Titre 12"));
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("12/12"));
  // Picking a title moves the scroll bar.
  f.titres()->setFocus();
  QTest::keyClick(f.titres(), Qt::Key_Up);
  QCOMPARE(f.saisie(2), QStringLiteral("Texte 11"));
  QCOMPARE(f.defilement()->valeur(), 11);
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("11/12"));
  f.titres()->definirIndex(6);
  QCOMPARE(f.defilement()->valeur(), 7);
  QCOMPARE(f.saisie(0), QStringLiteral("ID07"));
}

void TestConsultation::themePlusCourtAfficheLePremier() {
  QTemporaryDir d;
  std::vector<Doc> longs;
  for (int i = 1; i <= 9; ++i) longs.push_back({QString("L%1").arg(i), QString("Long %1").arg(i), "x", "", ""});
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("A long", longs)));
  QVERIFY(Ecrire(Chemin(d, "b.txt"), Theme("B court", ExempleAD())));
  Fenetre f(d.path());
  f.defilement()->definirValeur(9);
  QCOMPARE(f.saisie(1), QStringLiteral("Long 9"));
  f.cliquerItem(f.liste("Liste_themes"), 1);
  QCOMPARE(f.titres()->index(), 0);
  QCOMPARE(f.saisie(1), QStringLiteral("Châteaux de la Loire"));
  QCOMPARE(f.defilement()->valeur(), 1);
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("1/4"));
}

void TestConsultation::barresEnSautsDeLigne() {
  QTemporaryDir d;
  const QString titre74 = "Z" + QString(73, 'T');
  QVERIFY(Ecrire(Chemin(d, "a.txt"),
                 Theme("A", {{"K1", "Un|deux", "Ligne 1|Ligne 2", "Au|teur", "a|b"},
                             {"K2", titre74 + "Fin du titre", "x", "", ""}})));
  Fenetre f(d.path());
  QCOMPARE(f.saisie(0), QStringLiteral("K1"));
  QCOMPARE(f.saisie(1), QStringLiteral("Un\r\ndeux"));
  QCOMPARE(f.saisie(2), QStringLiteral("Ligne 1\r\nLigne 2"));
  QCOMPARE(f.c<ZoneTexteMulti>("Saisie_2")->toPlainText(), QStringLiteral("Ligne 1\nLigne 2"));
  QCOMPARE(f.saisie(3), QStringLiteral("Au\r\nteur"));
  QCOMPARE(f.saisie(4), QStringLiteral("a\r\nb"));
  // A long title: the entry still ends with one blank and the identifier, which is found.
  f.defilement()->definirValeur(2);
  QCOMPARE(f.titres()->texte(1), titre74 + " K2");
  QCOMPARE(f.saisie(1), titre74 + "Fin du titre");
}

void TestConsultation::clicsMotsClesEtAuteurs() {
  Dossier d{{"a.txt", Theme("A", ExempleAD())}};
  Fenetre f(d.path());
  ListeTriee* mots = f.liste("Liste_MotsCles");
  ListeTriee* auteurs = f.liste("Liste_Auteurs");
  QCOMPARE(f.w->PremiereCaseLibre(), 0);
  f.taper(0, "x");
  f.taper(2, "   "); // blanks count as filled
  QCOMPARE(f.w->PremiereCaseLibre(), 1);
  f.cliquerItem(mots, mots->chercherExact("NUIT"));
  QCOMPARE(f.critere(1)->texte(), QStringLiteral("nuit"));
  QCOMPARE(mots->index(), -1);
  QCOMPARE(f.optionChoisie(), 3);
  // Author: the next free box, the option left as it is.
  f.option(0)->setChecked(true);
  f.cliquerItem(auteurs, auteurs->chercherExact("marc"));
  QCOMPARE(f.critere(3)->texte(), QStringLiteral("Marc"));
  QCOMPARE(auteurs->index(), -1);
  QCOMPARE(f.optionChoisie(), 0);
  // All four boxes filled: the fourth is replaced.
  f.cliquerItem(auteurs, auteurs->chercherExact("Paul"));
  QCOMPARE(f.critere(3)->texte(), QStringLiteral("Paul"));
  QCOMPARE(f.critere(0)->texte(), QStringLiteral("x"));
  QCOMPARE(f.w->PremiereCaseLibre(), 3);
}

void TestConsultation::themeDisparu() {
  Dossier d{{"a.txt", Theme("A", ExempleAD())}, {"b.txt", Theme("B", ExempleAD())}};
  Fenetre f(d.path());
  QVERIFY(QFile::remove(Chemin(d, "a.txt")));
  // Browsing: the boxes keep the document they show.
  f.defilement()->definirValeur(3);
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("3/4"));
  QCOMPARE(f.saisie(1), QStringLiteral("Châteaux de la Loire"));
  // A selection cannot be made: a message, the selection and the expression unchanged.
  f.taper(0, "chat");
  f.cliquer("btn_Selectionner");
  QCOMPARE(DerniereQuestion(), QStringLiteral("Le fichier du thème est introuvable ou ne peut pas être lu."));
  QCOMPARE(f.titres()->nombre(), 4);
  QCOMPARE(f.selection().size(), 4);
  QCOMPARE(f.etiquette("Etiq_Sel")->text(), Indication);
  QCOMPARE(f.critere(0)->texte(), QString());
  // "Tout" shows it as an empty theme, and says why.
  f.cliquer("Btn_Deselectionner");
  QCOMPARE(DerniereQuestion(), QStringLiteral("Le fichier de ce thème (« a.txt ») est introuvable : il a peut-être été "
                                              "supprimé ou déplacé par un autre programme."));
  QCOMPARE(QuestionsPosees().back().icone, Icone::Exclamation);
  QCOMPARE(f.titres()->nombre(), 0);
  QCOMPARE(f.etiquette("Etiq_Position")->text(), QStringLiteral("0/0"));
  QCOMPARE(f.saisie(1), QString());
  // The window stays usable.
  f.cliquerItem(f.liste("Liste_themes"), 1);
  QCOMPARE(f.titres()->nombre(), 4);
  QCOMPARE(f.saisie(1), QStringLiteral("Châteaux de la Loire"));
}

// Another program changes the theme shown (a shared folder): when the user comes back to the
// window, the theme is shown as the file now holds it, the displayed document kept, unless a chain
// of selections is in progress.
void TestConsultation::themeChangeAilleurs() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  f.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
  const auto ajouter = [&](const Doc& doc) {
    QFile fichier(Chemin(d, "a.txt"));
    QVERIFY(fichier.open(QIODevice::Append));
    QVERIFY(fichier.write(Enregistrement(doc)) > 0);
  };
  // The window system tells the window that it is active again.
  const auto retour = [&] {
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(f.w.get(), &activation);
  };
  f.titres()->setCurrentIndex(1);
  QCOMPARE(f.saisie(1), QStringLiteral("La souris"));

  ajouter({"E", "Abeilles", "Le miel.", "Zoé", "insectes"});
  retour();
  QCOMPARE(f.titresAffiches(),
           (QStringList{"Abeilles", "Châteaux de la Loire", "La souris", "Le chat noir", "Nuit d'été"}));
  QCOMPARE(f.titreChoisi(), QStringLiteral("La souris"));
  QCOMPARE(f.saisie(1), QStringLiteral("La souris"));
  QCOMPARE(f.position(), QStringLiteral("3/5"));
  QCOMPARE(f.selection().size(), 5);
  QCOMPARE(f.items(f.liste("Liste_MotsCles")), (QStringList{"animaux", "été", "histoire", "insectes", "nuit"}));
  QCOMPARE(f.items(f.liste("Liste_Auteurs")), (QStringList{"Anne", "Marc", "Paul", "Zoé"}));

  // A selection in progress stays as it is; "Tout" shows the file.
  f.taper(0, "chat");
  f.cliquer("btn_Selectionner");
  const QStringList choisis = f.titresAffiches();
  ajouter({"F", "Fourmis", "", "Luc", "insectes"});
  retour();
  QCOMPARE(f.titresAffiches(), choisis);
  QCOMPARE(f.items(f.liste("Liste_Auteurs")), (QStringList{"Anne", "Marc", "Paul", "Zoé"}));
  f.cliquer("Btn_Deselectionner");
  QCOMPARE(f.titres()->nombre(), 6);
  QVERIFY(f.items(f.liste("Liste_Auteurs")).contains("Luc"));

  // Every document taken out: the theme shows empty, with no keyword and no author left.
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("Animaux", {})));
  retour();
  QCOMPARE(f.titres()->nombre(), 0);
  QCOMPARE(f.boites(), QStringList(5));
  QCOMPARE(f.position(), QStringLiteral("0/0"));
  QCOMPARE(f.selection(), QStringList());
  QCOMPARE(f.liste("Liste_MotsCles")->nombre(), 0);
  QCOMPARE(f.liste("Liste_Auteurs")->nombre(), 0);
}

// The saves made in the modal editing window change the theme under the consultation window: it
// lists the theme once when the editing window closes, not at each save behind it.
void TestConsultation::themeChangeDerriereLEdition() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  QStringList pendant;
  f.w->ouvrirEdition = [&](QWidget* parent) {
    QDialog edition(parent);
    edition.setModal(true);
    edition.show();
    for (const Doc& doc : {Doc{"E", "Abeilles", "Le miel.", "Zoé", "insectes"}, Doc{"F", "Fourmis", "", "Luc", "insectes"}}) {
      QFile fichier(Chemin(d, "a.txt"));
      QVERIFY(fichier.open(QIODevice::Append));
      QVERIFY(fichier.write(Enregistrement(doc)) > 0);
      fichier.close();
      QTest::qWait(100); // the file watcher's notice arrives
      QEvent activation(QEvent::ActivationChange);
      QCoreApplication::sendEvent(f.w.get(), &activation);
      pendant.append(QString::number(f.titres()->nombre()));
    }
    edition.close();
  };
  f.cliquer("Btn_Edition");
  QCOMPARE(pendant, (QStringList{"4", "4"}));
  QCOMPARE(f.titres()->nombre(), 6);
  QCOMPARE(f.selection().size(), 6);
  QVERIFY(f.items(f.liste("Liste_Auteurs")).contains("Luc"));
}

void TestConsultation::aPropos() {
  QTemporaryDir d;
  Fenetre f(d.path());
  QTest::mouseClick(f.c<QWidget>("LogoAuteur"), Qt::LeftButton);
  QCOMPARE(QuestionsPosees().size(), 1);
  const Question q = QuestionsPosees().front();
  QCOMPARE(q.icone, Icone::Aucune);
  QCOMPARE(q.boutons, Boutons::Ok);
  QVERIFY(q.titre != f.w->windowTitle());
  QVERIFY(q.titre.startsWith(QStringLiteral("ORV2")));
  // The folder in use, which depends on how the program was installed and started.
  QVERIFY(q.texte.endsWith(QStringLiteral("Dossier des thèmes : ") + d.path() + u'/'));
  // No address that leads nowhere: the documentation, which exists (this build's README).
  const QString documentation = orv::CheminDocumentation(QCoreApplication::applicationDirPath());
  QVERIFY(QFileInfo(documentation).isFile());
  QVERIFY(q.texte.contains(QStringLiteral("Documentation : ") + documentation + u'\n'));
  QVERIFY(!q.texte.contains(u'@'));
}

void TestConsultation::entreePendantUneAttente() {
  Dossier d{{"a.txt", Theme("A", ExempleAD())}, {"b.txt", Theme("B", {{"E", "Seul", "", "", ""}})}};
  Fenetre f(d.path());
  QList<QWidget*> parents;
  f.w->ouvrirEdition = [&](QWidget* parent) { parents.append(parent); };
  // While the theme chosen loads, pending events run: the user's clicks, keys and close come then.
  InstallerSablier();
  bool dansLAttente = false, fermee = true;
  QTimer::singleShot(0, [&] {
    dansLAttente = QApplication::overrideCursor() != nullptr;
    f.cliquer("Btn_Edition");
    QTest::mouseClick(f.c<QWidget>("LogoAuteur"), Qt::LeftButton);
    f.taper(3, "chat");
    fermee = f.w->close();
  });
  f.cliquerItem(f.liste("Liste_themes"), 1);
  orv::DefinirCrochetsAttente({});
  QVERIFY(dansLAttente);
  QCOMPARE(f.w->fichierTheme(), QStringLiteral("b.txt"));
  QCOMPARE(f.saisie(1), QStringLiteral("Seul"));
  QCOMPARE(parents.size(), 0);
  QCOMPARE(QuestionsPosees().size(), 0);
  QCOMPARE(f.critere(3)->texte(), QString());
  QVERIFY(!fermee);
  QVERIFY(f.w->isVisible());
  // Once the theme is shown the window takes input again.
  f.cliquer("Btn_Edition");
  QCOMPARE(parents, QList<QWidget*>{f.w.get()});
}
// Another program changes the theme while the window reads it ("Tout": the listing lets pending
// events run), and the window hears of it then, from its file watcher or because the user comes
// back to it: the change is handled once the listing is over, never inside it, so the lists hold
// each title, keyword and author once.
void TestConsultation::changementPendantUneLecture_data() {
  QTest::addColumn<bool>("activation");
  QTest::newRow("surveillance du fichier") << false;
  QTest::newRow("retour à la fenêtre") << true;
}

void TestConsultation::changementPendantUneLecture() {
  QFETCH(bool, activation);
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  f.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
  auto* surveillance = f.w->findChild<QFileSystemWatcher*>();
  QVERIFY(surveillance);
  InstallerSablier();
  bool dansLaLecture = false, entendu = false;
  QTimer::singleShot(0, [&] {
    dansLaLecture = Occupe();
    QFile fichier(Chemin(d, "a.txt"));
    if (!fichier.open(QIODevice::Append) || fichier.write(Enregistrement({"E", "Abeilles", "Le miel.", "Zoé", "insectes"})) <= 0)
      return;
    fichier.close();
    if (activation) {
      QEvent retour(QEvent::ActivationChange);
      QCoreApplication::sendEvent(f.w.get(), &retour);
      entendu = true;
    } else {
      QSignalSpy signal(surveillance, &QFileSystemWatcher::fileChanged);
      entendu = signal.wait(5000);
    }
  });
  f.cliquer("Btn_Deselectionner");
  // What waited for the end of the listing runs from the event loop.
  QTest::qWait(50);
  orv::DefinirCrochetsAttente({});
  QVERIFY(dansLaLecture);
  QVERIFY(entendu);
  QCOMPARE(f.titresAffiches(),
           (QStringList{"Abeilles", "Châteaux de la Loire", "La souris", "Le chat noir", "Nuit d'été"}));
  QCOMPARE(f.selection().size(), 5);
  QCOMPARE(f.position(), QStringLiteral("1/5"));
  QCOMPARE(f.items(f.liste("Liste_MotsCles")), (QStringList{"animaux", "été", "histoire", "insectes", "nuit"}));
  QCOMPARE(f.items(f.liste("Liste_Auteurs")), (QStringList{"Anne", "Marc", "Paul", "Zoé"}));
}

QTEST_MAIN(TestConsultation)
#include "test_consultation.moc"
