// The marks of the words found, through the consultation window's real widgets: the worked
// example of the selection with its marks, the marks gone with "Tout", another theme or a
// selection without result, what a screen reader is told, F3 and Shift+F3, the colours in a light
// and a dark palette, the text and read-only state left as they were, a UTF-8 theme's characters
// outside the basic plane, and the editing window, which never marks.
#include "tests/consultation/Marques.h"

#include "creation/Creation.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace essais;
using namespace orv::ui;

namespace {

QPlainTextEdit* Texte(const Fenetre& f) { return f.c<QPlainTextEdit>("Saisie_2"); }

// The background of the text box's character at `position`, through the screen reader's interface.
QString AttributsLecteur(QWidget* boite, int position) {
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(boite);
  int debut = 0, fin = 0;
  return i->textInterface()->attributes(position, &debut, &fin);
}

// How many pixels of a box, drawn, carry the light palette's mark colour.
int PixelsMarques(QWidget* boite) {
  const QImage image = boite->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == QColor(0xFF, 0xE0, 0x66).rgb()) ++n;
  return n;
}

} // namespace

class TestConsultationMarques : public EssaiConsultation {
  Q_OBJECT
private slots:
  void exempleDeLaSelection();
  void finDeLaChaine();
  void lecteurDEcran();
  void touchesF3();
  void couleurs();
  void texteEtLectureSeuleInchanges();
  void themeUtf8();
  void editionSansMarque();
};

// The worked example: each document found shows the places of its field that the chain found.
void TestConsultationMarques::exempleDeLaSelection() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  QVERIFY(SansMarque(f));

  f.taper(0, "Chat");
  f.taper(2, "souris");
  f.cliquer("btn_Selectionner");
  QCOMPARE(f.saisie(1), QStringLiteral("La souris"));
  QCOMPARE(TextesMarques(f, 2), (QStringList{"chat", "souris"}));
  QCOMPARE(TextesMarques(f, 1), QStringList{}); // the title was not searched
  // Reached by the scroll bar, then by the title list.
  f.defilement()->definirValeur(2);
  QCOMPARE(f.saisie(1), QStringLiteral("Le chat noir"));
  QCOMPARE(TextesMarques(f, 2), QStringList{"chat"});
  f.titres()->definirIndex(0);
  QCOMPARE(TextesMarques(f, 2), (QStringList{"chat", "souris"}));

  // The keyword nuit: A shows its text's match and its keyword.
  ListeTriee* mots = f.liste("Liste_MotsCles");
  f.cliquerItem(mots, mots->chercherExact("nuit"));
  f.cliquer("btn_Selectionner");
  QCOMPARE(f.saisie(1), QStringLiteral("Le chat noir"));
  QCOMPARE(TextesMarques(f, 2), QStringList{"chat"});
  QCOMPARE(TextesMarques(f, 4), QStringList{"nuit"});
  QCOMPARE(TextesMarques(f, 1), QStringList{});
  QCOMPARE(TextesMarques(f, 3), QStringList{});

  // Paul finds nothing: the whole theme again, without a mark, wherever the user goes.
  f.option(2)->setChecked(true);
  f.taper(0, "Paul");
  f.cliquer("btn_Selectionner");
  QCOMPARE(DerniereQuestion(), QStringLiteral("Aucun document trouvé :"));
  for (int i = 1; i <= 4; ++i) {
    f.defilement()->definirValeur(i);
    QVERIFY(SansMarque(f));
  }
}

// "Tout" and another theme end the chain: no mark stays, on the document shown or the next.
void TestConsultationMarques::finDeLaChaine() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}, {"b.txt", Theme("Bêtes", ExempleAD())}};
  Fenetre f(d.path());
  for (const char* fin : {"Btn_Deselectionner", "Liste_themes"}) {
    f.taper(0, "chat");
    f.taper(1, "Le");
    f.option(1)->setChecked(true);
    f.cliquer("btn_Selectionner");
    QCOMPARE(TextesMarques(f, 2), (QStringList{"Le", "chat"}));
    if (QByteArray(fin) == "Liste_themes") {
      ListeTriee* themes = f.liste("Liste_themes");
      f.cliquerItem(themes, themes->index() == 0 ? 1 : 0);
    } else {
      f.cliquer(fin);
    }
    QVERIFY2(SansMarque(f), fin);
    for (int i = 1; i <= f.titres()->nombre(); ++i) {
      f.defilement()->definirValeur(i);
      QVERIFY2(SansMarque(f), fin);
    }
  }
}

