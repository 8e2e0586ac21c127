// The editing window's documents and internal clipboard: new, save, cancel, delete, copy, paste.
#include "creation/Creation.h"

#include "toolkit/Cp1252.h"
#include "toolkit/Dialogues.h"
#include "creation/Edition.h"

#include <QCoreApplication>

namespace orv {

using namespace orv::ui;

namespace {

// Told when a document command needs a theme and none is open.
const QString CreezUnTheme = QStringLiteral(
    "Aucun thème n'est ouvert : créez d'abord un thème (saisissez son titre sous « Thèmes », puis cliquez "
    "sur la flèche « Ajouter le thème »).");

} // namespace

QString Creation::ComposerDocument() const { return vue_.texteDuDocument(vue_.fiche()); }

bool Creation::IdentifiantPresent(const QString& identifiant) const {
  return Liste_titres->modele()->indexIdentifiant(identifiant) >= 0;
}

QString Creation::textesBoites() const {
  QString t;
  for (const QString& texte : vue_.textes()) t += texte;
  return t;
}

QString Creation::identifiantLibre() const {
  // An identifier that neither the title list nor the theme file holds.
  const auto duTheme = creation::IdentifiantsDuTheme(dossier(), fichierOctets());
  return vue_.deTheme(creation::IdentifiantLibre(
      [&](std::string_view id) { return duTheme.contient(id) || IdentifiantPresent(vue_.deTheme(id)); }));
}

void Creation::nouveauDocument() {
  if (!themeCourant()) {
    ui::Message(this, CreezUnTheme, Boutons::Ok, Icone::Information, windowTitle());
    return;
  }
  const QString titre = Saisie_Titre->texte();
  if (titre.size() < 4) {
    ui::Message(this, QStringLiteral("Le titre doit avoir plus de 3 caractères"), Boutons::Ok, Icone::Information,
                windowTitle());
    return;
  }
  ViderEdition();
  const QString identifiant = identifiantLibre();
  vue_.definir(Champ::Id, identifiant);
  vue_.definir(Champ::Titre, titre);
  Liste_titres->definirIndex(Liste_titres->ajouter(vue_.entreeTitre(titre, identifiant)));
  enEdition_ = true;
  ligneDocument_ = 0;
  appliquerMode();
}

bool Creation::enregistrerDocument() {
  if (!themeCourant()) {
    ui::Message(this, CreezUnTheme + QStringLiteral("\nLe document reste affiché : il sera enregistré dans ce thème."),
                Boutons::Ok, Icone::Information, windowTitle());
    return false;
  }
  // A blank title would be a blank line of the title list.
  if (vue_.texte(Champ::Titre).trimmed().isEmpty()) {
    ui::Message(this, QStringLiteral("Le titre du document ne peut pas être vide"), Boutons::Ok, Icone::Information,
                windowTitle());
    return false;
  }
  if (!accepterCaracteres(textesBoites())) return false;
  enEdition_ = false;
  const QString identifiant = vue_.texte(Champ::Id);
  // Nobody else changed the file since this window listed it: after the save, only this document's
  // entry of the title list changes.
  const bool seulAEcrire = EmpreinteDe(dossier() / fichierOctets()) == empreinte_;
  const Fiche fiche = vue_.fiche();
  const Erreur e = creation::EnregistrerDocument(dossier(), fichierOctets(), ligneDocument_, fiche);
  if (!ChangementFait(e)) {
    // The theme is as it was; the document stays in the boxes, still being edited.
    enEdition_ = true;
    signalerErreur(e);
    return false;
  }
  SignalerAvis(this);
  if (seulAEcrire && e == Erreur::Aucune) {
    // The entry ListerTitres would give, where the list keeps it sorted.
    const QString entree = vue_.entreeTitre(fiche);
    const int ancienne = vue_.indexIdentifiant(identifiant);
    if (ancienne >= 0) Liste_titres->retirer(ancienne);
    Liste_titres->ajouter(entree);
    noterTheme();
  } else {
    listerTitres();
  }
  vue_.choisirIdentifiant(identifiant);
  // Saved, but without a backup, or beside another program's change kept apart: the user is told.
  if (e != Erreur::Aucune) signalerErreur(e);
  return true;
}

void Creation::annulerDocument() {
  if (ligneDocument_ > 0) {
    AfficherDocument();
    return;
  }
  etapesAnnulation();
}

void Creation::etapesAnnulation() {
  const int choisi = Liste_titres->index();
  ViderEdition();
  if (choisi >= 0) Liste_titres->retirer(choisi);
  if (choisi > 0)
    Liste_titres->definirIndex(choisi - 1);
  else if (choisi == 0 && Liste_titres->nombre() > 0)
    Liste_titres->definirIndex(0);
  MajPosition();
  if (Liste_titres->index() < 0) enEdition_ = false;
  appliquerMode();
}

void Creation::supprimerDocument() {
  if (Liste_titres->index() < 0) return;
  if (ui::Message(this, QStringLiteral("On supprime définitivement ce document ?"), Boutons::OkAnnuler, Icone::Question,
                  windowTitle()) != Reponse::Ok)
    return;
  Erreur e = Erreur::Aucune;
  // Nobody else changed the file since this window listed it: after the delete, only this
  // document's entry leaves the title list.  Otherwise the theme is listed again below.
  const bool seulAEcrire = EmpreinteDe(dossier() / fichierOctets()) == empreinte_;
  {
    Attente attente;
    if (ligneDocument_ > 0) e = RetirerDocument(dossier(), fichierOctets(), ligneDocument_, vue_.versTheme(vue_.texte(Champ::Id)));
    if (seulAEcrire) noterTheme();
  }
  // A record that is no longer in the file is deleted already.
  if (!ChangementFait(e) && e != Erreur::DocumentIntrouvable) {
    signalerErreur(e);
    return;
  }
  SignalerAvis(this);
  {
    Attente attente;
    ligneDocument_ = 0;
    etapesAnnulation();
  }
  // Another program's change, seen now (suivreLeTheme lists the theme when nothing is edited).
  if (!seulAEcrire) suivreLeTheme();
  if (ChangementFait(e) && e != Erreur::Aucune) signalerErreur(e);
}

void Creation::copierInterne() {
  if (!accepterCaracteres(textesBoites())) return;
  PPapierInterne->setText(ComposerDocument());
}

void Creation::collerInterne() {
  const QString presse = PPapierInterne->text();
  if (presse.isEmpty()) return;
  if (!themeCourant()) {
    ui::Message(this, CreezUnTheme, Boutons::Ok, Icone::Information, windowTitle());
    return;
  }
  // The paste displays the pasted document: an edit in progress would be dropped.
  if (enEdition_ &&
      ui::Message(this,
                  QStringLiteral("Le document en cours de modification n'a pas été enregistré : coller le document "
                                 "du presse-papier abandonne ces modifications.\nVoulez-vous continuer ?"),
                  Boutons::OkAnnuler, Icone::Question, windowTitle()) != Reponse::Ok)
    return;
  // The clipboard holds text, not bytes: a document copied from a theme of the other encoding is
  // converted, and only a character this theme cannot hold asks.
  if (!accepterCaracteres(presse)) return;
  // Nobody else changed the file since this window listed it: after the paste, the list gains the
  // pasted document's entry and is not listed again.
  const bool seulAEcrire = EmpreinteDe(dossier() / fichierOctets()) == empreinte_;
  Fiche fiche = vue_.ficheDuTexte(presse);
  const creation::Collage collage = creation::CollerDocument(
      dossier(), fichierOctets(), fiche, [this](std::string_view id) { return IdentifiantPresent(vue_.deTheme(id)); });
  if (!ChangementFait(collage.erreur)) {
    // The clipboard keeps the document: the paste can be tried again.
    signalerErreur(collage.erreur);
    return;
  }
  SignalerAvis(this);
  // Pending events run (the window is painted again); the command keeps the program busy, so the
  // user's input meanwhile is dropped.
  QCoreApplication::processEvents();
  if (seulAEcrire && collage.erreur == Erreur::Aucune) {
    // The entry ListerTitres would give, where the list keeps it sorted.
    fiche[Champ::Id] = collage.valeur;
    Liste_titres->ajouter(vue_.entreeTitre(fiche));
    noterTheme();
  } else {
    listerTitres();
  }
  vue_.choisirIdentifiant(vue_.deTheme(collage.valeur));
  PPapierInterne->clear();
  if (collage.erreur != Erreur::Aucune) signalerErreur(collage.erreur);
}

} // namespace orv
