// The messages of the store's failures.
#include "toolkit/Echecs.h"

#include "toolkit/Dialogues.h"
#include "store/Ecriture.h"
#include "store/Verrous.h"

#include <QWidget>

namespace orv::ui {

namespace {

// The export's own sentences, for the failures where the user must know which file was not
// written and what to do: they say it all.  Empty for the other failures.
QString PhraseExport(Erreur e, const QString& nom) {
  // Only these two failures have an export sentence; any other answers empty, and MessageErreur
  // goes on with its general sentence and the export ending.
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

// Names become text as Latin-1, one character per byte, so every byte of a name is shown and none
// is refused.
QString Nom(const std::string& nom) { return QString::fromLatin1(nom.data(), static_cast<qsizetype>(nom.size())); }

// Why the folder's lock file cannot be used, and what the user can do about it.
QString CauseVerrou(Obstacle obstacle) {
  // The lock file's name comes from NomFichierVerrous and is copied into a std::string for Nom.
  const QString fichier = QStringLiteral("le fichier de verrous « %1 »").arg(Nom(std::string(NomFichierVerrous)));
  QString pourquoi;
  switch (obstacle) {
  case Obstacle::Droits:
    pourquoi = QStringLiteral("Votre compte n'a pas le droit d'écrire dans %1 du dossier des thèmes : son propriétaire "
                              "peut le rendre accessible au groupe du dossier, ou le supprimer pour qu'il soit refait.")
                   .arg(fichier);
    break;
  case Obstacle::DossierProtege:
    pourquoi = QStringLiteral("Le dossier des thèmes est protégé en écriture pour votre compte : %1 ne peut pas y être "
                              "créé.")
                   .arg(fichier);
    break;
  case Obstacle::LienSymbolique:
    pourquoi = QStringLiteral("Un lien symbolique occupe la place de %1 du dossier des thèmes, et le programme ne le suit "
                              "pas : supprimez ce lien, le fichier sera refait.")
                   .arg(fichier);
    break;
  case Obstacle::Dossier:
    pourquoi = QStringLiteral("Un dossier occupe la place de %1 du dossier des thèmes : renommez-le ou déplacez-le.")
                   .arg(fichier);
    break;
  case Obstacle::Special:
    pourquoi = QStringLiteral("Un fichier spécial (tube, périphérique ou socket) occupe la place de %1 du dossier des "
                              "thèmes : supprimez-le, le fichier sera refait.")
                   .arg(fichier);
    break;
  // Aucun and Systeme share the generic sentence.
  case Obstacle::Aucun:
  case Obstacle::Systeme:
    pourquoi = QStringLiteral("Le système refuse l'usage de %1 du dossier des thèmes.").arg(fichier);
    break;
  }
  // Every cause ends with the same warning about what is risked without the lock.
  return pourquoi + QStringLiteral(" Sans ce verrou, une modification faite au même moment par un autre utilisateur "
                                   "pourrait être perdue.");
}

// What stands at the name of a file that the program must write (Temp.dat, a backup).
QString CauseObstacle(const Circonstances& c) {
  const QString nom = Nom(c.nom);
  // Only a folder or another account's file gets a sentence; any other obstacle answers empty, so
  // the caller keeps its own wording.
  switch (c.obstacle) {
  case Obstacle::Dossier:
    return QStringLiteral("Un dossier nommé « %1 » occupe, dans le dossier des thèmes, la place d'un fichier que le "
                          "programme doit écrire : renommez ou déplacez ce dossier, puis recommencez.")
        .arg(nom);
  case Obstacle::Droits:
    return QStringLiteral("Le fichier « %1 » du dossier des thèmes appartient à un autre compte et ne peut pas être "
                          "remplacé : il sera libéré quand cet utilisateur fermera sa fenêtre de création.")
        .arg(nom);
  default: return {};
  }
}

} // namespace

QString MessageErreur(Erreur e, Action action, std::string_view fichier) {
  const QString nom = QString::fromLatin1(fichier.data(), static_cast<qsizetype>(fichier.size()));
  // For an export, EcritureImpossible and DossierALaPlace are told by the export's own full
  // sentence, with no ending added; other failures of an export go on below like those of any
  // action.
  if (action == Action::Export) {
    const QString phrase = PhraseExport(e, nom);
    if (!phrase.isEmpty()) return phrase;
  }
  // Done, with something the user must know: these say it all.
  switch (e) {
  // SansSauvegarde, AncienContenuMisDeCote and ReportImpossible are changes already made: their
  // message is complete and gets no "not modified" ending, whatever the action.
  case Erreur::SansSauvegarde: {
    // What stood at the backup's name, when something did: the user can then clear it.
    const Circonstances& c = CirconstancesDuDernierEchec();
    const QString dit = QStringLiteral("La modification est enregistrée, mais la copie de sauvegarde du thème n'a pas "
                                       "pu être faite : aucun fichier « .old » ne garde son contenu d'avant cette "
                                       "modification.");
    // The circumstances are the store's record of its last failure; an empty name leaves nothing
    // to add, so the first sentence stands alone.
    const QString cause = c.nom.empty() ? QString() : CauseObstacle(c);
    return cause.isEmpty() ? dit : dit + u' ' + cause;
  }
  case Erreur::AncienContenuMisDeCote:
    // The set-aside name is given only when the theme's file is known; NomAncienContenu derives it
    // from that file name.
    return QStringLiteral("La modification est enregistrée, mais un autre programme modifiait le thème en même temps "
                          "et son changement n'a pas pu y rester. L'ancien contenu du thème, avec ce changement, est "
                          "conservé dans le dossier des thèmes%1 : il apparaîtra dans la liste des thèmes au prochain "
                          "démarrage.")
        .arg(nom.isEmpty() ? QString()
                           : QStringLiteral(" sous le nom « %1 » (ou ce nom suivi d'un numéro, s'il était déjà pris)")
                                 .arg(QString::fromLatin1(NomAncienContenu(fichier))));
  case Erreur::ReportImpossible: {
    const std::string& sauvegarde = CirconstancesDuDernierEchec().nom;
    // An empty backup name means that the addition was kept nowhere.
    return QStringLiteral("La modification est enregistrée, mais ce qu'un autre programme ajoutait au thème au même "
                          "moment n'a pas pu y être reporté (disque plein ?) : ") +
           (sauvegarde.empty() ? QStringLiteral("cet ajout est perdu.")
                               : QStringLiteral("il se trouve à la fin de la sauvegarde « %1 », d'où vous pouvez le "
                                                "reprendre.")
                                     .arg(Nom(sauvegarde)));
  }
  default: break;
  }
  // Second pass: the cause alone, to which the action's ending is added below.
  QString cause;
  switch (e) {
  case Erreur::Aucune:
  case Erreur::SansSauvegarde:
  case Erreur::AncienContenuMisDeCote:
  // Aucune gives empty text; the three completed changes have already returned above.
  case Erreur::ReportImpossible: return {};
  case Erreur::LectureImpossible: cause = QStringLiteral("Le fichier du thème est introuvable ou ne peut pas être lu."); break;
  case Erreur::EcritureImpossible:
    cause = QStringLiteral("Le fichier n'a pas pu être écrit (disque plein ou dossier protégé en écriture).");
    break;
  case Erreur::SauvegardeImpossible: cause = QStringLiteral("La copie de sauvegarde du thème n'a pas pu être faite."); break;
  case Erreur::InstallationImpossible:
    // The same failure is worded by action: placing a new file for a creation, replacing the old
    // file otherwise.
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
  case Erreur::DossierALaPlace: {
    const Circonstances& c = CirconstancesDuDernierEchec();
    // The store's circumstances are preferred when they name the entry; otherwise the generic
    // sentence below is used.
    cause = c.nom.empty() ? QString() : CauseObstacle(c);
    if (cause.isEmpty()) cause = QStringLiteral("Un dossier porte déjà le nom du fichier à écrire.");
    break;
  }
  case Erreur::ExportSurUnTheme:
    cause = QStringLiteral(
        "Un thème porte le nom du fichier d'export : il n'est pas remplacé. Renommez ce thème pour pouvoir exporter.");
    break;
  case Erreur::LiensMultiples:
    cause = QStringLiteral("Le fichier du thème a d'autres noms (liens physiques) qui seraient séparés de lui.");
    break;
  case Erreur::ThemeOccupe: {
    // A writer that keeps the theme much longer than a rewrite takes is stopped or stuck: waiting
    // "an instant" would not help.
    const std::int64_t secondes = CirconstancesDuDernierEchec().secondes;
    // With SecondesAvantBlocage at 10, a holder 12 seconds in gets the "perhaps stuck or stopped"
    // sentence showing 12; at 3 seconds it gets "try again in an instant".
    if (secondes >= SecondesAvantBlocage)
      cause = QStringLiteral("Un autre programme tient ce thème en cours de modification depuis %1 secondes sans avoir "
                             "terminé : il est peut-être bloqué ou arrêté. Réessayez plus tard, ou fermez ce programme.")
                  .arg(secondes);
    else
      cause = QStringLiteral("Le thème est en cours de modification par un autre programme : réessayez dans un instant.");
    break;
  }
  case Erreur::ModifieAilleurs:
    cause = QStringLiteral("Un autre programme modifiait le thème en même temps : réessayez dans un instant.");
    break;
  // The lock's obstacle, also taken from the last failure's circumstances, chooses the sentence.
  case Erreur::VerrouInutilisable: cause = CauseVerrou(CirconstancesDuDernierEchec().obstacle); break;
  case Erreur::LienEtranger:
    cause = QStringLiteral("Le thème « %1 » est un lien symbolique créé par un autre compte : le programme ne le suit pas "
                           "pour écrire, car il pourrait mener à un fichier qui n'est pas un thème.")
                .arg(Nom(CirconstancesDuDernierEchec().nom));
    break;
  }
  // The ending says what was left undone; a reading changes nothing, so Lecture keeps the cause
  // alone.
  switch (action) {
  case Action::Modification: return cause + QStringLiteral(" Le thème n'a pas été modifié.");
  case Action::Creation: return cause + QStringLiteral(" Le thème n'a pas été créé.");
  case Action::Suppression: return cause + QStringLiteral(" Le thème est conservé.");
  case Action::Export: return cause + QStringLiteral(" L'export n'a pas été fait.");
  case Action::Lecture: break;
  }
  return cause;
}

QString MessageAvis(const Avis& avis) {
  // Only one kind of notice exists; the trailing empty return covers a value outside it.
  switch (avis.genre) {
  case Avis::Genre::VerrousAbsents:
    return QStringLiteral("Le système de fichiers du dossier des thèmes ne permet pas de verrouiller les fichiers : "
                          "l'utilisation simultanée d'un même thème par plusieurs programmes ou utilisateurs n'y est "
                          "pas protégée. Chaque modification vérifie tout de même que le thème n'a pas changé depuis "
                          "sa lecture. Les sauvegardes « .old » et « Temp.dat » n'y sont pas effacées à la fermeture de "
                          "la fenêtre.");
  }
  return {};
}

void SignalerAvis(QWidget* fenetre) {
  // PrendreAvis takes the notices, so each is shown once, one OK box per notice; the window must
  // not be null, since its caption titles the boxes.
  for (const Avis& avis : PrendreAvis())
    Message(fenetre, MessageAvis(avis), Boutons::Ok, Icone::Information, fenetre->windowTitle());
}

void SignalerErreur(QWidget* fenetre, Erreur e, Action action, std::string_view fichier) {
  // Pending notices are shown before the failure, so that those of the same operation are not left
  // for a later one.
  SignalerAvis(fenetre);
  // A change that is done, with something the user must know, is told as information.
  Message(fenetre, MessageErreur(e, action, fichier), Boutons::Ok, ChangementFait(e) ? Icone::Information : Icone::Exclamation,
          fenetre->windowTitle());
}

} // namespace orv::ui
