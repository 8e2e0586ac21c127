// Start-up: reads the command line, chooses the data folder (Demarrage.h), then opens the
// consultation window on it; the program ends when that window closes.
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

  // --help and --version answer before the toolkit starts, so that they work without a display.
  {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    const Options o = LireOptions(arguments);
    if (o.aide) {
      Ecrire(stdout, TexteAide());
      return 0;
    }
    if (o.version) {
      Ecrire(stdout, TexteVersion());
      return 0;
    }
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ORV2"));
  orv::ui::InstallerSablier();
  orv::ui::InstallerTraductions();
  QApplication::setApplicationVersion(QStringLiteral(ORV_VERSION));
  // Lets the desktop match the window with its menu entry and icon (installed by bureau/).
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.orv2"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.example.orv2")));

  // The toolkit has taken its own options out: whatever is left must be ours.
  const Options options = LireOptions(QApplication::arguments());
  if (!options.erreur.isEmpty()) {
    Ecrire(stderr, QStringLiteral("orv2 : %1\nPour l'aide : orv2 --help\n").arg(options.erreur));
    return 2;
  }

  const Emplacements emplacements = EmplacementsDuProgramme(QCoreApplication::applicationDirPath());
  const Choix choix = ChoisirDossier(emplacements, options.dossier);
  const Preparation preparation = PreparerDossier(choix, emplacements);
  const QString titre = QStringLiteral("ORV2 - Gestion de textes");
  if (!preparation.pret) {
    Ecrire(stderr, QStringLiteral("orv2 : %1\n").arg(preparation.message));
    // A folder named on the command line was typed in a terminal, which shows the message; the
    // user's data folder fails on a start from the desktop menu, where only a box is seen.
    if (choix.origine == Origine::LigneDeCommande) return 2;
    orv::ui::Message(nullptr, preparation.message, orv::ui::Boutons::Ok, orv::ui::Icone::Exclamation, titre);
    return 1;
  }

  orv::Consultation consultation(choix.dossier);
  // "Créer/modifier les documents": the editing window, modal over the consultation window.
  consultation.ouvrirEdition = [&consultation](QWidget* parent) {
    orv::OuvrirCreation(parent, consultation.cheminApplication());
  };
  consultation.show();
  // The sample could not be copied: the window opens anyway, on an empty folder.
  if (!preparation.message.isEmpty())
    orv::ui::Message(&consultation, preparation.message, orv::ui::Boutons::Ok, orv::ui::Icone::Exclamation,
                     consultation.windowTitle());
  return application.exec();
}
