// Start-up: the consultation window on the program's own folder; the program ends when it closes.
#include "Consultation.h"
#include "Sablier.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ORV2"));
  orv::ui::InstallerSablier();

  orv::Consultation consultation(QCoreApplication::applicationDirPath());
  consultation.show();
  return application.exec();
}