// A screen reader reads the mark of the text box as the characters' background, and the marked
// words of a one-line box in its description; both go with the marks.
void TestConsultationMarques::lecteurDEcran() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  f.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
  QWidget* titre = f.boite(1);
  const QString descriptionTitre = titre->accessibleDescription();
  QVERIFY(!AttributsLecteur(Texte(f), 1).contains("background-color"));
  f.option(0)->setChecked(true);
  f.taper(0, "chat");
  f.taper(1, "noir");
  f.cliquer("btn_Selectionner");
  QCOMPARE(f.saisie(1), QStringLiteral("Le chat noir"));
  QCOMPARE(TextesMarques(f, 1), (QStringList{"chat", "noir"}));
  QVERIFY(titre->accessibleDescription().contains(QStringLiteral("Trouvé : « chat », « noir »")));
  // The one-line box draws them: "Le " stays on the box's own background.
  QVERIFY(PixelsMarques(titre) > 50);
  const QImage dessin = titre->grab().toImage();
  QVERIFY(dessin.pixelColor(6, dessin.height() / 2) != QColor(0xFF, 0xE0, 0x66));
  // They stay while the user moves through the box, focus, caret and selection.
  const int avant = PixelsMarques(titre);
  titre->setFocus();
  Touche(Qt::Key_End);
  Touche(Qt::Key_Home, Qt::ShiftModifier);
  Touche(Qt::Key_Right);
  f.boite(3)->setFocus();
  QCOMPARE(PixelsMarques(titre), avant);

  f.cliquer("Btn_Deselectionner");
  f.taper(0, "chat");
  f.cliquer("btn_Selectionner");
  f.defilement()->definirValeur(2); // A: "Un chat dort."
  const QString marque = AttributsLecteur(Texte(f), 4);
  QVERIFY2(marque.contains("background-color:rgb(255,224,102)"), qPrintable(marque));
  QVERIFY(!AttributsLecteur(Texte(f), 1).contains("background-color"));
  QVERIFY(Texte(f)->accessibleDescription().contains(QStringLiteral("1 passage trouvé marqué")));
  QVERIFY(Texte(f)->accessibleDescription().contains(QStringLiteral("F3")));
  QVERIFY(Texte(f)->toolTip().contains(QStringLiteral("Maj+F3")));

  f.cliquer("Btn_Deselectionner");
  QVERIFY(!AttributsLecteur(Texte(f), 1).contains("background-color"));
  QCOMPARE(titre->accessibleDescription(), descriptionTitre);
  QCOMPARE(PixelsMarques(titre), 0);
  QCOMPARE(PixelsMarques(Texte(f)), 0);
  QVERIFY(!Texte(f)->accessibleDescription().contains(QStringLiteral("passage")));
}

// F3 brings each marked place of a long text into view in turn, Shift+F3 goes back, both wrap;
// the box stays read-only and its text as it was.
void TestConsultationMarques::touchesF3() {
  QStringList lignes;
  for (int i = 0; i < 200; ++i) lignes.append(i == 5 || i == 100 || i == 190 ? "Un chat ici." : "Rien.");
  QTemporaryDir d;
  QVERIFY(Ecrire(Chemin(d, "a.txt"), Theme("Long", {{"A", "Le long", lignes.join('|'), "Anne", ""}})));
  Fenetre f(d.path());
  f.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
  f.taper(0, "chat");
  f.cliquer("btn_Selectionner");
  QPlainTextEdit* texte = Texte(f);
  const QString avant = f.saisie(2);
  QCOMPARE(TextesMarques(f, 2), (QStringList{"chat", "chat", "chat"}));
  const auto& places = f.w->findChild<orv::Marquage*>()->marques(2);
  QCOMPARE(places.size(), std::size_t{3});
  QScrollBar* barre = texte->verticalScrollBar();
  QCOMPARE(barre->value(), 0);

  f.boite(1)->setFocus(); // the keys work wherever the focus is in the window
  const int attendu[] = {0, 1, 2, 0};
  int vue = -1;
  for (int i : attendu) {
    Touche(Qt::Key_F3);
    QCOMPARE(texte->textCursor().position(), places[static_cast<std::size_t>(i)].first);
    QVERIFY(texte->cursorRect().top() >= 0 && texte->cursorRect().bottom() <= texte->viewport()->height());
    if (i == 2) QVERIFY(barre->value() > vue);
    vue = barre->value();
  }
  for (int i : {2, 1, 0, 2}) {
    Touche(Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(texte->textCursor().position(), places[static_cast<std::size_t>(i)].first);
    QVERIFY(texte->cursorRect().top() >= 0 && texte->cursorRect().bottom() <= texte->viewport()->height());
  }
  QVERIFY(texte->isReadOnly());
  QCOMPARE(f.saisie(2), avant);
  QVERIFY(!texte->textCursor().hasSelection());
}

// Light yellow under black in a light palette, dark amber under white in a dark one; a palette
// change recolours the marks shown.
void TestConsultationMarques::couleurs() {
  QPalette clair;
  clair.setColor(QPalette::Base, Qt::white);
  QPalette sombre;
  sombre.setColor(QPalette::Base, QColor(30, 30, 30));
  sombre.setColor(QPalette::Text, QColor(230, 230, 230));
  const QTextCharFormat c = orv::Marquage::FormatMarque(clair), s = orv::Marquage::FormatMarque(sombre);
  QCOMPARE(c.background().color(), QColor(0xFF, 0xE0, 0x66));
  QCOMPARE(c.foreground().color(), QColor(Qt::black));
  QCOMPARE(s.background().color(), QColor(0x80, 0x60, 0x00));
  QCOMPARE(s.foreground().color(), QColor(Qt::white));

  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  f.taper(0, "chat");
  f.cliquer("btn_Selectionner");
  QPlainTextEdit* texte = Texte(f);
  QTextCursor curseur(texte->document());
  curseur.setPosition(6); // "Le chat chasse la souris.": inside "chat"
  QCOMPARE(curseur.charFormat().background().color(), QColor(0xFF, 0xE0, 0x66));
  texte->setPalette(sombre);
  curseur.setPosition(6);
  QCOMPARE(curseur.charFormat().background().color(), QColor(0x80, 0x60, 0x00));
  QCOMPARE(TextesMarques(f, 2), QStringList{"chat"});
}

// The marks change neither a box's text nor its state; typing in the keyword box, which takes
// typing, drops its marks, which no longer sit on the words found.
void TestConsultationMarques::texteEtLectureSeuleInchanges() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  f.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
  ListeTriee* mots = f.liste("Liste_MotsCles");
  f.cliquerItem(mots, mots->chercherExact("animaux"));
  f.cliquer("btn_Selectionner");
  QCOMPARE(TextesMarques(f, 4), QStringList{"animaux"});
  QCOMPARE(f.boites(), (QStringList{"B", "La souris", "Le chat chasse la souris.", "Paul", "animaux"}));
  for (int i : {1, 2, 3}) QVERIFY(f.boite(i)->property("readOnly").toBool());
  QVERIFY(!f.boite(4)->property("readOnly").toBool());
  QVERIFY(!Texte(f)->document()->isUndoAvailable());

  f.boite(4)->setFocus();
  Touche(Qt::Key_End);
  Frapper("x");
  QCOMPARE(f.saisie(4), QStringLiteral("animauxx"));
  QCOMPARE(TextesMarques(f, 4), QStringList{});
  // The next document is marked again.
  f.defilement()->definirValeur(2);
  QCOMPARE(TextesMarques(f, 4), QStringList{"animaux"});
}

