#include "consultation/Consultation.h"

#include "toolkit/Cp1252.h"
#include "toolkit/Dialogues.h"
#include "toolkit/Echecs.h"
#include "consultation/Export.h"
#include "consultation/Marquage.h"
#include "launcher/Documentation.h"
#include "launcher/Fic_LanceurApplications.h"
#include "toolkit/Mesures.h"
#include "toolkit/Sablier.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmap>

namespace orv {

using namespace orv::ui;

namespace {

const QString Indication = QStringLiteral("On obtient un ET logique en faisant plusieurs sélections de suite.");
const QColor Noir(0, 0, 0);
const QColor Violet(192, 0, 192);

QPixmap DessinerLogo(QSize taille) {
  QPixmap p(taille);
  p.fill(Qt::transparent);
  QPainter d(&p);
  d.setRenderHint(QPainter::Antialiasing);
  QLinearGradient degrade(0, 0, 0, taille.height());
  degrade.setColorAt(0, QColor(207, 207, 255));
  degrade.setColorAt(1, Violet);
  d.setPen(Qt::NoPen);
  d.setBrush(degrade);
  d.drawRoundedRect(QRectF(0, 0, taille.width(), taille.height()), 3, 3);
  d.setPen(Qt::white);
  QFont f = Police(QStringLiteral("Arial"), 5.25, true);
  d.setFont(f);
  const QString lettres = QStringLiteral("ORV2");
  const qreal pas = static_cast<qreal>(taille.height()) / lettres.size();
  for (int i = 0; i < lettres.size(); ++i)
    d.drawText(QRectF(0, i * pas, taille.width(), pas), Qt::AlignCenter, lettres.mid(i, 1));
  return p;
}

} // namespace

Consultation::Consultation(const QString& dossier, QWidget* parent) : QWidget(parent), vue_(dossier) {
  ouvrirDocument = [](const QString& chemin) { orv::OuvrirDocument(chemin); };
  construire();
  vue_.chargerThemes(*Liste_themes);
}

void Consultation::construire() {
  // The window's default font, which the controls without a font of their own take.
  setFont(Police(QStringLiteral("MS Sans Serif"), 8.25));
  ConstruireFenetre(this, QStringLiteral("Consultation"), Titre(), Qt::Window, 14010, 9570, ControlesConsultation(),
                    NomsLecteurConsultation());
  vue_.relier(this);
  SuivreRegleOccupation(this);
  marquage_ = new Marquage(this);

  Prendre(this, "Btn_Edition", Btn_Edition, "Btn_ImprimerCourant", Btn_ImprimerCourant, "Btn_ImprimerSelectionnes",
          Btn_ImprimerSelectionnes, "btn_Selectionner", btn_Selectionner, "Btn_Deselectionner", Btn_Deselectionner,
          "Liste_MotsCles", Liste_MotsCles, "Liste_Auteurs", Liste_Auteurs, "Liste_sel", Liste_sel, "Liste_themes",
          Liste_themes, "LogoAuteur", LogoAuteur, "Etiq_Sel", Etiq_Sel);
  for (std::size_t i = 0; i < Saisie_Critere.size(); ++i)
    Prendre(this, Saisie_Critere[i], NomIndexe("Saisie_Critere", static_cast<int>(i)));
  for (std::size_t i = 0; i < Option_Sel.size(); ++i)
    Prendre(this, Option_Sel[i], NomIndexe("Option_Sel", static_cast<int>(i)));
  Liste_titres = vue_.titres();
  // Each label's access key leads to the control it names.
  Associer(this, {{"Etiq_5", "Liste_MotsCles"},
                  {"Etiq_0", "Liste_Auteurs"},
                  {"Etiq_6", "Liste_themes"},
                  {"Etiq_8", "Saisie_Critere_0"},
                  {"Etiq_7", "Liste_titres"},
                  {"Etiq_1", "Option_Sel_0"},
                  {"Etiq_4", "Option_Sel_1"},
                  {"Etiq_2", "Option_Sel_2"},
                  {"Etiq_3", "Option_Sel_3"}});
  // An arrow key browses the keywords and the authors; Space or Enter puts one in a criterion box.
  Liste_MotsCles->choixAuClavier();
  Liste_Auteurs->choixAuClavier();
  LogoAuteur->setPixmap(DessinerLogo(LogoAuteur->size()));

  // Events: the user's commands run as commands of the busy rule.  The editing window is not one:
  // the program is not busy while it is open (its opening has the rule's own check).
  connect(Liste_themes, &ListeTriee::clic, this, Commande(this, &Consultation::ChoisirTheme));
  connect(&vue_, &VueDocument::afficher, this, Commande(this, &Consultation::AfficherDocument));
  connect(Liste_MotsCles, &ListeTriee::clic, this, Commande(this, &Consultation::clicMotCle));
  connect(Liste_Auteurs, &ListeTriee::clic, this, Commande(this, &Consultation::clicAuteur));
  connect(Btn_Deselectionner, &QPushButton::clicked, this, Commande(this, &Consultation::ChoisirTheme));
  connect(Btn_Edition, &QPushButton::clicked, this, [this] {
    if (ouvrirEdition) ouvrirEdition(this);
    // The saves made in the editing window are shown now, once (themeChange waits for its end).
    themeChange();
  });
  connect(LogoAuteur, &Image::clic, this, Commande(this, &Consultation::aPropos));
  connect(btn_Selectionner, &QPushButton::clicked, this, Commande(this, &Consultation::selectionner));
  connect(Btn_ImprimerCourant, &QPushButton::clicked, this, Commande(this, &Consultation::imprimerCourant));
  connect(Btn_ImprimerSelectionnes, &QPushButton::clicked, this, Commande(this, &Consultation::imprimerSelectionnes));
}

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

int Consultation::champCherche() const {
  for (int i = 0; i < 4; ++i)
    if (Option_Sel[static_cast<std::size_t>(i)]->isChecked()) return i;
  return consultation::ChampTitre;
}

// ---------------------------------------------------------------------------------------------
// Loading and browsing
// ---------------------------------------------------------------------------------------------

void Consultation::ChoisirTheme() {
  const int choisi = Liste_themes->index();
  if (choisi < 0) return;
  marquage_->oublier();
  ViderDocument();
  Liste_titres->vider();
  Liste_MotsCles->vider();
  Liste_Auteurs->vider();
  // A theme file that vanished since it was listed reads as an empty theme, and the user is told.
  vue_.prendreTheme(Liste_themes->texte(choisi), this);
  surveillerTheme();
  // The three lists from one reading of the theme.
  MotsClesEtAuteurs listes;
  vue_.listerTitres(&listes);
  MemoriserSelection();
  Option_Sel[1]->setChecked(true);
  Etiq_Sel->setText(Indication);
  CouleurTexte(Etiq_Sel, Noir);
  Btn_ImprimerSelectionnes->setEnabled(false);

  if (Liste_titres->nombre() == 0) {
    vue_.sansTitre();
    return;
  }
  vue_.premierTitre();
  listerMotsClesEtAuteurs(listes);
  ViderCriteres();
}

void Consultation::surveillerTheme() {
  if (!surveillance_) {
    surveillance_ = new QFileSystemWatcher(this);
    connect(surveillance_, &QFileSystemWatcher::fileChanged, this, &Consultation::themeChange);
  }
  if (!surveillance_->files().isEmpty()) surveillance_->removePaths(surveillance_->files());
  surveillance_->addPath(vue_.cheminTheme());
  empreinte_ = EmpreinteDe(dossier() / fichierOctets());
}

void Consultation::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) themeChange();
}

