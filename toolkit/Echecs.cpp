// The messages of the store's failures.
#include "toolkit/Echecs.h"

#include "toolkit/Dialogues.h"
#include "store/Ecriture.h"

#include <QWidget>

namespace orv::ui {

namespace {

// The export's own sentences, for the failures where the user must know which file was not
// written and what to do: they say it all.  Empty for the other failures.
QString PhraseExport(Erreur e, const QString& nom) {
  switch (e) {
  case Erreur::EcritureImpossible:
    return QStringLiteral("Le fichier « %1 » n'a pas pu être écrit dans le dossier des thèmes (disque plein ou dossier "
                          "protégé en écriture).")
        .arg(nom);
  case Erreur::DossierALaPlace:
    return QStringLiteral("Un dossier nommé « %1 » occupe, dans le dossier des thèmes, la place du fichier à écrire : "
                          "renommez ou déplacez ce dossier, puis recommencez.")
        .arg(nom);
  default: return {};
  }
}

} // namespace

QString MessageErreur(Erreur e, Action action, std::string_view fichier) {
  const QString nom = QString::fromLatin1(fichier.data(), static_cast<qsizetype>(fichier.size()));
  if (action == Action::Export) {
    const QString phrase = PhraseExport(e, nom);
    if (!phrase.isEmpty()) return phrase;
  }
  // Done, with something the user must know: these say it all.
  switch (e) {
  case Erreur::SansSauvegarde:
    return QStringLiteral("La modification est enregistrée, mais la copie de sauvegarde du thème n'a pas pu être "
                          "faite : aucun fichier « .old » ne garde son contenu d'avant cette modification.");
  case Erreur::AncienContenuMisDeCote:
    return QStringLiteral("La modification est enregistrée, mais un autre programme modifiait le thème en même temps "
                          "et son changement n'a pas pu y rester. L'ancien contenu du thème, avec ce changement, est "
                          "conservé dans le dossier des thèmes%1 : il apparaîtra dans la liste des thèmes au prochain "
                          "démarrage.")
        .arg(nom.isEmpty() ? QString()
                           : QStringLiteral(" sous le nom « %1 » (ou ce nom suivi d'un numéro, s'il était déjà pris)")
                                 .arg(QString::fromLatin1(NomAncienContenu(fichier))));
  default: break;
  }
  QString cause;
  switch (e) {
  case Erreur::Aucune:
  case Erreur::SansSauvegarde:
  case Erreur::AncienContenuMisDeCote: return {};
  case Erreur::LectureImpossible: cause = QStringLiteral("Le fichier du thème est introuvable ou ne peut pas être lu."); break;
  case Erreur::EcritureImpossible:
    cause = QStringLiteral("Le fichier n'a pas pu être écrit (disque plein ou dossier protégé en écriture).");
    break;
  case Erreur::SauvegardeImpossible: cause = QStringLiteral("La copie de sauvegarde du thème n'a pas pu être faite."); break;
  case Erreur::InstallationImpossible:
    cause = action == Action::Creation
                ? QStringLiteral("Le fichier du nouveau thème n'a pas pu être créé dans le dossier.")
                : QStringLiteral("Le nouveau contenu n'a pas pu prendre la place de l'ancien fichier.");
    break;
  case Erreur::FichierExistant: cause = QStringLiteral("Un fichier de ce nom existe déjà."); break;
  case Erreur::DocumentIntrouvable:
    cause = QStringLiteral(
        "Le document n'est plus dans le fichier du thème : il a peut-être été modifié par un autre programme.");
    break;
  case Erreur::NomInvalide: cause = QStringLiteral("Ce nom de fichier ne peut pas être utilisé."); break;
  case Erreur::ValeurInvalide: cause = QStringLiteral("La valeur demandée est hors des limites permises."); break;
  case Erreur::DossierALaPlace: cause = QStringLiteral("Un dossier porte déjà le nom du fichier à écrire."); break;
  case Erreur::ExportSurUnTheme:
    cause = QStringLiteral(
        "Un thème porte le nom du fichier d'export : il n'est pas remplacé. Renommez ce thème pour pouvoir exporter.");
    break;
  case Erreur::LiensMultiples:
    cause = QStringLiteral("Le fichier du thème a d'autres noms (liens physiques) qui seraient séparés de lui.");
    break;
  case Erreur::ThemeOccupe:
    cause = QStringLiteral("Le thème est en cours de modification par un autre programme : réessayez dans un instant.");
    break;
  case Erreur::ModifieAilleurs:
    cause = QStringLiteral("Un autre programme modifiait le thème en même temps : réessayez dans un instant.");
    break;
  }
  switch (action) {
  case Action::Modification: return cause + QStringLiteral(" Le thème n'a pas été modifié.");
  case Action::Creation: return cause + QStringLiteral(" Le thème n'a pas été créé.");
  case Action::Suppression: return cause + QStringLiteral(" Le thème est conservé.");
  case Action::Export: return cause + QStringLiteral(" L'export n'a pas été fait.");
  case Action::Lecture: break;
  }
  return cause;
}

void SignalerErreur(QWidget* fenetre, Erreur e, Action action, std::string_view fichier) {
  Message(fenetre, MessageErreur(e, action, fichier), Boutons::Ok, Icone::Exclamation, fenetre->windowTitle());
}

} // namespace orv::ui
