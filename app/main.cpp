// Start-up: reads the command line and chooses the data folder (Demarrage.h) before the display is
// reached, then opens the consultation window on it; the program ends when that window closes.
#include "consultation/Consultation.h"
#include "app/Demarrage.h"
#include "toolkit/Dialogues.h"
#include "toolkit/Sablier.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "creation/Creation.h"

namespace {

void Ecrire(std::FILE* flux, const QString& texte) { std::fputs(texte.toUtf8().constData(), flux); }

} // namespace

int main(int argc, char* argv[]) {
  using namespace orv::demarrage;

  // Everything the command line decides is settled before the toolkit starts, so that it is
  // answered in French, in the terminal, with or without a display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  const Options options = LireOptions(arguments);
  if (!options.erreur.isEmpty()) {
    Ecrire(stderr, QStringLiteral("orv2 : %1\nPour l'aide : orv2 --help\n").arg(options.erreur));
    return 2;
  }
  if (options.aide) {
    Ecrire(stdout, TexteAide());
    return 0;
  }
  if (options.version) {
    Ecrire(stdout, TexteVersion());
    return 0;
  }

  const Emplacements emplacements = EmplacementsDuProgramme(DossierDeLExecutable());
  const Choix choix = ChoisirDossier(emplacements, options.dossier);
  const Preparation preparation = PreparerDossier(choix, emplacements);
  if (!preparation.message.isEmpty()) {
    Ecrire(stderr, QStringLiteral("orv2 : %1%2\n")
                       .arg(preparation.pret ? QStringLiteral("attention : ") : QString(), preparation.message));
    // A folder named on the command line was typed in a terminal, which shows the message.
    if (!preparation.pret && choix.origine == Origine::LigneDeCommande) return 2;
  }
  if (!AffichageDisponible(options)) {
    Ecrire(stderr, QStringLiteral("orv2 : aucun affichage graphique (ni DISPLAY ni WAYLAND_DISPLAY) : "
                                  "la fenêtre ne peut pas s'ouvrir.\n"));
    return 1;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ORV2"));
  orv::ui::InstallerSablier();
  orv::ui::InstallerTraductions();
  QApplication::setApplicationVersion(QStringLiteral(ORV_VERSION));
  // Lets the desktop match the window with its menu entry and icon (installed by bureau/).
  QGuiApplication::setDesktopFileName(QStringLiteral(ORV_ID_APPLICATION));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(ORV_ID_APPLICATION)));

  const QString titre = QStringLiteral("ORV2 - Gestion de textes");
  if (!preparation.pret) {
    // The user's data folder fails on a start from the desktop menu, where only a box is seen.
    orv::ui::Message(nullptr, preparation.message, orv::ui::Boutons::Ok, orv::ui::Icone::Exclamation, titre);
    return 1;
  }

  orv::Consultation consultation(choix.dossier);
  // "Créer/modifier les documents": the editing window, modal over the consultation window, open on
  // the first theme; it takes the consultation's lists when they are that theme's and the file is as
  // they were read from it.
  consultation.ouvrirEdition = [&consultation](QWidget* parent) {
    orv::OuvrirCreation(parent, consultation.cheminApplication(), consultation.listesDuTheme());
  };
  consultation.show();
  // The folder's list cannot be read, or the sample could not be copied: the window opens anyway.
  if (!preparation.message.isEmpty())
    orv::ui::Message(&consultation, preparation.message, orv::ui::Boutons::Ok, orv::ui::Icone::Exclamation,
                     consultation.windowTitle());
  return application.exec();
}
