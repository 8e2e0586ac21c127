// The creation and modification window, shown modally over the consultation window: themes are
// created and deleted here; documents created, edited, saved, cancelled, deleted, copied to the
// internal clipboard and pasted; the theme's keyword vocabulary maintained; a theme sorted by
// title; large test themes generated.
//
// Control names follow the consultation window: every control's objectName is its name, and a
// control of an array is named after the array with "_" and its index ("Saisie_0" to "Saisie_4",
// "Etiq_1" to "Etiq_8", "Shape1_0" and "Shape1_1").
//
// The class is written in several files, one per concern: Creation.cpp (opening, wiring, the
// refresh, the mode and the closing), CreationThemes.cpp (themes and browsing),
// CreationDocuments.cpp (documents and the internal clipboard), CreationMotsCles.cpp (the keyword
// vocabulary), CreationMaintenance.cpp (sort and stress test) and ControlesCreation.cpp (the
// table of controls).
#pragma once

#include "toolkit/Construction.h"
#include "toolkit/Controles.h"
#include "toolkit/Echecs.h"
#include "toolkit/ListesDuTheme.h"
#include "store/Procedures.h"
#include "toolkit/VueDocument.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

class QFrame;

namespace orv {

// The window's controls, one row each, and the names a screen reader says where the rows give
// none (ControlesCreation.cpp).
std::span<const ui::Controle> ControlesCreation();
std::span<const ui::NomLecteur> NomsLecteurCreation();

class Creation : public QDialog {
  Q_OBJECT
public:
  // `dossier`: the program's folder, where the theme files are.  The window opens on the first theme
  // of the list; when `affiche` (what the consultation window shows) is that theme's and its file is
  // as they were read from it, it takes those lists instead of reading the theme.
  explicit Creation(const QString& dossier, QWidget* parent = nullptr, ui::ListesDuTheme affiche = {});
  ~Creation() override;

  // Opens the author's web address; the launcher's OuvrirDocument by default.
  std::function<void(const QString& adresse)> ouvrirAdresse;

  static QString Titre() { return QStringLiteral("ORV2 - Gestion de textes  : création et modification"); }

  // Window state.
  const QString& fichierTheme() const { return vue_.fichierTheme(); }
  std::int64_t ligneDocument() const { return ligneDocument_; }
  bool enEdition() const { return enEdition_; }
  const QString& motCleEnCours() const { return motCleEnCours_; }
  QString pressePapier() const { return PPapierInterne->text(); }
  // True while the program is busy (a command runs, or file work lets pending events run): the
  // window takes no input (the busy rule of the hourglass, ui::Occupe).
  bool occupe() const;

  // Window procedures.
  void ChoisirTheme();
  void MajPosition();
  void AfficherDocument();
  void ViderEdition();
  void MajEtat();
  QString ComposerDocument() const;
  bool IdentifiantPresent(const QString& identifiant) const;

  // How long a maintenance operation runs before its progress dialog shows (tests shorten it).
  void definirDelaiProgression(int millisecondes) { delaiProgression_ = millisecondes; }

protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  void construire();
  // Another program may change the current theme (a shared folder): at each refresh, a theme
  // whose file changed since this window last read or wrote it is read again, unless a document
  // is being edited or a keyword change waits.
  void noterTheme();
  void suivreLeTheme();
  void relireTheme();

  // Events.
  void clicTheme();
  void changeSaisie();
  void refusTexteTropLong();
  void changeSaisieMotCle();
  void clicLien();

  // Themes.
  void ajouterTheme();
  void supprimerTheme();
  // Documents and the internal clipboard.
  void nouveauDocument();
  // True once the document is saved; false when it was refused or could not be written.
  bool enregistrerDocument();
  void annulerDocument();
  void supprimerDocument();
  void copierInterne();
  void collerInterne();
  void etapesAnnulation();
  // Keyword vocabulary.
  void ajouterMotCleListe();
  void modifierMotCleListe();
  void supprimerMotCleListe();
  void ajouterMotCleDocument();
  void supprimerMotsClesDocument();
  // Maintenance.
  void trier();
  void stressTest();

  // Helpers.
  std::filesystem::path dossier() const { return vue_.dossier(); }
  std::string fichierOctets() const { return vue_.fichierOctets(); }
  bool themeCourant() const { return vue_.themeOuvert(); }
  void listerTitres();
  // The lists of `affiche_` taken for the theme just chosen, when they are its lists and its file
  // is still as they were read from it; false when the theme must be read.
  bool reprendreListes();
  void signalerErreur(Erreur erreur, ui::Action action = ui::Action::Modification);
  // Before a text is written: true when the theme files can hold it, or when the user accepts that
  // the characters they cannot hold become "?".
  bool accepterCaracteres(const QString& texte) { return accepterPerdus(vue_.caracteresPerdus(texte)); }
  // The same given the characters that would be lost (a new theme's title: those Windows-1252 lacks).
  bool accepterPerdus(const QStringList& perdus);
  // The five document boxes' texts, one after the other.
  QString textesBoites() const;
  QString identifiantLibre() const;
  // The controls of the mode: Save and Cancel, and the browsing frame.
  void appliquerMode();

  ui::VueDocument vue_;
  std::int64_t ligneDocument_ = 0;
  bool enEdition_ = false;
  QString motCleEnCours_;
  int delaiProgression_ = 1000;
  Empreinte empreinte_;
  ui::ListesDuTheme affiche_;
  // Open from the window's opening to its closing, so that another window's closing keeps this
  // one's backups.
  std::unique_ptr<SessionEdition> session_;

  // The controls the window's code works with (ControlesCreation.cpp has them all).
  QFrame* Support = nullptr;
  QPushButton *btn_Consultation = nullptr, *Btn_ThemeSupprimer = nullptr, *Btn_ThemeNouveau = nullptr,
              *Btn_DocumentNouveau = nullptr, *Btn_StressTest = nullptr, *Btn_Trier = nullptr,
              *Btn_DocumentSupprimer = nullptr;
  ui::ZoneTexte *Saisie_Theme = nullptr, *Saisie_Titre = nullptr, *Saisie_MotCle = nullptr;
  ui::ListeTriee *Liste_themes = nullptr, *Liste_MotsCles = nullptr;
  ui::ListeDeroulante* Liste_titres = nullptr; // the view's
  ui::ZoneTexteMulti* Saisie_2 = nullptr;      // the text, for its length
  QPushButton *Btn_CopierInterne = nullptr, *Btn_CollerInterne = nullptr, *Btn_MotCleSupprimer = nullptr,
              *Btn_MotCleAjouter = nullptr, *Btn_ListeMotsClesAjouter = nullptr, *Btn_ListeMotsClesSupprimer = nullptr,
              *Btn_ListeMotsClesModifier = nullptr, *Btn_DocumentEnregistrer = nullptr, *Btn_DocumentAnnuler = nullptr;
  QLabel *PPapierInterne = nullptr, *Etiq_NbCar = nullptr;
  ui::Image* Etiq_LienSite = nullptr;
  QTimer* Timer1 = nullptr;
};

// Shows the editing window modally over `parent` on the themes of `dossier`, taking the lists of
// `affiche` where they serve (Creation's constructor); returns when it closes.
void OuvrirCreation(QWidget* parent, const QString& dossier, const ui::ListesDuTheme& affiche = {});

} // namespace orv