void Consultation::themeChange() {
  // The file watcher and the activation come as events, which a store call lets run: handled in
  // the middle of a listing, a second listing would fill the lists twice.  They wait for its end.
  if (Occupe()) {
    if (!changementDiffere_) {
      changementDiffere_ = true;
      QuandLibre(this, [this] {
        changementDiffere_ = false;
        themeChange();
      });
    }
    return;
  }
  if (!vue_.themeOuvert()) return;
  // Behind the modal editing window, every save would list the whole theme again, unseen: the
  // window lists it once, when the editing window closes or the user comes back to this one.
  if (QWidget* modale = QApplication::activeModalWidget(); modale != nullptr && modale != this) return;
  // A file replaced by a rename is no longer watched under its name.
  const QString chemin = vue_.cheminTheme();
  if (surveillance_ && !surveillance_->files().contains(chemin)) surveillance_->addPath(chemin);
  const Empreinte maintenant = EmpreinteDe(dossier() / fichierOctets());
  if (maintenant == empreinte_ || Etiq_Sel->text() != Indication) return;
  empreinte_ = maintenant;
  Liste_MotsCles->vider();
  Liste_Auteurs->vider();
  MotsClesEtAuteurs listes;
  const bool titres = vue_.relister(&listes);
  MemoriserSelection();
  if (titres) listerMotsClesEtAuteurs(listes);
}

