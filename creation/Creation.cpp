// The editing window: its opening and wiring, the refresh, the mode, the closing, and the helpers
// that its commands share.
#include "creation/Creation.h"

#include "toolkit/Cp1252.h"
#include "toolkit/Dialogues.h"
#include "toolkit/Echecs.h"
#include "launcher/Documentation.h"
#include "launcher/Fic_LanceurApplications.h"
#include "toolkit/Mesures.h"
#include "toolkit/Sablier.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <utility>

namespace orv {

using namespace orv::ui;

namespace {

constexpr int LongueurMaxTexte = 65000;

} // namespace

Creation::Creation(const QString& dossier, QWidget* parent, ui::ListesDuTheme affiche)
    : QDialog(parent), vue_(dossier), affiche_(std::move(affiche)) {
  ouvrirAdresse = [](const QString& adresse) { orv::OuvrirDocument(adresse); };
  session_ = std::make_unique<SessionEdition>(this->dossier());
  construire();
  // A theme with other names (hard links) is rewritten only once the user agrees to separate them.
  DefinirAccordSeparation([this](std::string_view fichier) {
    return ui::Message(this,
                       QStringLiteral("Le fichier du thème « %1 » a d'autres noms (liens physiques). Le modifier "
                                      "lui donne un contenu à lui : ses autres noms garderont l'ancien contenu.\n"
                                      "Voulez-vous continuer ?")
                           .arg(DeCp1252(fichier)),
                       Boutons::OkAnnuler, Icone::Question, windowTitle()) == Reponse::Ok;
  });
  // The first theme, whose click loads it: its lists are taken from the consultation window when
  // that window shows the same theme, as it does after the program's start.
  vue_.chargerThemes(*Liste_themes);
  Timer1->start();
}

Creation::~Creation() { DefinirAccordSeparation({}); }

bool Creation::occupe() const { return Occupe(); }

void Creation::construire() {
  setModal(true);
  ConstruireFenetre(this, QStringLiteral("Creation"), Titre(), Qt::Dialog, 14010, 9570, ControlesCreation(),
                    NomsLecteurCreation());
  vue_.relier(this);
  SuivreRegleOccupation(this);

  // The frame of themes and navigation.
  Prendre(this, "Support", Support, "btn_Consultation", btn_Consultation, "Saisie_Theme", Saisie_Theme,
          "Btn_ThemeSupprimer", Btn_ThemeSupprimer, "Btn_ThemeNouveau", Btn_ThemeNouveau, "Liste_themes", Liste_themes,
          "Saisie_Titre", Saisie_Titre, "Btn_DocumentNouveau", Btn_DocumentNouveau, "Btn_StressTest", Btn_StressTest,
          "Btn_Trier", Btn_Trier, "Btn_DocumentSupprimer", Btn_DocumentSupprimer);
  // The document, the keyword vocabulary, the foot of the window.
  Prendre(this, "Saisie_2", Saisie_2, "Btn_CopierInterne", Btn_CopierInterne, "Btn_CollerInterne", Btn_CollerInterne,
          "PPapierInterne", PPapierInterne, "Btn_MotCleSupprimer", Btn_MotCleSupprimer, "Btn_MotCleAjouter",
          Btn_MotCleAjouter, "Saisie_MotCle", Saisie_MotCle, "Btn_ListeMotsClesAjouter", Btn_ListeMotsClesAjouter,
          "Btn_ListeMotsClesSupprimer", Btn_ListeMotsClesSupprimer, "Btn_ListeMotsClesModifier",
          Btn_ListeMotsClesModifier, "Liste_MotsCles", Liste_MotsCles, "Etiq_NbCar", Etiq_NbCar,
          "Btn_DocumentEnregistrer", Btn_DocumentEnregistrer, "Btn_DocumentAnnuler", Btn_DocumentAnnuler,
          "Etiq_LienSite", Etiq_LienSite);
  Liste_titres = vue_.titres();
  Associer(this, {{"Etiq_6", "Liste_themes"},
                  {"Etiq_8", "Saisie_Titre"},
                  {"Etiq_7", "Liste_titres"},
                  {"Etiq_1", "Saisie_1"},
                  {"Etiq_4", "Saisie_2"},
                  {"Etiq_2", "Saisie_3"},
                  {"Etiq_3", "Saisie_4"},
                  {"Etiq_5", "Saisie_MotCle"}});
  // Tab goes left to right, then top to bottom: the themes and the navigation, the document, the
  // vocabulary beside it, the foot of the window.
  OrdreTabulation(this, {"btn_Consultation", "Btn_ThemeSupprimer", "Liste_themes", "Saisie_Theme", "Btn_ThemeNouveau",
                         "Saisie_Titre", "Btn_DocumentNouveau", "Liste_titres", "Btn_StressTest", "Btn_Trier",
                         "Btn_DocumentSupprimer", "Defilement_titres", "Saisie_1", "Saisie_0", "Btn_CopierInterne",
                         "Btn_CollerInterne", "Saisie_2", "Saisie_3", "Btn_MotCleSupprimer", "Saisie_4",
                         "Btn_MotCleAjouter", "Saisie_MotCle", "Btn_ListeMotsClesAjouter",
                         "Btn_ListeMotsClesSupprimer", "Btn_ListeMotsClesModifier", "Liste_MotsCles",
                         "Btn_DocumentEnregistrer", "Btn_DocumentAnnuler", "Etiq_LienSite"});
  Etiq_LienSite->setCursor(Qt::ArrowCursor);
  Saisie_2->definirLongueurMax(LongueurMaxTexte);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(500);

  // Events.  The user's commands run as commands of the busy rule; the boxes' reactions run
  // inside whichever command changes the boxes, and the close has the rule's own check.
  connect(Liste_themes, &ListeTriee::clic, this, Commande(this, &Creation::clicTheme));
  connect(&vue_, &VueDocument::afficher, this, Commande(this, &Creation::AfficherDocument));
  connect(&vue_, &VueDocument::saisieChangee, this, &Creation::changeSaisie);
  connect(Saisie_2, &ZoneTexteMulti::refus, this, &Creation::refusTexteTropLong);
  connect(Saisie_MotCle, &ZoneTexte::change, this, &Creation::changeSaisieMotCle);
  connect(Timer1, &QTimer::timeout, this, Commande(this, &Creation::MajEtat));
  connect(btn_Consultation, &QPushButton::clicked, this, &Creation::close);
  connect(Etiq_LienSite, &Image::clic, this, Commande(this, &Creation::clicLien));
  const std::pair<QPushButton*, void (Creation::*)()> boutons[] = {
      {Btn_ThemeNouveau, &Creation::ajouterTheme},
      {Btn_ThemeSupprimer, &Creation::supprimerTheme},
      {Btn_DocumentNouveau, &Creation::nouveauDocument},
      {Btn_DocumentAnnuler, &Creation::annulerDocument},
      {Btn_DocumentSupprimer, &Creation::supprimerDocument},
      {Btn_CopierInterne, &Creation::copierInterne},
      {Btn_CollerInterne, &Creation::collerInterne},
      {Btn_ListeMotsClesAjouter, &Creation::ajouterMotCleListe},
      {Btn_ListeMotsClesModifier, &Creation::modifierMotCleListe},
      {Btn_ListeMotsClesSupprimer, &Creation::supprimerMotCleListe},
      {Btn_MotCleAjouter, &Creation::ajouterMotCleDocument},
      {Btn_MotCleSupprimer, &Creation::supprimerMotsClesDocument},
      {Btn_Trier, &Creation::trier},
      {Btn_StressTest, &Creation::stressTest},
  };
  for (const auto& [bouton, commande] : boutons) connect(bouton, &QPushButton::clicked, this, Commande(this, commande));
  connect(Btn_DocumentEnregistrer, &QPushButton::clicked, this, Commande(this, &Creation::enregistrerDocument));
}

// ---------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------

void Creation::closeEvent(QCloseEvent* e) {
  // (While a file operation runs, the busy rule refuses the close before it comes here.)
  if (enEdition_) {
    // An edit is never dropped without the user's word.
    const Reponse r = ui::Message(this,
                                  QStringLiteral("Le document en cours de modification n'a pas été enregistré.\n"
                                                 "Voulez-vous l'enregistrer avant de fermer la fenêtre ?"),
                                  Boutons::EnregistrerAbandonnerAnnuler, Icone::Question, windowTitle());
    if (r == Reponse::Annuler || (r == Reponse::Ok && !enregistrerDocument())) {
      e->ignore();
      return;
    }
  }
  Timer1->stop();
  session_->terminer();
  NettoyerFichiersTemporaires(dossier());
  QDialog::closeEvent(e);
}

void Creation::keyPressEvent(QKeyEvent* e) {
  // The window closes by its button or its close box only; Escape does not drop the edit.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void Creation::clicLien() {
  if (ouvrirAdresse) ouvrirAdresse(CheminDocumentation(QCoreApplication::applicationDirPath()));
}

// ---------------------------------------------------------------------------------------------
// The mode and the refresh
// ---------------------------------------------------------------------------------------------

void Creation::appliquerMode() {
  Btn_DocumentEnregistrer->setVisible(enEdition_);
  Btn_DocumentAnnuler->setVisible(enEdition_);
  // With no theme open the frame stays usable while editing: creating or choosing a theme is the
  // way on, and the document typed is kept for it (clicTheme).
  Support->setEnabled(!enEdition_ || !themeCourant());
}

void Creation::changeSaisie() {
  enEdition_ = true;
  // Editing mode locks the browsing controls at the change itself: no click can come between the
  // typing and the lock.  (A fill by the view, a record displayed or the boxes emptied, is no
  // typing: the procedure that asked for it ends in the mode it means.)
  if (!vue_.remplit()) appliquerMode();
}

void Creation::refusTexteTropLong() {
  ui::Message(this,
              QStringLiteral("Le texte d'un document ne peut pas dépasser %1 caractères : cet ajout est refusé.")
                  .arg(LongueurMaxTexte),
              Boutons::Ok, Icone::Information, windowTitle());
}

void Creation::changeSaisieMotCle() { Btn_ListeMotsClesAjouter->setEnabled(!Saisie_MotCle->texte().isEmpty()); }

void Creation::MajEtat() {
  // (During a file operation the busy rule skips the timer's ticks: the controls stay as they are
  // and the next tick sets them.)
  suivreLeTheme();
  Btn_ThemeNouveau->setEnabled(!Saisie_Theme->texte().isEmpty());
  Btn_ThemeSupprimer->setEnabled(Liste_themes->index() >= 0);
  Btn_DocumentNouveau->setEnabled(!Saisie_Titre->texte().isEmpty());
  Btn_DocumentSupprimer->setEnabled(Liste_titres->index() >= 0);
  appliquerMode();
  const bool motChoisi = Liste_MotsCles->index() >= 0;
  Btn_MotCleAjouter->setEnabled(motChoisi);
  Btn_ListeMotsClesSupprimer->setEnabled(motChoisi);
  Btn_ListeMotsClesModifier->setEnabled(motChoisi);
  Btn_CollerInterne->setEnabled(!PPapierInterne->text().isEmpty());
  // A stored text longer than the limit is shown and kept whole; only typing past it is refused.
  Etiq_NbCar->setText(QStringLiteral(" %1 / 65000 caractères").arg(Saisie_2->longueur()));
}

// ---------------------------------------------------------------------------------------------
// Shared by the commands
// ---------------------------------------------------------------------------------------------

void Creation::signalerErreur(Erreur erreur, Action action) {
  ui::SignalerErreur(this, erreur, action, fichierOctets());
}

bool Creation::accepterPerdus(const QStringList& perdus) {
  if (perdus.isEmpty()) return true;
  return ui::Message(this,
                     QStringLiteral("Ces caractères ne peuvent pas être enregistrés dans un fichier de thème : %1\n"
                                    "OK : les enregistrer remplacés par « ? ».\n"
                                    "Annuler : revenir à la saisie sans rien enregistrer.")
                         .arg(perdus.join(QStringLiteral("  "))),
                     Boutons::OkAnnuler, Icone::Exclamation, windowTitle()) == Reponse::Ok;
}

// ---------------------------------------------------------------------------------------------

void OuvrirCreation(QWidget* parent, const QString& dossier, const ui::ListesDuTheme& affiche) {
  // Loading the first theme lets pending events run before the window is shown: a second click on
  // the opening button meanwhile does not open a second window.
  OuvrirModale([&] { return std::make_unique<Creation>(dossier, parent, affiche); });
}

} // namespace orv
