// The consultation window: the program's start-up window.  It lists the themes of the program's
// folder, shows one document of the current theme at a time, narrows the theme with successive
// multi-criteria selections and writes the displayed document or the selection to a text file
// that the desktop opens.
//
// Control names: every control's objectName is its name; a control that belongs to an array of
// like controls is named after the array with "_" and its index: "Saisie_0" to "Saisie_4",
// "Saisie_Critere_0" to "Saisie_Critere_4", "Option_Sel_0" to "Option_Sel_3", "Etiq_0" to
// "Etiq_12", "Line_0" to "Line_6".
#pragma once

#include "toolkit/Construction.h"
#include "toolkit/Controles.h"
#include "toolkit/ListesDuTheme.h"
#include "consultation/Selection.h"
#include "toolkit/VueDocument.h"

#include <QFileSystemWatcher>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <functional>
#include <span>

namespace orv {

class Marquage;

// The window's controls, one row each, and the names a screen reader says where the rows give
// none (ControlesConsultation.cpp).
std::span<const ui::Controle> ControlesConsultation();
std::span<const ui::NomLecteur> NomsLecteurConsultation();

class Consultation : public QWidget {
  Q_OBJECT
public:
  // `dossier`: the program's folder, where the themes are (normally the executable's folder).
  explicit Consultation(const QString& dossier, QWidget* parent = nullptr);

  static QString Titre() { return QStringLiteral("ORV2 - Gestion de textes : consultation"); }

  // Shows the editing window as a modal window over this one (wired by the program's start-up).
  std::function<void(QWidget* parent)> ouvrirEdition;
  // Has the desktop open a written export file; the launcher's OuvrirDocument by default.
  std::function<void(const QString& chemin)> ouvrirDocument;

  // The folder with its final "/" and the current theme's file name (no folder).
  const QString& cheminApplication() const { return vue_.cheminApplication(); }
  const QString& fichierTheme() const { return vue_.fichierTheme(); }

  // Window procedures.
  void ChoisirTheme();
  void ViderDocument();
  void ViderCriteres();
  void MajPosition();
  void AfficherDocument();
  int PremiereCaseLibre() const;
  void MemoriserSelection();
  // The identifiers of the current selection (MemoriserSelection, then each selection): the whole
  // theme after a listing.
  const consultation::EnsembleIdentifiants& selection() const { return selection_; }
  // The title and keyword lists of the theme shown, for the editing window that opens on it
  // (without lists while a selection narrows them).
  ui::ListesDuTheme listesDuTheme() const;

protected:
  void changeEvent(QEvent* e) override;

private:
  void construire();
  // Another program may change the current theme (a shared folder): when its file changes, or
  // when the user comes back to the window, the whole theme is shown again as the file now holds
  // it, the displayed document kept; a chain of selections in progress is left as it is.
  void surveillerTheme();
  void themeChange();
  // The keyword and author lists filled from the theme file (emptied by the caller).
  // Fills the keyword and author lists with what the listing of the titles read (listerTitres).
  void listerMotsClesEtAuteurs(const MotsClesEtAuteurs& listes);

  void clicMotCle();
  void clicAuteur();
  void selectionner();
  void imprimerCourant();
  void imprimerSelectionnes();
  void aPropos();

  fs::path dossier() const { return vue_.dossier(); }
  std::string fichierOctets() const { return vue_.fichierOctets(); }
  int champCherche() const;
  void signalerEchecExport(std::string_view fichier, Erreur e);

  ui::VueDocument vue_;
  // The identifiers of the current selection.  The hidden list Liste_sel stays empty: sorting a
  // million identifiers into it cost a third of showing the window.
  consultation::EnsembleIdentifiants selection_;
  // The title list holds what a selection found, not the theme's listing (MemoriserSelection).
  bool listeDesTrouves_ = false;
  QFileSystemWatcher* surveillance_ = nullptr;
  Empreinte empreinte_;
  bool changementDiffere_ = false; // a change waits for the end of the work under way
  // The marks of the words found by the chain of selections (Marquage.h).
  Marquage* marquage_ = nullptr;

  // The controls the window's code works with (ControlesConsultation.cpp has them all).
  QPushButton *Btn_Edition = nullptr, *Btn_ImprimerCourant = nullptr, *Btn_ImprimerSelectionnes = nullptr;
  QPushButton *btn_Selectionner = nullptr, *Btn_Deselectionner = nullptr;
  ui::ListeTriee *Liste_themes = nullptr, *Liste_MotsCles = nullptr, *Liste_Auteurs = nullptr, *Liste_sel = nullptr;
  ui::ListeDeroulante* Liste_titres = nullptr; // the view's, for the selection
  ui::Image* LogoAuteur = nullptr;
  QLabel* Etiq_Sel = nullptr;
  std::array<ui::ZoneTexte*, 5> Saisie_Critere{};
  std::array<QRadioButton*, 4> Option_Sel{};
};

} // namespace orv