void Consultation::listerMotsClesEtAuteurs(const MotsClesEtAuteurs& listes) {
  Liste_MotsCles->ajouterTous(vue_.deTheme(listes.motsCles));
  Liste_Auteurs->ajouterTous(vue_.deTheme(listes.auteurs));
}

void Consultation::ViderDocument() { vue_.vider(); }

void Consultation::ViderCriteres() {
  for (int i = 0; i < 3; ++i) Saisie_Critere[static_cast<std::size_t>(i)]->vider();
}

void Consultation::MajPosition() { vue_.majPosition(); }

void Consultation::AfficherDocument() {
  const FicheLue lu = vue_.lireFicheChoisie();
  if (!lu.trouve) return; // no longer in the file: the boxes keep what they show
  vue_.montrer(lu.fiche);
  marquage_->marquer(lu.fiche, vue_.encodage());
}

int Consultation::PremiereCaseLibre() const {
  for (int i = 0; i < 4; ++i)
    if (Saisie_Critere[static_cast<std::size_t>(i)]->texte().isEmpty()) return i;
  return 3;
}

void Consultation::MemoriserSelection() {
  // After the theme's listing the title list holds the whole theme: so does the selection, with no
  // work per document.  After a selection, the identifiers it found.
  if (!listeDesTrouves_) {
    selection_.toutLeTheme();
    return;
  }
  listeDesTrouves_ = false;
  selection_.vider();
  std::vector<char> tampon;
  for (int i = 0; i < Liste_titres->nombre(); ++i)
    selection_.ajouter(FormeCp1252(Liste_titres->modele()->identifiant(i, vue_.encodage()), vue_.encodage(), tampon));
}

void Consultation::clicMotCle() {
  const int i = Liste_MotsCles->index();
  if (i < 0) return;
  Saisie_Critere[static_cast<std::size_t>(PremiereCaseLibre())]->definirTexte(Liste_MotsCles->texte(i));
  Liste_MotsCles->definirIndex(-1);
  Option_Sel[3]->setChecked(true);
}

void Consultation::clicAuteur() {
  const int i = Liste_Auteurs->index();
  if (i < 0) return;
  Saisie_Critere[static_cast<std::size_t>(PremiereCaseLibre())]->definirTexte(Liste_Auteurs->texte(i));
  Liste_Auteurs->definirIndex(-1);
}

void Consultation::aPropos() {
  // The program has no web site nor address of its own: its documentation says the rest.  The
  // folder in use depends on how the program was installed and started.
  ui::Message(this,
              QStringLiteral("ORV2, gestion de textes — développé de 2003 à 2026 — "
                             "logiciel libre sous licence GPL version 3 ou ultérieure.\n"
                             "Documentation : %1\n"
                             "Dossier des thèmes : %2")
                  .arg(CheminDocumentation(QCoreApplication::applicationDirPath()), cheminApplication()),
              Boutons::Ok, Icone::Aucune, QStringLiteral("ORV2 - Gestion de textes"));
}

// ---------------------------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------------------------

