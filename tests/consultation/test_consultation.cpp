// The consultation window through its real widgets, on small theme folders made for each test.
#include "consultation/Consultation.h"
#include "toolkit/Controles.h"
#include "toolkit/Dialogues.h"
#include "tests/consultation/Fixtures.h"
#include "tests/commun/Pilote.h"
#include "store/Procedures.h"
#include "toolkit/Sablier.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace essais;
using namespace orv::ui;

namespace {

const QString Indication = QStringLiteral("On obtient un ET logique en faisant plusieurs sélections de suite.");
const QColor Violet(192, 0, 192);

// The window driven through its controls, with what only this window has.
class Fenetre : public Pilote<orv::Consultation> {
public:
  explicit Fenetre(const QString& dossier) : Pilote(std::make_unique<orv::Consultation>(dossier)) {
    w->ouvrirDocument = [this](const QString& chemin) { ouverts.append(chemin); };
    w->show();
  }
  ZoneTexte* critere(int i) const { return c<ZoneTexte>(QStringLiteral("Saisie_Critere_%1").arg(i)); }
  QRadioButton* option(int i) const { return c<QRadioButton>(QStringLiteral("Option_Sel_%1").arg(i)); }
  QStringList selection() const { return items(liste("Liste_sel")); }
  int optionChoisie() const {
    for (int i = 0; i < 4; ++i)
      if (option(i)->isChecked()) return i;
    return -1;
  }
  QColor couleurSel() const { return etiquette("Etiq_Sel")->palette().color(QPalette::WindowText); }
  void cliquer(const char* bouton) const { QTest::mouseClick(this->bouton(bouton), Qt::LeftButton); }
  // The user types in a criterion box.
  void taper(int boite, const QString& texte) const { Taper(critere(boite), texte); }

  QStringList ouverts;
};

QString DerniereQuestion() {
  const auto& q = QuestionsPosees();
  return q.isEmpty() ? QString() : q.back().texte;
}

} // namespace

class TestConsultation : public QObject {
  Q_OBJECT

private slots:
  void init() {
    Repondeur r;
    r.message = [](const Question&) { return Reponse::Ok; };
    InstallerRepondeur(r);
    OublierQuestions();
  }
  void cleanup() {
    RetirerRepondeur();
    orv::essai::EchouerAuPas(0);
  }

  void chargementSansTheme();
  void chargementThemeVide();
  void chargementPremierTheme();
  void criteresAuChangementDeTheme();
  void titresEtDefilementEnPhase();
  void themePlusCourtAfficheLePremier();
  void barresEnSautsDeLigne();
  void clicsMotsClesEtAuteurs();
  void exempleDeLaSelection();
  void casDeSelection_data();
  void casDeSelection();
  void selectionSansCritere();
  void exportDocumentUnique();
  void exportDocumentsMultiples();
  void exportEchecEcriture();
  void exportBloqueParUnDossier();
  void exportSurUnTheme();
  void themeDisparu();
  void aPropos();
  void entreePendantUneAttente();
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

void TestConsultation::exempleDeLaSelection() {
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

void TestConsultation::casDeSelection_data() {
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

void TestConsultation::casDeSelection() {
  QFETCH(int, champ);
  QFETCH(QStringList, criteres);
  QFETCH(QStringList, trouves);
  QFETCH(QString, legende);
  QTemporaryDir d;
  // "Leçon" has no author line: it never enters a selection on the author field.
  QByteArray theme = Theme("Bord", ExempleAD());
  theme += Cp("[ID]L\r\n[TITRE]Leçon\r\n[TEXTE]Le chat, puis|noir.\r\n[MOTS_CLES]\r\n-----\r\n");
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
}

void TestConsultation::selectionSansCritere() {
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

void TestConsultation::exportDocumentUnique() {
  QTemporaryDir d;
  const QString long80 = "Alpha " + QString(74, 'x');
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("A", {{"X1", long80, "Ligne 1|Ligne 2", "Au|teur", "k"},
                                                 {"X2", "Beta", "Étaler la pâte.", "Moi", ""}})));
  Fenetre f(d.path());
  f.cliquer("Btn_ImprimerCourant");
  const QString chemin = d.path() + "/Sortie_document_unique.txt";
  QCOMPARE(f.ouverts, QStringList{chemin});
  QCOMPARE(Lire(chemin), Cp(long80) + "\r\n\r\nLigne 1\r\nLigne 2\r\n\r\nAu\r\nteur\r\n\r\n");
  f.defilement()->definirValeur(2);
  f.cliquer("Btn_ImprimerCourant");
  QCOMPARE(Lire(chemin), QByteArray("Beta\r\n\r\n\xC9taler la p\xE2te.\r\n\r\nMoi\r\n\r\n"));
  QCOMPARE(f.ouverts.size(), 2);
  // The window is left as it was.
  QCOMPARE(f.saisie(1), QStringLiteral("Beta"));
  QCOMPARE(f.titres()->index(), 1);
}

void TestConsultation::exportDocumentsMultiples() {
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
                             "Beta\r\n\xC9taler la p\xE2te.\r\n\r\n" + tirets + "\r\n" + Cp(long80) +
                             "\r\ng\r\nTrois\r\n" + tirets + "\r\n";
  QCOMPARE(Lire(chemin), attendu);

  // A document removed from the file since the list was made is left out.
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("A", {{"X3", long80, "g", "Trois", ""}, {"X2", "Beta", "b", "", ""}})));
  f.cliquer("Btn_ImprimerSelectionnes");
  QCOMPARE(Lire(chemin), "Beta\r\nb\r\n\r\n" + tirets + "\r\n" + Cp(long80) + "\r\ng\r\nTrois\r\n" + tirets + "\r\n");
  QCOMPARE(f.titres()->nombre(), 3);
}

void TestConsultation::exportEchecEcriture() {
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

void TestConsultation::exportBloqueParUnDossier() {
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

// A theme standing at an export's name is never replaced: the export is refused with a message.
void TestConsultation::exportSurUnTheme() {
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

QTEST_MAIN(TestConsultation)
#include "test_consultation.moc"
