// The hourglass hooks, the busy counter, and the one application-wide filter that applies the busy
// rule to the windows that follow it.
#include "toolkit/Sablier.h"

#include "store/Procedures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QWidget>

namespace orv::ui {

namespace {

int occupations = 0;

// Marks a window that follows the busy rule.
const char* const ProprieteRegle = "orv_regleOccupation";

bool EntreeUtilisateur(QEvent::Type type) {
  switch (type) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Wheel:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::Shortcut:
  case QEvent::ShortcutOverride:
  case QEvent::ContextMenu:
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop: return true;
  default: return false;
  }
}

class FiltreOccupation : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* objet, QEvent* e) override {
    if (occupations == 0 || !objet->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(objet);
    if (e->type() == QEvent::Close && widget->property(ProprieteRegle).toBool()) {
      // Closing now would pull the window from under the work: refused, the user closes it once
      // the work is over.
      e->ignore();
      return true;
    }
    if (!EntreeUtilisateur(e->type())) return false;
    // Input to such a window or to a pop-up of one of its controls is dropped; a dialog on the way
    // up (a question, a progress box) is a window of its own and stays usable.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
      if (w->property(ProprieteRegle).toBool()) return true;
      if (qobject_cast<QDialog*>(w)) return false;
    }
    return false;
  }
};

} // namespace

bool Occupe() { return occupations > 0; }

Occupation::Occupation() { ++occupations; }
Occupation::~Occupation() { --occupations; }

void SuivreRegleOccupation(QWidget* fenetre) {
  static FiltreOccupation* filtre = nullptr;
  if (!filtre) {
    filtre = new FiltreOccupation(qApp);
    qApp->installEventFilter(filtre);
    QObject::connect(qApp, &QObject::destroyed, [] { filtre = nullptr; });
  }
  fenetre->setProperty(ProprieteRegle, true);
}

void InstallerSablier() {
  orv::CrochetsAttente crochets;
  crochets.debut = [] {
    ++occupations;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
  };
  crochets.fin = [] {
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
    --occupations;
  };
  orv::DefinirCrochetsAttente(std::move(crochets));
}

} // namespace orv::ui
