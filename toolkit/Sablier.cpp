#include "Sablier.h"

#include "Procedures.h"

#include <QApplication>
#include <QCursor>

namespace orv::ui {

void InstallerSablier() {
  orv::CrochetsAttente crochets;
  crochets.debut = [] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
  };
  crochets.fin = [] {
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
  };
  orv::DefinirCrochetsAttente(std::move(crochets));
}

} // namespace orv::ui
