// The creation and modification window, shown modally over the consultation window: themes are
// created and deleted here; documents created, edited, saved, cancelled, deleted, copied to the
// internal clipboard and pasted; the theme's keyword vocabulary maintained; a theme sorted by
// title; large test themes generated.
//
// Control names follow the consultation window: every control's objectName is its name, and a
// control of an array is named after the array with "_" and its index ("Saisie_0" to "Saisie_4",
// "Etiq_1" to "Etiq_8", "Shape1_0" and "Shape1_1").
#pragma once

#include "Controles.h"
#include "Echecs.h"
#include "Procedures.h"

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
#include <string>

class QFrame;

namespace orv {

// The address of the author's web site, shown by the link label and opened by its click.
inline constexpr char AdresseSiteAuteur[] = "https://orv2.example.org/";

class Creation : public QDialog {
  Q_OBJECT
public:
  // `dossier`: the program's folder, where the theme files are.
  explicit Creation(const QString& dossier, QWidget* parent = nullptr);
  ~Creation() override;

  // Opens the author's web address; the launcher's OuvrirDocument by default.
  std::function<void(const QString& adresse)> ouvrirAdresse;

  static QString Titre() { return QStringLiteral("ORV2 - Gestion de textes  : création et modification"); }

  // Window state.
  const QString& fichierTheme() const { return fichierTheme_; }
  std::int64_t ligneDocument() const { return ligneDocument_; }
  bool enEdition() const { return enEdition_; }
  const QString& motCleEnCours() const { return motCleEnCours_; }
  QString pressePapier() const { return PPapierInterne->text(); }
  // True while a file operation runs (and lets pending events run): the window takes no command.
  bool occupe() const { return occupe_ > 0; }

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
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  // While alive, the window is busy: user input to it is dropped and closing is refused.
  class Occupation {
  public:
    explicit Occupation(Creation& c) : c_(c) { ++c_.occupe_; }
    ~Occupation() { --c_.occupe_; }
    Occupation(const Occupation&) = delete;
    Occupation& operator=(const Occupation&) = delete;

  private:
    Creation& c_;
  };

  void construire();
  void charger();
  // Another program may change the current theme (a shared folder): at each refresh, a theme
  // whose file changed since this window last read or wrote it is read again, unless a document
  // is being edited or a keyword change waits.
  void noterTheme();
  void suivreLeTheme();
  void relireTheme();

  // Events.
  void clicTheme();
  void clicTitre();
  void changeDefilement();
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
  std::filesystem::path dossier() const;
  std::string fichierOctets() const;
  bool themeCourant() const;
  QString texteSaisie(int i) const;
  void definirSaisie(int i, const QString& texte);
  void listerTitres();
  void selectionnerIdentifiant(const QString& identifiant);
  void signalerErreur(Erreur erreur, ui::Action action = ui::Action::Modification);
  // Before a text is written: true when the theme files can hold it, or when the user accepts that
  // the characters they cannot hold become "?".
  bool accepterCaracteres(const QString& texte);
  // The five document boxes' texts, one after the other.
  QString textesBoites() const;
  QString identifiantLibre() const;
  // The controls of the mode: Save and Cancel, and the browsing frame.
  void appliquerMode();
  std::string composerOctets() const;
  QPushButton* bouton(QWidget* parent, const char* nom, const QString& texte, int g, int h, int l, int ht,
                      const QFont& police, const QString& bulle);

  QString cheminApplication_;
  QString fichierTheme_;
  std::int64_t ligneDocument_ = 0;
  bool enEdition_ = false;
  QString motCleEnCours_;
  int occupe_ = 0;
  int delaiProgression_ = 1000;
  Empreinte empreinte_;
  // Open from the window's opening to its closing, so that another window's closing keeps this
  // one's backups.
  std::unique_ptr<SessionEdition> session_;

  QFrame* Support = nullptr;
  QPushButton* btn_Consultation = nullptr;
  ui::ZoneTexte* Saisie_Theme = nullptr;
  QPushButton* Btn_ThemeSupprimer = nullptr;
  QPushButton* Btn_ThemeNouveau = nullptr;
  ui::ListeTriee* Liste_themes = nullptr;
  ui::ZoneTexte* Saisie_Titre = nullptr;
  QPushButton* Btn_DocumentNouveau = nullptr;
  ui::ListeDeroulante* Liste_titres = nullptr;
  QPushButton* Btn_StressTest = nullptr;
  QPushButton* Btn_Trier = nullptr;
  QPushButton* Btn_DocumentSupprimer = nullptr;
  ui::Defilement* Defilement_titres = nullptr;
  QLabel* Etiq_Position = nullptr;

  std::array<QLabel*, 9> Etiq{};
  // Saisie(2) is the multi-line box; the other four are single-line.
  std::array<ui::ZoneTexte*, 5> SaisieLigne{};
  ui::ZoneTexteMulti* SaisieTexte = nullptr;
  QPushButton* Btn_CopierInterne = nullptr;
  QPushButton* Btn_CollerInterne = nullptr;
  QLabel* PPapierInterne = nullptr;
  QPushButton* Btn_MotCleSupprimer = nullptr;
  QPushButton* Btn_MotCleAjouter = nullptr;
  ui::ZoneTexte* Saisie_MotCle = nullptr;
  QPushButton* Btn_ListeMotsClesAjouter = nullptr;
  QPushButton* Btn_ListeMotsClesSupprimer = nullptr;
  QPushButton* Btn_ListeMotsClesModifier = nullptr;
  ui::ListeTriee* Liste_MotsCles = nullptr;
  QLabel* Etiq_NbCar = nullptr;
  QPushButton* Btn_DocumentEnregistrer = nullptr;
  QPushButton* Btn_DocumentAnnuler = nullptr;
  ui::Image* Etiq_LienSite = nullptr;
  QTimer* Timer1 = nullptr;
};

// Shows the editing window modally over `parent` on the themes of `dossier`; returns when it
// closes.
void OuvrirCreation(QWidget* parent, const QString& dossier);

} // namespace orv
