// The document view that both windows hold: the theme file they show (folder and file name), the
// title list `Liste_titres` with its scroll bar `Defilement_titres` and position label
// `Etiq_Position` kept in step, and the five document boxes `Saisie_0` to `Saisie_4`, one per field
// of the store's table (Format.h), which gives each its tag and says which one holds several lines.
//
// The view is where the window meets the store's documents: it shows a fiche in the boxes and gives
// the boxes as a fiche, converting with the encoding the store decided when it read the theme; the
// window itself builds no record text and converts no document.
//
// Browsing rules live here once: a click on a title (by the user or by code) sets the position
// and asks the window to display the title's record (afficher()); moving the scroll bar selects
// its value-th title, then sets the position again; the position sets minimum, maximum and value
// already held, which ends the echo between the list and the scroll bar.
//
// The window builds the controls from its table, then hands them to the view (relier).
#pragma once

#include "toolkit/Controles.h"
#include "toolkit/Cp1252.h"
#include "store/Procedures.h"

#include <QLabel>
#include <QObject>
#include <QString>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace orv::ui {

// The objectName of element i of a control array: "Saisie_2".
QString NomIndexe(const char* tableau, int i);

// A stored value (in the theme's encoding) as a box shows it: every line break mark "|" becomes CR LF.
QString ValeurAffichee(std::string_view valeur, Encodage encodage = Encodage::Windows1252);

// The identifier of a title entry: the text after its last blank.
QString IdentifiantDeTitre(const QString& entree);
// What a person reads of an entry: the title alone, without the blanks of the title column nor the
// identifier of a title entry (TitreDeTitre) or the file name of a theme entry (TitreDeTheme).
QString TitreDeTitre(const QString& entree);
QString TitreDeTheme(const QString& entree);
// The file name of a theme entry: everything after the title column and its "|".
QString FichierDeTheme(const QString& entree);
// The theme entry of a theme of the catalogue, its title decoded in the theme's own encoding: the
// title cut to the title column, blanks up to it, "|", the file name.
QString EntreeThemeAffichee(const ThemeCatalogue& theme);

// Told when the file of the theme chosen is no longer in the folder (another program deleted or
// moved it): the theme shows empty, and the user knows why.
QString MessageThemeIntrouvable(const QString& fichier);

class VueDocument : public QObject {
  Q_OBJECT
public:
  // `dossier`: the program's folder, where the theme files are; a final "/" is added if missing.
  explicit VueDocument(const QString& dossier);

  // Takes the view's controls of `fenetre` by name, gives the boxes their tags, the scroll bar its
  // steps and value 1, the title list its reading by title (TitreDeTitre), and connects the
  // browsing rules.
  void relier(QWidget* fenetre);

  // The folder with its final "/", as text and as a path; the theme file's name (no folder).
  const QString& cheminApplication() const { return chemin_; }
  std::filesystem::path dossier() const;
  const QString& fichierTheme() const { return fichier_; }
  std::string fichierOctets() const;
  QString cheminTheme() const { return chemin_ + fichier_; }
  bool themeOuvert() const { return !fichier_.isEmpty(); }
  // The theme's encoding, decided when its titles were first listed after prendreTheme (or relister),
  // from that same read, and the conversions of its text: every reader and writer of the window
  // goes through these.
  Encodage encodage() const { return encodage_; }
  QString deTheme(std::string_view octets) const { return DeTheme(octets, encodage_); }
  QStringList deTheme(const std::vector<std::string>& entrees) const { return DeTheme(entrees, encodage_); }
  std::string versTheme(const QString& texte) const { return VersTheme(texte, encodage_); }
  // The characters of a text that the theme cannot hold (CaracteresPerdus).
  QStringList caracteresPerdus(const QString& texte) const { return CaracteresPerdus(texte, encodage_); }

