// The editing window's maintenance: sorting a theme file by title, and generating a large test
// theme; both under a progress dialog.
#include "creation/Creation.h"

#include "toolkit/Cp1252.h"
#include "toolkit/Dialogues.h"
#include "toolkit/Sablier.h"

#include <QDateTime>
#include <optional>

namespace orv {

using namespace orv::ui;

namespace {

// The stress test's limits, as its questions tell them.
constexpr int MaxFichesStress = 30000;
constexpr int MaxCaracteresStress = 65535;

} // namespace

void Creation::trier() {
  const int choisi = Liste_themes->index();
  if (choisi < 0 || !themeCourant()) {
    ui::Message(this, QStringLiteral("Choisissez d'abord dans la liste le thème à trier."), Boutons::Ok,
                Icone::Information, windowTitle());
    return;
  }
  if (!FichierExiste(dossier() / fichierOctets())) {
    signalerErreur(Erreur::LectureImpossible);
    return;
  }
  if (ui::Message(this, QStringLiteral("Le tri est facultatif et peut prendre un peu de temps, soyez patient !"),
                  Boutons::OkAnnuler, Icone::Information, windowTitle()) != Reponse::Ok)
    return;
  Erreur e;
  {
    // The entries as the title list holds them, read from the theme as it was listed: no copy of
    // a million titles.
    SuiviProgression suivi(this, QStringLiteral("Tri du thème en cours…"), false, delaiProgression_);
    Liste_titres->modele()->pourTrier(vue_.encodage(), [&](std::size_t nombre, const SourceEntrees& entree,
                                                           const std::vector<std::uint32_t>& rangees) {
      e = TrierTheme(dossier(), fichierOctets(), nombre, entree, rangees, suivi.fonction(), vue_.encodage());
    });
  }
  noterTheme();
  if (!ChangementFait(e)) {
    signalerErreur(e);
    return;
  }
  SignalerAvis(this);
  // Sorted, but without a backup, or beside another program's change kept apart: the user is told.
  if (e != Erreur::Aucune) signalerErreur(e);
  if (ligneDocument_ > 0) {
    // The displayed record moved: find its line again.
    const FicheLue lu = vue_.lireFiche(vue_.texte(Champ::Id));
    ligneDocument_ = lu.trouve ? lu.ligne : 0;
  }
  ui::Message(this, QStringLiteral("Terminé"), Boutons::Ok, Icone::Information, windowTitle());
}

void Creation::stressTest() {
  if (ui::Message(this,
                  QStringLiteral("Un fichier de test va être créé pour vérifier la stabilité du logiciel et la "
                                 "rapidité de l'ordinateur.\nVoulez-vous continuer ?"),
                  Boutons::OkAnnuler, Icone::Information, windowTitle()) != Reponse::Ok)
    return;
  const QString titre = QStringLiteral("ORV Stress Test");
  // Cancel (or Escape) at any question stops the test: nothing is created.
  const std::optional<QString> reponseN =
      ui::Saisir(this, QStringLiteral("Combien va-t-on créer de fiches (maxi %1) ?").arg(MaxFichesStress), titre,
                 QStringLiteral("2000"));
  if (!reponseN) return;
  const std::optional<std::int32_t> n = LireNombre(VersCp1252(*reponseN));
  if (!n || *n < 0 || *n > MaxFichesStress) {
    ui::Message(this, QStringLiteral("Le nombre de fiches doit être compris entre 0 et %1.").arg(MaxFichesStress),
                Boutons::Ok, Icone::Exclamation, windowTitle());
    return;
  }
  const std::optional<QString> reponseL =
      ui::Saisir(this, QStringLiteral("Combien de caractères par fiche (maxi %1) ?").arg(MaxCaracteresStress), titre,
                 QStringLiteral("5000"));
  if (!reponseL) return;
  const std::optional<std::int32_t> l = LireNombre(VersCp1252(*reponseL));
  if (!l || *l < 0 || *l > MaxCaracteresStress) {
    ui::Message(this,
                QStringLiteral("Le nombre de caractères doit être compris entre 0 et %1.").arg(MaxCaracteresStress),
                Boutons::Ok, Icone::Exclamation, windowTitle());
    return;
  }
  const std::string horodatage = VersCp1252(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
  ResultatStress resultat;
  {
    SuiviProgression suivi(this, QStringLiteral("Création du fichier de test…"), true, delaiProgression_);
    resultat = GenererStressTest(dossier(), *n, *l, horodatage, suivi.fonction());
  }
  if (resultat.erreur != Erreur::Aucune) {
    signalerErreur(resultat.erreur);
    return;
  }
  if (resultat.valeur.enregistrements < *n) {
    // Stopped by the user: the file keeps the whole records written so far, and stays a theme.
    const auto nombre = resultat.valeur.enregistrements;
    ui::Message(this,
                QStringLiteral("Création du fichier de test interrompue : le fichier contient %1 %2 sur les %3 "
                               "demandées.")
                    .arg(nombre)
                    .arg(nombre > 1 ? QStringLiteral("fiches") : QStringLiteral("fiche"))
                    .arg(*n),
                Boutons::Ok, Icone::Information, windowTitle());
  } else {
    ui::Message(this, QStringLiteral("Terminé - vous pouvez accéder au fichier"), Boutons::Ok, Icone::Information,
                windowTitle());
  }
  Liste_themes->vider();
  vue_.listerThemes(*Liste_themes);
}

} // namespace orv
