// Windows built from tables: each window lists its controls in a table of its own, one row per
// control as the window's layout gives it (name, kind, place in twips, font, caption, tooltip,
// parent frame, looks), and one function builds them.  What the controls do (connections,
// handlers) stays in the window class, which finds its controls by name.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

namespace orv::ui {

enum class Genre {
  Etiquette,  // QLabel
  Bouton,     // QPushButton, never a default button
  Zone,       // ZoneTexte, single line
  ZoneMulti,  // ZoneTexteMulti
  Liste,      // ListeTriee
  Deroulante, // ListeDeroulante
  Defilement, // Defilement (horizontal)
  Option,     // QRadioButton
  Image,      // Image (answers a click); the caption is its text
  Cadre,      // QFrame without border; its children are placed relative to it
  Rectangle,  // filled rectangle in the background colour, behind the controls
  Trait,      // line from (gauche, haut) to (largeur, hauteur), 2 pixels, in the text colour
};

// A font by family and size in points; a row without family keeps the window's font.  The symbol
// font "Wingdings" stands for its arrows: the caption is then the symbol's code (one byte).
struct Fonte {
  const char* famille = nullptr;
  double points = 0;
  bool gras = false;
  bool italique = false;
};

// Looks beyond place, font and caption, combined with |.
enum Aspect : unsigned {
  Normal = 0,
  Droite = 1,       // text aligned right
  Centre = 2,       // text centred
  Cache = 4,        // never visible
  LectureSeule = 8, // text box the user cannot type in
  Inactif = 16,     // disabled when the window opens
  Opaque = 32,      // label with an opaque background (the background colour, else the button face)
  Retour = 64,      // label whose text wraps to several lines
};

inline constexpr std::int32_t SansCouleur = -1;

struct Controle {
  const char* nom;
  Genre genre;
  int gauche, haut, largeur, hauteur; // twips, relative to the parent
  Fonte police;
  const char* legende = nullptr; // UTF-8
  const char* bulle = nullptr;   // tooltip, UTF-8
  const char* parent = nullptr;  // name of the frame that holds it; the window when none
  unsigned aspect = Normal;
  std::int32_t texte = SansCouleur; // 0xRRGGBB
  std::int32_t fond = SansCouleur;  // 0xRRGGBB
};

// A control's name for a screen reader where neither its caption, its tooltip nor a label beside
// it names it.
struct NomLecteur {
  const char* controle;
  const char* nom; // UTF-8
};

// Builds the controls of `fenetre`, in the table's order, each named after its row (objectName),
// then gives each control a person can reach the name a screen reader says (accessibleName):
// - a button by its caption, or by its tooltip when the caption is a glyph (an arrow, "X");
// - a text box with a tooltip by the tooltip, which says what to type;
// - any other control by the label on its line to its left (option buttons between are passed
//   over: they stand beside the box they choose), else by the label just above it; an option
//   button by that label, its caption being hidden; then by its tooltip;
// - where none of these fits, by `noms`.
// A label's caption gives its words: no access-key mark, no closing colon.  The controls never
// shown and the decorations are left out of what the reader finds.
void Construire(QWidget* fenetre, std::span<const Controle> controles, std::span<const NomLecteur> noms = {});

// A window of fixed layout, as both windows are: named, captioned, white, of a fixed client size in
// twips, centred when it opens, with a close box and a minimise button but no maximise button;
// then its controls built from its table.  `genre`: Qt::Window or Qt::Dialog.  A screen reader
// finds it as a window (a dialog for Qt::Dialog) named by its caption.
void ConstruireFenetre(QWidget* fenetre, const QString& nom, const QString& titre, Qt::WindowType genre, int largeur,
                       int hauteur, std::span<const Controle> controles, std::span<const NomLecteur> noms = {});

// Ties labels to the boxes they name, {label, box} by name: the label's access key (the letter
// after "&" in its caption, underlined) focuses the box, or chooses it when it is an option.
void Associer(QWidget* fenetre, std::initializer_list<std::pair<const char*, const char*>> paires);
// The order in which Tab goes through the named controls (the others keep their place).
void OrdreTabulation(QWidget* fenetre, std::initializer_list<const char*> noms);

// The control of `fenetre` named `nom`; a missing control is a fault of the window's table.
QWidget* Controle_(QWidget* fenetre, const QString& nom);
template <class T> void Prendre(QWidget* fenetre, T*& cible, const QString& nom) {
  cible = static_cast<T*>(Controle_(fenetre, nom));
}
// Many at once: Prendre(fenetre, "Btn_A", Btn_A, "Liste_B", Liste_B, ...).
inline void Prendre(QWidget*) {}
template <class T, class... Reste> void Prendre(QWidget* fenetre, const char* nom, T*& cible, Reste&&... reste) {
  Prendre(fenetre, cible, QString::fromUtf8(nom));
  Prendre(fenetre, std::forward<Reste>(reste)...);
}

// What a table is written with: the kinds, the looks and the fonts of the windows.
namespace tables {
using enum Genre;
using enum Aspect;
inline constexpr Fonte Defaut{};
inline constexpr Fonte Arial825{"Arial", 8.25};
inline constexpr Fonte Arial825Italique{"Arial", 8.25, false, true};
inline constexpr Fonte Arial975{"Arial", 9.75};
inline constexpr Fonte Arial975Italique{"Arial", 9.75, false, true};
inline constexpr Fonte Arial12{"Arial", 12};
inline constexpr Fonte Arial12Gras{"Arial", 12, true};
inline constexpr Fonte Courier{"Courier New", 11.25};
inline constexpr Fonte SansSerif975{"MS Sans Serif", 9.75};
inline constexpr Fonte Wingdings12{"Wingdings", 12};
} // namespace tables

} // namespace orv::ui