// In a UTF-8 theme the marks fall on the words, after characters that Windows-1252 lacks and
// characters that take two UTF-16 units.
void TestConsultationMarques::themeUtf8() {
  QTemporaryDir d;
  QVERIFY(
      Ecrire(Chemin(d, "a.txt"), Theme("Signes", {{"A", "✓ Chat 😀 noir", "中文 chat | 😀 chat, été", "Zoé", "✓/chat/😀"}},
                                       orv::Encodage::Utf8)));
  Fenetre f(d.path());
  f.option(0)->setChecked(true);
  f.taper(0, "chat");
  f.cliquer("btn_Selectionner");
  QCOMPARE(TextesMarques(f, 1), QStringList{"Chat"});
  f.option(1)->setChecked(true);
  f.taper(0, "chat");
  f.taper(1, "été");
  f.cliquer("btn_Selectionner");
  QCOMPARE(TextesMarques(f, 2), (QStringList{"chat", "chat", "été"}));
  f.option(3)->setChecked(true);
  f.critere(0)->definirTexte(QStringLiteral("😀")); // one character of two UTF-16 units

  f.cliquer("btn_Selectionner");
  QCOMPARE(QuestionsPosees().size(), 0);
  QCOMPARE(TextesMarques(f, 4), QStringList{"😀"});
  QCOMPARE(TextesMarques(f, 1), QStringList{"Chat"});
}

// The editing window, opened over a window that shows marks, shows none.
void TestConsultationMarques::editionSansMarque() {
  Dossier d{{"a.txt", Theme("Animaux", ExempleAD())}};
  Fenetre f(d.path());
  f.taper(0, "chat");
  f.cliquer("btn_Selectionner");
  QVERIFY(!SansMarque(f));
  bool vue = false;
  f.w->ouvrirEdition = [&](QWidget* parent) {
    orv::Creation edition(d.path(), parent);
    edition.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edition));
    QCOMPARE(edition.findChildren<orv::Marquage*>().size(), 0);
    auto* texte = edition.findChild<QPlainTextEdit*>("Saisie_2");
    QVERIFY(!texte->toPlainText().isEmpty());
    QTextCursor c(texte->document());
    for (int i = 1; i < texte->document()->characterCount(); ++i) {
      c.setPosition(i);
      QCOMPARE(c.charFormat().background().style(), Qt::NoBrush);
    }
    vue = true;
    edition.close();
  };
  f.cliquer("Btn_Edition");
  QVERIFY(vue);
}

QTEST_MAIN(TestConsultationMarques)
#include "test_consultation_marques.moc"
