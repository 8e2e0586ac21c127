/*
 * Turns the windows' twip and point measures into Qt geometry and pixel-sized fonts, and sets text
 * and background colours through palettes. A window is centred on its screen the first time the
 * program shows it, by a one-shot event filter that deletes itself afterwards.
 */
#include "toolkit/Mesures.h"

#include <QEvent>

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace orv::ui {

QFont Police(const QString& famille, double points, bool gras, bool italique) {
  QFont f(famille);
  // The old bitmap sans has no metric equivalent here: the Arial equivalent is the closest in width.
  if (famille.compare(u"MS Sans Serif", Qt::CaseInsensitive) == 0)
    f.setFamilies({famille, QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
  // Courier asks for a monospace substitute; Wingdings gets no hint at all, and every other family
  // asks for a sans serif.
  if (famille.contains(u"Courier", Qt::CaseInsensitive))
    f.setStyleHint(QFont::TypeWriter);
  else if (famille.compare(u"Wingdings", Qt::CaseInsensitive) != 0)
    f.setStyleHint(QFont::SansSerif);
  // Points become pixels at 96 dpi, rounded: 9 points give 12 pixels, and 8 points give 10.67, so
  // 11.
  f.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
  f.setBold(gras);
  f.setItalic(italique);
  return f;
}

void Placer(QWidget* w, int gauche, int haut, int largeur, int hauteur) {
  const QRect r = RectTwips(gauche, haut, largeur, hauteur);
  w->move(r.topLeft());
  w->setFixedSize(r.size());
}

void CouleurTexte(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  // Text colour is set in the active and inactive groups only, so disabled controls keep the
  // style's greyed text.
  for (auto groupe : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(groupe, QPalette::WindowText, c);
    p.setColor(groupe, QPalette::Text, c);
    p.setColor(groupe, QPalette::ButtonText, c);
  }
  w->setPalette(p);
}

void CouleurFond(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Button, c);
  w->setPalette(p);
}

void FondOpaque(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

void TailleFixeTwips(QWidget* fenetre, int largeur, int hauteur) {
  fenetre->setFixedSize(Px(largeur), Px(hauteur));
}

namespace {

void Centrer(QWidget* fenetre) {
  // Falls back to the primary screen while the window has none; with no screen at all the window
  // stays where it is.
  QScreen* ecran = fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
  if (!ecran) return;
  const QRect zone = ecran->availableGeometry();
  // The frame geometry includes the decorations, so the whole window is centred in the screen's
  // available area.
  QRect cadre = fenetre->frameGeometry();
  cadre.moveCenter(zone.center());
  fenetre->move(cadre.topLeft());
}

// Centres its window when the program first shows it, then goes away.
class CentrageALOuverture : public QObject {
public:
  // Parented to the window, so it is deleted with it even if the window is never shown.
  explicit CentrageALOuverture(QWidget* fenetre) : QObject(fenetre) { fenetre->installEventFilter(this); }
  bool eventFilter(QObject* objet, QEvent* e) override {
    // Spontaneous Show events come from the window system, such as a restore; only the program's
    // own first show centres.
    if (e->type() == QEvent::Show && !e->spontaneous()) {
      Centrer(static_cast<QWidget*>(objet));
      objet->removeEventFilter(this);
      deleteLater();
    }
    // Answering false lets the Show event still reach the window.
    return false;
  }
};

} // namespace

void CentrerALOuverture(QWidget* fenetre) { new CentrageALOuverture(fenetre); }

} // namespace orv::ui
