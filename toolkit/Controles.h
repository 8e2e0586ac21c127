// The controls of the windows, with the event rules the windows are written against:
//
// - A change made by code raises the same signal as the user's change: setting a list's selected
//   index raises clic(), setting a text box's text or a scroll bar's value raises change().
// - A signal is raised only when the value really changes: setting the value already held raises
//   nothing (this is what ends the echo between a title list and its scroll bar).
// - Emptying a list (vider) and adding items never raise clic(): an empty list has no selection,
//   and added items keep the selected item selected.
// - Scroll bar: minimum, maximum and value are plain integers, so that a theme of any size can be
//   browsed to its last document; a new minimum or maximum that leaves the value outside the range
//   moves it to the nearest bound, which is a change.  The minimum may exceed the maximum (the bar
//   then runs the other way).
//
// The lists keep their items in the French alphabetical order, letter case ignored; chercherExact
// finds an item by its whole text, letter case ignored, and an empty text is never found.
#pragma once

#include "store/Catalogue.h"
#include "toolkit/OrdreFrancais.h"

#include <QAbstractListModel>
#include <QCollator>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ui {

// Sorted item storage shared by the list box and the drop-down list.
//
// A list of a theme's titles may hold a million entries: it holds them as the store lists them
// (TitresCompacts: the identifiers, and where each title lies in the theme file), keeps the file
// open as it was listed, and makes the text of an entry only when it is asked for (the few rows a
// view shows, what a screen reader reads).  Other items are held as texts.
class ModeleTrie : public QAbstractListModel {
  Q_OBJECT
public:
  explicit ModeleTrie(QObject* parent = nullptr);
  ~ModeleTrie() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The search by typing (the first item from `start` on that begins with the text typed, letter
  // case ignored) looks only among the items whose letters begin as the text's: a list of a million
  // titles read from the file answers at once.
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                        Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

  int nombre() const { return static_cast<int>(rangees_.size()); }
  QString texte(int i) const;
  // Every item in order (for a short list).
  QStringList items() const;

  void vider();
  void retirer(int i);
  // Inserts at the sorted place, after the items that sort equal; answers the index.
  int ajouter(const QString& texte);
  // Adds many items in one go: one sort, one model reset.  Items that sort equal keep the order
  // they would have had if added one by one.
  // Answers the new index of the item that was at `suivre` (-1 for none).
  int ajouterTous(const QStringList& textes, int suivre = -1);
  // Fills the list, empty, with the entries of the theme's titles (the EntreeTitre of each
  // "[TITRE]" line, as ListerTitres gives them), in the order ajouterTous gives them.  `listes`,
  // when given, receives the theme's keywords and authors from the same reading
  // (ListerTitresCompacts).
  void listerTitres(const std::filesystem::path& dossier, std::string_view fichier, Encodage encodage,
                    MotsClesEtAuteurs* listes = nullptr);
  int chercherExact(const QString& texte) const;
  // Negative, zero or positive as a sorts before, with or after b (CollateurFrancais()).
  int comparer(const QString& a, const QString& b) const;

  // The identifier of the title entry of row i (the text after its last blank) in `encodage`.
  std::string identifiant(int i, Encodage encodage) const;
  // The first row whose title entry has this identifier, -1 when none.
  int indexIdentifiant(const QString& identifiant) const;
  // Every entry in order, in `encodage` (the titles read from the file in one pass).
  std::vector<std::string> entrees(Encodage encodage) const;
  // What a sort of the theme by this list takes (TrierTheme with rows), handed to `trier`: the
  // number of entries, each entry in `encodage` (asked for in entry order, the titles are read from
  // the file as it was listed, forward), and the entry each row shows; no copy of the entries.
  void pourTrier(Encodage encodage,
                 const std::function<void(std::size_t nombre, const std::function<std::string_view(std::size_t)>& entree,
                                          const std::vector<std::uint32_t>& rangees)>& trier) const;

  // Height of every row (all rows are alike, so none has to be measured).
  void definirHauteurLigne(int pixels) { hauteurLigne_ = pixels; }
  // What a screen reader reads of an item (Qt::AccessibleTextRole) and its tooltip shows when the
  // list is too narrow for it: the item itself unless told, for an entry that carries a file name
  // or an identifier after its title.
  void definirLecture(std::function<QString(const QString&)> lecture) { lecture_ = std::move(lecture); }
  QString lecture(int i) const { return lecture_ ? lecture_(texte(i)) : texte(i); }

  // Fills the list, empty, with the items of `autre` in its order, without reading the file again:
  // the titles of a file, which never change once listed, are shared; the order and the texts are
  // copied, so that adding or removing an item in either list leaves the other as it was.
  void reprendre(const ModeleTrie& autre);

private:
  struct Titres;
  // The text of entry e (not row): a title of the file, or a text held.  A title read from the file
  // is kept in the slot of `rangee`, the row that shows it: the rows on the screen, consecutive,
  // never take one another's slot (entries would, their places in the file being any).
  QString texteEntree(std::uint32_t e, std::size_t rangee) const;
  QString texteEntree(std::uint32_t e) const { return texteEntree(e, e); }
  // The title of entry e as the file holds it (cut as the entry shows it), into `titre`.
  void lireTitre(std::uint32_t e, std::string& titre) const;
  std::uint32_t nombreTitres() const;
  // Sorts the title entries (fill): by their keys, then the collator where keys cannot decide.
  // One title entry being sorted: its key at the depth reached, and whether its ranks end within
  // that key.
  struct ElementTri {
    ClesFrancaises::Cle cle;
    std::uint32_t entree;
    bool fini;
  };
  std::vector<std::uint32_t> trierTitres(std::vector<ElementTri>&& elements, std::vector<std::uint32_t>&& inconnues) const;

  std::function<QString(const QString&)> lecture_;
  QCollator collator_;
  const OrdreFrancais& ordre_; // the collator's order, fast for the characters of a theme
  std::shared_ptr<const Titres> titres_; // entries 0 .. nombreTitres() - 1, shared by reprendre
  std::vector<QString> textes_;    // entries nombreTitres() and on
  std::vector<std::uint32_t> rangees_; // the entry of each row
  bool toutConnu_ = true;              // every entry's characters are in the table
  // The texts of the entries last made, by entry: a view asks the same rows again at each paint.
  static constexpr std::size_t TailleMemoire = 64;
  mutable std::array<std::pair<std::uint32_t, QString>, TailleMemoire> memoire_;
  int hauteurLigne_ = 0;
};

// What both sorted lists share: their items, the operations of code on them, and the rule that
// raises clic() once per real change of the selected index, never while code changes the list.
class ListeChoix {
public:
  ModeleTrie* modele() const { return modele_; }
  int nombre() const { return modele_->nombre(); }
  QString texte(int i) const { return modele_->texte(i); }
  int chercherExact(const QString& texte) const { return modele_->chercherExact(texte); }
  // Selected index, -1 when none.
  virtual int index() const = 0;
  // Guarded: raises clic() when the index changes.  An index out of range is ignored.
  void definirIndex(int i);
  void vider();
  // Removes one item; the list is left without a selection and raises nothing.
  void retirer(int i);
  // Added items keep the selected item selected, and a list without selection keeps none.
  // ajouter answers the item's index.
  int ajouter(const QString& texte);
  void ajouterTous(const QStringList& textes);
  // Empties the list, then fills it with the theme's title entries (ModeleTrie::listerTitres).
  void listerTitres(const std::filesystem::path& dossier, std::string_view fichier, Encodage encodage,
                    MotsClesEtAuteurs* listes = nullptr);
  // What an item's tooltip shows when the list is too narrow for it: what a screen reader reads of
  // it (ModeleTrie::definirLecture), the title alone for a list of entries.
  QString bulle(int i) const { return modele_->lecture(i); }
  // Empties the list, then fills it with the items of another (ModeleTrie::reprendre).
  void reprendre(const ModeleTrie& autre);

protected:
  explicit ListeChoix(ModeleTrie* modele) : modele_(modele) {}
  ~ListeChoix() = default;
  // The view selects item i (none for -1), raising nothing.
  virtual void montrer(int i) = 0;
  virtual void emettreClic() = 0;
  // The view's selection changed: the user's choice, unless code is at work.
  void surChoix();
  // The user confirms the item the view shows selected (a click, or Space or Enter): clic().
  void confirmer();
  bool enCode_ = false;

private:
  ModeleTrie* modele_;
  int connu_ = -1;
};

// Sorted list box (single selection).
//
// A list whose click does something (fills a box, loads a theme) can be browsed from the keyboard
// without doing it at every step: with choixAuClavier(), the arrow keys only move the highlight,
// and Space or Enter chooses the highlighted item as a click does; a click of the mouse raises
// clic() as before, even on the highlighted item.
class ListeTriee : public QListView, public ListeChoix {
  Q_OBJECT
public:
  explicit ListeTriee(QWidget* parent = nullptr);
  using ListeChoix::modele;
  int index() const override;
  void setFont(const QFont& f);
  void choixAuClavier() { choixAuClavier_ = true; }

signals:
  void clic();

protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool viewportEvent(QEvent* e) override;

private:
  void montrer(int i) override;
  void emettreClic() override { emit clic(); }
  bool choixAuClavier_ = false;
};

// Sorted drop-down list that only allows choosing.
class ListeDeroulante : public QComboBox, public ListeChoix {
  Q_OBJECT
public:
  explicit ListeDeroulante(QWidget* parent = nullptr);
  using ListeChoix::modele;
  void setFont(const QFont& f);
  int index() const override { return currentIndex(); }

signals:
  void clic();

protected:
  bool event(QEvent* e) override;

private:
  void emettreClic() override { emit clic(); }
  void montrer(int i) override { setCurrentIndex(i); }
};

// Single-line text box.  texte() gives back exactly what code set (line breaks included) until
// the user types.
class ZoneTexte : public QLineEdit {
  Q_OBJECT
public:
  explicit ZoneTexte(QWidget* parent = nullptr);
  const QString& texte() const { return texte_; }
  void definirTexte(const QString& texte);
  void vider() { definirTexte(QString()); }

signals:
  void change();

private:
  void surEdition();
  QString texte_;
  bool enCode_ = false;
};

// Multi-line text box with a vertical scroll bar.  Its text holds CR LF for each line break, as
// the windows expect; texte() gives back exactly what code set until the user types.
//
// With a maximum length, an edit of the user's (typing, pasting, dropping) that would make the text
// longer than the maximum is undone whole and refus() is raised: nothing is cut behind the user's
// back.  Code may set a longer text (a stored text is shown whole): that text's length is then the
// maximum until code sets another, so that the user can correct it, typing included, as long as it
// grows no longer than it was.  Lengths count characters, not their UTF-16 units (an emoji is one),
// and a line break as two (CR LF).
class ZoneTexteMulti : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit ZoneTexteMulti(QWidget* parent = nullptr);
  const QString& texte() const { return texte_; }
  // 0: no maximum.  Line breaks count as two characters (CR LF), as in texte().
  void definirLongueurMax(qsizetype longueur) { longueurMax_ = longueur; }
  // The length of texte(), as the maximum counts it.
  qsizetype longueur() const { return longueur_; }
  void definirTexte(const QString& texte);
  void vider() { definirTexte(QString()); }

signals:
  void change();
  void refus();

private:
  void surEdition();
  qsizetype plafond() const { return std::max(longueurMax_, longueurAffichee_); }
  QString texte_;
  qsizetype longueur_ = 0;          // of texte_
  qsizetype longueurAffichee_ = 0;  // of the text code set last
  qsizetype longueurMax_ = 0;
  bool enCode_ = false;
};

