// The marks of the words found, in the consultation window.  While a chain of selections is in
// force, the boxes of the displayed document show with a background colour every place where one
// of the chain's criteria matched in the field that criterion searched (Correspondances.h gives
// the places, by the selection's own rules); the chain ends, and the marks go, when a theme is
// loaded again ("Tout", another theme, a selection that found nothing).  F3 and Shift+F3 move the
// text box's view from one marked place to the next.  Nothing here changes a box's text or makes
// it editable.
//
// How a screen reader learns of a mark: in the text box the mark is the characters' own format in
// the box's document, which Qt's accessible text interface reports as a text attribute
// ("background-color"); Qt's one-line boxes report no text attributes at all, so there the mark is
// drawn through the box's text layout and the box's accessible description names the marked
// words.
#pragma once

#include "store/Encodage.h"
#include "store/Theme.h"

#include <QObject>
#include <QString>
#include <QTextCharFormat>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPalette;

namespace orv {

class Marquage : public QObject {
  Q_OBJECT
public:
  // Takes the document boxes Saisie_1 to Saisie_4 of the consultation window `fenetre` by name
  // and gives the window its keys F3 and Shift+F3.
  explicit Marquage(QWidget* fenetre);

  // A selection found documents: its field and search forms (FormeRecherche, Windows-1252 form)
  // join the chain.
  void ajouter(int champ, std::vector<std::string> formes);
  // The chain is over: no mark any more.
  void oublier();
  bool enVigueur() const { return !chaine_.empty(); }
  // The boxes now show this record (its stored values, in the theme's encoding): its places marked.
  void marquer(const Fiche& fiche, Encodage encodage);
  // F3 (Shift+F3 with `arriere`): the text box's view and caret to the next (previous) marked
  // place, after the last the first; nothing when the text holds none.
  void suivante(bool arriere);

  // The marked places of box 1 to 4, as positions [debut, fin) in the text the box shows.
  using Positions = std::vector<std::pair<int, int>>;
  const Positions& marques(int boite) const { return marques_[static_cast<std::size_t>(boite)]; }

  // A mark's format in a palette: its background and its text, a pair chosen by the lightness of
  // the box's background (light yellow under black on a light one, dark amber under white on a
  // dark one), both well above the contrast of ordinary text's guidelines.
  static QTextCharFormat FormatMarque(const QPalette& palette);
  // The keys, as the text box's tooltip and the documentation say them.
  static QString Touches();

protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
  struct Lien {
    int champ;
    std::vector<std::string> formes;
  };
  void appliquer();
  // The marks forgotten and taken off the one-line boxes; off the text box's document too when
  // it still shows the marked text (`texteMarque`).
  void effacer(bool texteMarque);
  void formaterLigne(int boite);
  void decrire(int boite);

  std::vector<Lien> chaine_;
  std::array<Positions, 5> marques_;
  std::array<QLineEdit*, 5> lignes_{};  // boxes 1, 3 and 4
  QPlainTextEdit* texte_ = nullptr;     // box 2
  std::array<QString, 5> descriptions_; // the boxes' own accessible descriptions
  int courante_ = -1;                   // the marked place of the text that F3 last reached
  bool marque_ = false;                 // some box holds marks
};

} // namespace orv
