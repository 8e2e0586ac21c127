// The editing window's themes and browsing: choosing a theme, displaying a title, following a
// theme that another program changes, creating and deleting themes.
#include "creation/Creation.h"

#include "toolkit/Cp1252.h"
#include "toolkit/Dialogues.h"
#include "creation/Edition.h"

namespace orv {

using namespace orv::ui;

// ---------------------------------------------------------------------------------------------
// Loading and browsing
// ---------------------------------------------------------------------------------------------

void Creation::ChoisirTheme() {
  const int choisi = Liste_themes->index();
  if (choisi < 0) return;
  ViderEdition();
  Liste_titres->vider();
  Liste_MotsCles->vider();
  // No document of this theme is displayed yet.
  ligneDocument_ = 0;
  vue_.prendreTheme(Liste_themes->texte(choisi), this);
  const bool repris = reprendreListes();
  if (!repris) listerTitres();
  if (Liste_titres->nombre() == 0) {
    vue_.sansTitre();
    enEdition_ = false;
  } else {
    vue_.premierTitre();
    if (repris)
      Liste_MotsCles->reprendre(*affiche_.motsCles);
    else
      Liste_MotsCles->ajouterTous(vue_.deTheme(ListerMotsCles(dossier(), fichierOctets(), vue_.encodage())));
  }
  motCleEnCours_.clear();
}

void Creation::clicTheme() {
  if (!enEdition_ || themeCourant()) {
    ChoisirTheme();
    return;
  }
  // A document typed while no theme was open becomes a new document of the theme chosen now.
  std::array<QString, NombreChamps> garde = vue_.textes();
  ChoisirTheme();
  if (!themeCourant()) return;
  QString& identifiant = garde[Indice(Champ::Id)];
  if (identifiant.isEmpty() || IdentifiantPresent(identifiant)) identifiant = identifiantLibre();
  vue_.definirTextes(garde);
  Liste_titres->definirIndex(Liste_titres->ajouter(vue_.entreeTitre(garde[Indice(Champ::Titre)], identifiant)));
  enEdition_ = true;
  ligneDocument_ = 0;
  appliquerMode();
}

void Creation::MajPosition() { vue_.majPosition(); }

void Creation::AfficherDocument() {
  const int choisi = Liste_titres->index();
  if (Liste_titres->nombre() == 0 || choisi < 0) return;
  const FicheLue lu =
      LireFiche(dossier(), fichierOctets(), Liste_titres->modele()->identifiant(choisi, vue_.encodage()));
  // A record that is not in the file (a new document not saved yet) is not stored: nothing to
  // remove when it is saved or deleted.
  ligneDocument_ = lu.trouve ? lu.ligne : 0;
  if (lu.trouve) vue_.montrer(lu.fiche);
  enEdition_ = false;
}

bool Creation::reprendreListes() {
  if (!affiche_.titres || !affiche_.motsCles || affiche_.fichier != fichierTheme()) return false;
  // A file changed since (by this window, or by another program) is read again.
  const Empreinte maintenant = EmpreinteDe(dossier() / fichierOctets());
  if (maintenant != affiche_.empreinte || maintenant.taille < 0) return false;
  empreinte_ = maintenant;
  vue_.reprendreTitres(*affiche_.titres, affiche_.encodage);
  return true;
}

void Creation::ViderEdition() {
  vue_.vider();
  Saisie_Theme->vider();
  Saisie_Titre->vider();
}

void Creation::listerTitres() {
  noterTheme();
  vue_.listerTitres();
}

// ---------------------------------------------------------------------------------------------
// A theme that another program changes
// ---------------------------------------------------------------------------------------------

void Creation::noterTheme() { empreinte_ = themeCourant() ? EmpreinteDe(dossier() / fichierOctets()) : Empreinte{}; }

void Creation::suivreLeTheme() {
  if (enEdition_ || !motCleEnCours_.isEmpty() || !themeCourant() || Liste_themes->index() < 0) return;
  if (EmpreinteDe(dossier() / fichierOctets()) == empreinte_) return;
  relireTheme();
}

void Creation::relireTheme() {
  // Only what the file holds is read again: the title of a new theme or document being typed, and
  // the keywords added to the vocabulary but put on no document yet, stay.
  noterTheme();
  if (vue_.relister()) {
    QStringList nouveaux;
    for (const QString& mot : vue_.deTheme(ListerMotsCles(dossier(), fichierOctets(), vue_.encodage())))
      if (Liste_MotsCles->chercherExact(mot) < 0) nouveaux.append(mot);
    Liste_MotsCles->ajouterTous(nouveaux);
  } else {
    ligneDocument_ = 0;
  }
  enEdition_ = false;
}

// ---------------------------------------------------------------------------------------------
// Themes
// ---------------------------------------------------------------------------------------------

void Creation::ajouterTheme() {
  const QString titre = Saisie_Theme->texte();
  if (titre.size() < 6) {
    ui::Message(this, QStringLiteral("Le nom du thème doit comporter plus de 5 caractères"), Boutons::Ok,
                Icone::Information, windowTitle());
    return;
  }
  // A title of blanks only would be a file named by underscores and a blank entry of the list.
  if (titre.trimmed().isEmpty()) {
    ui::Message(this, QStringLiteral("Le titre du thème ne peut pas être vide"), Boutons::Ok, Icone::Information,
                windowTitle());
    return;
  }
  // A new theme is Windows-1252, the format's own, whatever the encoding of the theme shown.
  if (!accepterPerdus(CaracteresHorsCp1252(titre))) return;
  const std::string titreOctets = VersCp1252(titre);
  const creation::NouveauTheme nouveau = creation::CreerNouveauTheme(dossier(), titreOctets);
  if (nouveau.erreur != Erreur::Aucune) {
    signalerErreur(nouveau.erreur, Action::Creation);
    return;
  }
  const QString entree = DeCp1252(EntreeTheme(creation::TitrePourEnTete(titreOctets), nouveau.valeur));
  Liste_themes->definirIndex(Liste_themes->ajouter(entree));
}

void Creation::supprimerTheme() {
  const int choisi = Liste_themes->index();
  if (choisi < 0) return;
  const QString entree = Liste_themes->texte(choisi);
  const QString titre = TitreDeTheme(entree);
  if (ui::Message(this, QStringLiteral("Voulez-vous supprimer définitivement ") + titre + QStringLiteral(" ?"),
                  Boutons::OkAnnuler, Icone::Question, windowTitle()) != Reponse::Ok)
    return;
  const std::string fichier = VersCp1252(FichierDeTheme(entree));
  if (!NomFichierSur(fichier)) {
    signalerErreur(Erreur::NomInvalide, Action::Suppression);
    return;
  }
  std::error_code ec;
  std::filesystem::remove(dossier() / fichier, ec);
  if (ec) {
    ui::Message(this, QStringLiteral("Le fichier du thème n'a pas pu être supprimé : le thème est conservé."),
                Boutons::Ok, Icone::Exclamation, windowTitle());
    return;
  }
  Liste_themes->retirer(choisi);
  if (Liste_themes->nombre() > 0) {
    Liste_themes->definirIndex(0);
  } else {
    ViderEdition();
    Liste_titres->vider();
    Liste_MotsCles->vider();
    vue_.fermerTheme();
    ligneDocument_ = 0;
    vue_.sansTitre();
    enEdition_ = false;
    appliquerMode();
  }
}

} // namespace orv