// Characters of a text as a person counts them: a character outside the basic plane (an emoji)
// is one, though it takes two UTF-16 units.
qsizetype NombreCaracteres(const QString& texte);

// Horizontal scroll bar, reached with Tab and moved with the arrow keys, Page Up and Page Down,
// Home and End.  Its large change moves the value by pages, but its thumb is sized for
// one position of the range, as a desktop scroll bar over a list of items: with four documents it
// covers a quarter of the track, whatever the large change.
class Defilement : public QScrollBar {
  Q_OBJECT
public:
  explicit Defilement(QWidget* parent = nullptr);
  int mini() const { return min_; }
  int maxi() const { return max_; }
  int valeur() const { return val_; }
  void definirMin(int v);
  void definirMax(int v);
  // A value outside the range is put at the nearest bound.
  void definirValeur(int v);
  // Minimum, maximum and value in one step: at most one change(), raised once all three are set.
  void definirPlage(int mini, int maxi, int valeur);
  void definirPas(int petit, int grand);

signals:
  void change();

protected:
  void initStyleOption(QStyleOptionSlider* option) const override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  void appliquer(int ancienne);
  void surUtilisateur(int v);
  int min_ = 0, max_ = 32767, val_ = 0;
  bool enCode_ = false;
};

// A picture that answers a click, reached with Tab and answering Space or Enter as a click.
class Image : public QLabel {
  Q_OBJECT
public:
  explicit Image(QWidget* parent = nullptr);

signals:
  void clic();

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  bool presse_ = false;
};

// Decorative line from (x1, y1) to (x2, y2), in twips of the parent; drawn behind the controls
// and transparent to the mouse.
class Trait : public QWidget {
public:
  Trait(QWidget* parent, int x1, int y1, int x2, int y2, const QColor& couleur, int epaisseurPixels);

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  QPoint a_, b_;
  QColor couleur_;
  int epaisseur_;
};

// Filled rectangle (border and fill of one colour), drawn behind the controls.
class Rectangle : public QWidget {
public:
  Rectangle(QWidget* parent, int gauche, int haut, int largeur, int hauteur, const QColor& couleur);
};

} // namespace orv::ui