  // The theme of a list entry (`EntreeTheme`) becomes the one shown; a file no longer in the folder
  // is told to the user in a box over `fenetre`, and reads as an empty theme.
  void prendreTheme(const QString& entree, QWidget* fenetre);
  // No theme shown any more.
  void fermerTheme() {
    fichier_.clear();
    encodage_ = Encodage::Windows1252;
    aDecider_ = false;
  }
  // Fills the theme list from the folder and selects its first entry, which raises its click.
  // Both fill the list with entries read by their title (TitreDeTheme).
  void chargerThemes(ListeTriee& themes) const;
  // Fills the theme list from the folder, without selecting.
  void listerThemes(ListeTriee& themes) const;

  // The boxes: text of a field's box (as code set it, CR LF for line breaks), setting and emptying.
  QString texte(Champ champ) const;
  std::array<QString, NombreChamps> textes() const;
  void definir(Champ champ, const QString& texte);
  void definirTextes(const std::array<QString, NombreChamps>& textes);
  void vider();
  // Each box in turn emptied, then set to its field of a stored document.
  void montrer(const Fiche& fiche);
  // The boxes as a document of the theme: each text in the theme's encoding, line breaks as "|".
  Fiche fiche() const;
  // A document as the internal clipboard holds it (its TexteDocument, as text), and back: a text
  // copied from a theme of the other encoding comes into this one's.
  QString texteDuDocument(const Fiche& fiche) const;
  Fiche ficheDuTexte(const QString& texte) const;
  // The title list's entry for a title and identifier typed in the boxes.
  QString entreeTitre(const QString& titre, const QString& identifiant) const;
  // The entry the title list has for a stored document.
  QString entreeTitre(const Fiche& fiche) const;
  // True while the view itself fills the boxes (vider, montrer, relister): their changes
  // are the program's, not an edit the window must react to at once.
  bool remplit() const { return remplissage_; }

  // The titles: emptied and listed again from the theme file; `listes`, when given, receives the
  // theme's keywords and authors from the same reading.
  void listerTitres(MotsClesEtAuteurs* listes = nullptr);
  // The document of the selected title, read from the theme file (not found when none is selected),
  // and that of an identifier.
  FicheLue lireFicheChoisie() const;
  FicheLue lireFiche(const QString& identifiant) const;
  // The index of the title of this identifier, -1 when the list has none.
  int indexIdentifiant(const QString& identifiant) const;
  // Selects the title of this identifier; false when the list has none.
  bool choisirIdentifiant(const QString& identifiant);
  // A theme with titles: minimum 1, the first title selected (which displays it), position set.
  void premierTitre();
  // A theme without titles: the scroll bar's maximum, then its minimum, set to 0.
  void sansTitre();
  // The titles listed again after another program changed the file: the displayed document stays
  // selected when it is still there, else the first title is; with no title left the five boxes
  // are emptied.  Answers whether titles remain.  The theme's encoding is decided again by that
  // reading, which also fills `listes` when given (listerTitres).
  bool relister(MotsClesEtAuteurs* listes = nullptr);
  // The scroll bar and the label after the selected title (`MajPosition`).
  void majPosition();

  ListeDeroulante* titres() const { return titres_; }
  // The titles taken from another window's list of this theme (ListeChoix::reprendre) instead of
  // listed again, with the encoding that list's reading decided.
  void reprendreTitres(const ModeleTrie& titres, Encodage encodage);

signals:
  // A title was chosen while the list holds titles: display its record.
  void afficher();
  // One of the five boxes changed, by the user or by code.
  void saisieChangee();

private:
  void clicTitre();
  void changeDefilement();

  QString chemin_;
  QString fichier_;
  Encodage encodage_ = Encodage::Windows1252;
  bool aDecider_ = false; // the next listing of the titles decides the encoding
  std::array<ZoneTexte*, NombreChamps> lignes_{}; // the single-line boxes
  ZoneTexteMulti* texte_ = nullptr;               // the multi-line box
  ListeDeroulante* titres_ = nullptr;
  Defilement* defilement_ = nullptr;
  QLabel* position_ = nullptr;
  bool remplissage_ = false; // the view fills the boxes
};

} // namespace orv::ui