void Consultation::selectionner() {
  auto critere = [this](int j) { return Saisie_Critere[static_cast<std::size_t>(j)]; };

  // 1. The filled boxes move to the front, keeping their order.
  for (int passe = 0; passe < 3; ++passe)
    for (int j = 0; j < 4; ++j)
      if (critere(j)->texte().isEmpty()) {
        critere(j)->definirTexte(critere(j + 1)->texte());
        critere(j + 1)->vider();
      }

  // 2. The field searched.
  const int champ = champCherche();

  // 3. The expression: one more link after earlier selections, a fresh one after a load.
  const QString legendeAvant = Etiq_Sel->text();
  const QColor couleurAvant = Etiq_Sel->palette().color(QPalette::WindowText);
  QString legende = legendeAvant;
  if (legende.left(10) != QStringLiteral("On obtient")) {
    legende += QStringLiteral("ET ");
  } else {
    legende.clear();
    CouleurTexte(Etiq_Sel, Violet);
  }
  Etiq_Sel->setText(legende);

  // 4. The criteria: their texts go into the expression, their search forms into the boxes.
  int n = 0;
  std::vector<std::string> formes;
  for (int j = 0; j < 4; ++j) {
    const QString texte = critere(j)->texte();
    if (texte.isEmpty()) continue;
    ++n;
    if (n > 1 && legende.right(3) != QStringLiteral("OU ")) legende += QStringLiteral("OU ");
    legende += texte + u' ';
    Etiq_Sel->setText(legende);
    // A UTF-8 theme is searched on the Windows-1252 form of its text: the criterion takes it too.
    formes.push_back(consultation::FormeRecherche(champ, FormeCp1252(vue_.versTheme(texte), vue_.encodage())));
    critere(j)->definirTexte(EnUtf8(vue_.encodage()) ? QString::fromStdString(FormeVersUtf8(formes.back()))
                                                     : DeCp1252(formes.back()));
  }

  // 5. Nothing to look for.
  if (n == 0) return;

  // 6. One pass over the theme, within the current selection.
  consultation::ResultatSelection resultat;
  if (vue_.themeOuvert())
    resultat = consultation::SelectionnerDocuments(dossier(), fichierOctets(), selection_, champ, formes, vue_.encodage());
  if (resultat.erreur != Erreur::Aucune) {
    // The theme file is gone or unreadable: the selection stays as it was.
    Etiq_Sel->setText(legendeAvant);
    CouleurTexte(Etiq_Sel, couleurAvant);
    for (int j = 0; j < 4; ++j) critere(j)->vider();
    ui::SignalerErreur(this, resultat.erreur, ui::Action::Lecture);
    return;
  }
  Liste_titres->vider();

  // 7. The result.
  if (resultat.valeur.empty()) {
    ui::Message(this, QStringLiteral("Aucun document trouvé :"), Boutons::Ok, Icone::Exclamation, windowTitle());
    ChoisirTheme();
  } else {
    marquage_->ajouter(champ, formes);
    Liste_titres->ajouterTous(vue_.deTheme(resultat.valeur));
    Liste_titres->definirIndex(0);
    listeDesTrouves_ = true;
    MemoriserSelection();
    Btn_ImprimerSelectionnes->setEnabled(true);
  }

  // 8. The boxes are emptied whatever the result.
  for (int j = 0; j < 4; ++j) critere(j)->vider();
}

// ---------------------------------------------------------------------------------------------
// Export
// ---------------------------------------------------------------------------------------------

void Consultation::signalerEchecExport(std::string_view fichier, Erreur e) {
  ui::SignalerErreur(this, e, ui::Action::Export, fichier);
}

void Consultation::imprimerCourant() {
  const Erreur e = consultation::EcrireDocumentUnique(dossier(), vue_.versTheme(vue_.texte(Champ::Titre)),
                                                      vue_.versTheme(vue_.texte(Champ::Texte)),
                                                      vue_.versTheme(vue_.texte(Champ::Auteur)), vue_.encodage());
  if (e != Erreur::Aucune) {
    signalerEchecExport(FichierDocumentUnique, e);
    return;
  }
  if (ouvrirDocument) ouvrirDocument(cheminApplication() + QString::fromLatin1(FichierDocumentUnique.data()));
}

void Consultation::imprimerSelectionnes() {
  Erreur e;
  {
    // The pending events run when the wait starts, not after: the list and the theme are taken
    // then, and nothing can change them while the export asks for the identifiers one by one (the
    // store runs no event), so that a large list is not copied first.
    Attente attente;
    const std::size_t nombre = static_cast<std::size_t>(Liste_titres->nombre());
    const ModeleTrie* modele = Liste_titres->modele();
    const Encodage encodage = vue_.encodage();
    std::string tenu;
    e = consultation::EcrireDocumentsMultiples(
        dossier(), fichierOctets(), nombre,
        [&](std::size_t i) {
          tenu = modele->identifiant(static_cast<int>(i), encodage);
          return std::string_view(tenu);
        },
        encodage);
  }
  if (e != Erreur::Aucune) {
    signalerEchecExport(FichierDocumentsMultiples, e);
    return;
  }
  if (ouvrirDocument) ouvrirDocument(cheminApplication() + QString::fromLatin1(FichierDocumentsMultiples.data()));
}

ui::ListesDuTheme Consultation::listesDuTheme() const {
  ui::ListesDuTheme l;
  l.fichier = vue_.fichierTheme();
  // The lists hold the whole theme as read when the file had empreinte_ (a change of the file
  // waits while the editing window is open, and is seen by the fingerprint).
  if (!vue_.themeOuvert() || Etiq_Sel->text() != Indication) return l;
  l.empreinte = empreinte_;
  l.encodage = vue_.encodage();
  l.titres = Liste_titres->modele();
  l.motsCles = Liste_MotsCles->modele();
  return l;
}

} // namespace orv
