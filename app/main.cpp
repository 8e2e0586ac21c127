// Start-up: the consultation window on the program's own folder; the program ends when it closes.
#include "Consultation.h"
#include "Dialogues.h"
#include "Sablier.h"

#include <QApplication>

#if defined(ORV_AVEC_CREATION)
#include "Creation.h"
#endif

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ORV2"));
  orv::ui::InstallerSablier();
  orv::ui::InstallerTraductions();

  orv::Consultation consultation(QCoreApplication::applicationDirPath());
#if defined(ORV_AVEC_CREATION)
  // "Créer/modifier les documents": the editing window, modal over the consultation window.
  consultation.ouvrirEdition = [&consultation](QWidget* parent) {
    orv::OuvrirCreation(parent, consultation.cheminApplication());
  };
#endif
  consultation.show();
  return application.exec();
}
