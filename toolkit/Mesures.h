// Layout units and looks of the windows: positions and sizes are given in twips (1/1440 inch),
// 15 twips to a pixel at 96 dots per inch; font sizes are given in points and turned into pixel
// sizes on the same 96 dpi basis, so that text keeps its proportion to the controls whatever the
// screen's logical resolution (Qt scales the whole on high-density screens).
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>


namespace orv::ui {

inline constexpr int TwipsParPixel = 15;

constexpr int Px(int twips) {
  return twips >= 0 ? (twips + TwipsParPixel / 2) / TwipsParPixel : -((-twips + TwipsParPixel / 2) / TwipsParPixel);
}

// left, top, width, height in twips -> pixel rectangle.
inline QRect RectTwips(int gauche, int haut, int largeur, int hauteur) {
  return QRect(Px(gauche), Px(haut), Px(largeur), Px(hauteur));
}

// A font asked by family name and size in points (the families the windows name: "Arial",
// "Courier New", "MS Sans Serif", "Wingdings"; the font configuration maps them to the metric
// equivalents installed).
QFont Police(const QString& famille, double points, bool gras = false, bool italique = false);

// Places a control: parent-relative geometry in twips, fixed size.
void Placer(QWidget* w, int gauche, int haut, int largeur, int hauteur);

// Text colour (window text, text and button text roles) and background colour of a control.
void CouleurTexte(QWidget* w, const QColor& c);
void CouleurFond(QWidget* w, const QColor& c);
// Opaque background in the given colour (autoFillBackground).
void FondOpaque(QWidget* w, const QColor& c);

// The window's placement: fixed client size in twips, centred on the screen that holds it when it
// is first shown.
void TailleFixeTwips(QWidget* fenetre, int largeur, int hauteur);
void CentrerALOuverture(QWidget* fenetre);

} // namespace orv::ui

namespace orv::ui {

// The arrows that the windows draw with characters of the Wingdings symbol font, as the Unicode
// arrows that ordinary fonts carry: 0xE7 left, 0xE8 right, 0xE9 up, 0xEA down.
inline QString SymboleWingdings(unsigned char code) {
  switch (code) {
  case 0xE7: return QString(QChar(0x21E6));
  case 0xE8: return QString(QChar(0x21E8));
  case 0xE9: return QString(QChar(0x21E7));
  case 0xEA: return QString(QChar(0x21E9));
  default: return QString(QChar(static_cast<char16_t>(code)));
  }
}

} // namespace orv::ui
