// What the window tests share to drive a window through its real widgets: its controls by name,
// the document view (title list, scroll bar, position, the five boxes), clicks and typing.
#pragma once

#include "toolkit/Controles.h"
#include "tests/commun/Themes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <initializer_list>
#include <memory>
#include <utility>

namespace essais {

using namespace orv::ui;

// A file of a test's folder.
inline QString Chemin(const QTemporaryDir& d, const QString& nom) { return QDir(d.path()).filePath(nom); }

// A test's folder, with the files it starts with: Dossier d{{"r.txt", Theme(...)}}.
class Dossier : public QTemporaryDir {
public:
  Dossier(std::initializer_list<std::pair<const char*, QByteArray>> fichiers) {
    for (const auto& [nom, octets] : fichiers)
      if (!Ecrire(Chemin(*this, QString::fromUtf8(nom)), octets)) qFatal("cannot write %s", nom);
  }
};

// One key event per character: the test library cannot type accented letters in one go.  The
// user clicks at the end of the box and types.
inline void Taper(QWidget* z, const QString& texte) {
  z->setFocus();
  if (auto* ligne = qobject_cast<QLineEdit*>(z)) ligne->end(false);
  if (auto* multi = qobject_cast<QPlainTextEdit*>(z)) multi->moveCursor(QTextCursor::End);
  for (QChar ch : texte) {
    if (ch == u'\n')
      QTest::keyClick(z, Qt::Key_Return);
    else
      QTest::sendKeyEvent(QTest::Click, z, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// Where one of a scroll bar's arrows lies, as its style draws it.
inline QPoint Fleche(QScrollBar* barre, bool droite) {
  QStyleOptionSlider option;
  option.initFrom(barre);
  option.orientation = barre->orientation();
  option.minimum = barre->minimum();
  option.maximum = barre->maximum();
  option.sliderPosition = barre->sliderPosition();
  option.sliderValue = barre->value();
  option.singleStep = barre->singleStep();
  option.pageStep = barre->pageStep();
  option.upsideDown = barre->invertedAppearance();
  return barre->style()
      ->subControlRect(QStyle::CC_ScrollBar, &option,
                       droite ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine, barre)
      .center();
}

// A click on a scroll bar's arrow as a desktop delivers it: the button is let go while the
// document that the press displays is being read (the hourglass lets events run), then the user
// waits longer than a held button takes to repeat.
inline void ClicFleche(QScrollBar* barre, bool droite = true) {
  const QPoint p = Fleche(barre, droite);
  QTimer::singleShot(0, barre, [barre, p] { QTest::mouseRelease(barre, Qt::LeftButton, {}, p); });
  QTest::mousePress(barre, Qt::LeftButton, {}, p);
  QTest::qWait(700);
}

// Keys pressed where the focus is, as a person at the keyboard does: no control is named.
inline void Touche(Qt::Key touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier) {
  QWidget* cible = QApplication::focusWidget();
  if (!cible) cible = QApplication::activeWindow();
  if (!cible) qFatal("no window has the keyboard");
  QTest::keyClick(cible, touche, modificateurs);
}
// Alt and a letter: the access key of a button or a label.  A button is pressed a little after
// its access key, as the desktop shows it going down.
inline void Acces(char lettre) {
  Touche(static_cast<Qt::Key>(Qt::Key_A + (lettre - 'a')), Qt::AltModifier);
  QTest::qWait(150);
}
// Text typed where the focus is, one key event per character.
inline void Frapper(const QString& texte) {
  for (QChar ch : texte) {
    QWidget* cible = QApplication::focusWidget();
    if (!cible) qFatal("no control has the keyboard");
    if (ch == u'\n')
      QTest::keyClick(cible, Qt::Key_Return);
    else
      QTest::sendKeyEvent(QTest::Click, cible, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// The window `w`, shown, with access to its controls by name.
template <class Fenetre> class Pilote {
public:
  explicit Pilote(std::unique_ptr<Fenetre> fenetre) : w(std::move(fenetre)) {}

  template <class T = QWidget> T* c(const QString& nom) const {
    T* t = w->template findChild<T*>(nom);
    if (!t) qFatal("no control %s", qPrintable(nom));
    return t;
  }
  ListeTriee* liste(const char* nom) const { return c<ListeTriee>(QLatin1String(nom)); }
  ListeDeroulante* titres() const { return c<ListeDeroulante>("Liste_titres"); }
  Defilement* defilement() const { return c<Defilement>("Defilement_titres"); }
  QPushButton* bouton(const char* nom) const { return c<QPushButton>(QLatin1String(nom)); }
  QLabel* etiquette(const char* nom) const { return c<QLabel>(QLatin1String(nom)); }
  ZoneTexte* zone(const char* nom) const { return c<ZoneTexte>(QLatin1String(nom)); }
  QString position() const { return etiquette("Etiq_Position")->text(); }

  // The document boxes: box 2 is the multi-line text.
  QWidget* boite(int i) const {
    if (i == 2) return c<ZoneTexteMulti>("Saisie_2");
    return c<ZoneTexte>(QStringLiteral("Saisie_%1").arg(i));
  }
  QString saisie(int i) const {
    if (i == 2) return c<ZoneTexteMulti>("Saisie_2")->texte();
    return c<ZoneTexte>(QStringLiteral("Saisie_%1").arg(i))->texte();
  }
  QStringList boites() const {
    QStringList r;
    for (int i = 0; i < 5; ++i) r.append(saisie(i));
    return r;
  }

  // The titles as the list shows them, without the identifier column.
  QStringList titresAffiches() const {
    QStringList r;
    for (int i = 0; i < titres()->nombre(); ++i) r.append(titres()->texte(i).left(75).trimmed());
    return r;
  }
  QString titreChoisi() const {
    const int i = titres()->index();
    return i < 0 ? QString() : titres()->texte(i).left(75).trimmed();
  }
  QStringList items(const ListeTriee* l) const { return l->modele()->items(); }

  void cliquerItem(ListeTriee* l, int i) const {
    l->scrollTo(l->model()->index(i, 0));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->model()->index(i, 0)).center());
  }
  void taper(QWidget* z, const QString& texte) const { Taper(z, texte); }

  std::unique_ptr<Fenetre> w;
};

} // namespace essais
