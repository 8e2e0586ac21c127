// The editing window's keyword vocabulary: the list of the theme's keywords, kept by hand, and the
// keywords of the displayed document; a keyword renamed or removed in the list can be renamed or
// removed in every document of the theme.
#include "creation/Creation.h"

#include "toolkit/Cp1252.h"
#include "toolkit/Dialogues.h"
#include "creation/Edition.h"

namespace orv {

using namespace orv::ui;

// Adds the typed keyword to the vocabulary and selects it; if a rename started by
// modifierMotCleListe is pending in motCleEnCours_, it then offers to rename that keyword in every
// document.
void Creation::ajouterMotCleListe() {
  const QString mot = Saisie_MotCle->texte();
  if (mot.isEmpty() || !accepterCaracteres(mot)) return;
  int i = Liste_MotsCles->chercherExact(mot);
  if (i < 0) {
    Liste_MotsCles->ajouter(mot);
    // The row is looked up again rather than assumed, so the selection follows the entry wherever
    // the list placed it.
    i = Liste_MotsCles->chercherExact(mot);
  }
  Liste_MotsCles->definirIndex(i);
  if (!motCleEnCours_.isEmpty()) {
    if (ui::Message(this,
                    QStringLiteral("On modifie également toutes les occurrences de ce mot clé dans les mots clés des "
                                   "textes ?"),
                    Boutons::OkAnnuler, Icone::Question, windowTitle()) == Reponse::Ok &&
        themeCourant()) {
      const Erreur e = RemplacerMotCle(dossier(), fichierOctets(), vue_.versTheme(motCleEnCours_),
                                       creation::EnValeur(vue_.versTheme(mot)));
      // The file was just rewritten here: its fingerprint is retaken so suivreLeTheme does not
      // take the change for another program's and re-read the theme.
      noterTheme();
      if (e != Erreur::Aucune) signalerErreur(e);
      else SignalerAvis(this);
    }
    motCleEnCours_.clear();
  }
  Saisie_MotCle->vider();
}

// Starts a rename: the keyword moves to the input box and leaves the list, and motCleEnCours_
// holds it until ajouterMotCleListe adds the edited text back.
void Creation::modifierMotCleListe() {
  const int i = Liste_MotsCles->index();
  if (i < 0) return;
  Saisie_MotCle->definirTexte(Liste_MotsCles->texte(i));
  motCleEnCours_ = Saisie_MotCle->texte();
  Liste_MotsCles->retirer(i);
}

void Creation::supprimerMotCleListe() {
  const int i = Liste_MotsCles->index();
  if (i < 0) return;
  const QString mot = Liste_MotsCles->texte(i);
  if (ui::Message(this, QStringLiteral("On supprime «") + mot + QStringLiteral("» de la liste des mots clés ?"),
                  Boutons::OkAnnuler, Icone::Question, windowTitle()) != Reponse::Ok)
    return;
  // Set during the questions so that suivreLeTheme, which returns while a keyword is in progress,
  // does not re-read the theme meanwhile.
  motCleEnCours_ = mot;
  Liste_MotsCles->retirer(i);
  Btn_ListeMotsClesSupprimer->setEnabled(false);
  if (ui::Message(this,
                  QStringLiteral("On supprime également toutes les occurrences de ce mot clé dans les mots clés des "
                                 "textes ?"),
                  Boutons::OkAnnuler, Icone::Question, windowTitle()) == Reponse::Ok &&
      themeCourant()) {
    if (mot.isEmpty()) {
      // An empty keyword is no keyword of any document: rewriting the theme would change nothing.
      ui::Message(this, QStringLiteral("Le mot clé est vide : aucun document n'est à modifier."), Boutons::Ok,
                  Icone::Information, windowTitle());
    } else {
      // Same call as the rename in ajouterMotCleListe, with an empty new value.
      const Erreur e = RemplacerMotCle(dossier(), fichierOctets(), vue_.versTheme(mot), {});
      noterTheme();
      if (e != Erreur::Aucune) signalerErreur(e);
      else SignalerAvis(this);
    }
  }
  motCleEnCours_.clear();
}

void Creation::ajouterMotCleDocument() {
  const int i = Liste_MotsCles->index();
  // The merge works in the theme's encoding and the result is converted back for the box; the
  // selection is cleared either way.
  if (i >= 0)
    vue_.definir(Champ::MotsCles, vue_.deTheme(creation::AjouterMotCleAuDocument(
                                      vue_.versTheme(vue_.texte(Champ::MotsCles)), vue_.versTheme(Liste_MotsCles->texte(i)))));
  Liste_MotsCles->definirIndex(-1);
}

void Creation::supprimerMotsClesDocument() { vue_.definir(Champ::MotsCles, QString()); }

} // namespace orv
