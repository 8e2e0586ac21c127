// The hourglass hooks, the busy counter, the commands, the modal opening and the progress box that
// hold it, and the one application-wide filter that applies the busy rule to the windows that
// follow it.
#include "toolkit/Sablier.h"

#include "store/Procedures.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace orv::ui {

namespace {

int occupations = 0;

// What waits for the program to be free (QuandLibre).
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> enAttente;

void RejouerEnAttente() {
  if (occupations > 0) return; // busy again: the next end of the work calls again
  auto actions = std::exchange(enAttente, {});
  for (auto& [contexte, action] : actions)
    if (contexte) action();
}

// One busy state ends; the last one hands what waited over to the event loop.
void Decompter() {
  if (--occupations == 0 && !enAttente.empty()) QTimer::singleShot(0, qApp, &RejouerEnAttente);
}

// While alive, the program is busy.
class [[nodiscard]] Occupation {
public:
  Occupation() { ++occupations; }
  ~Occupation() { Decompter(); }

private:
  Q_DISABLE_COPY_MOVE(Occupation)
};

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

// True for a window that follows the rule and for what belongs to it (its controls, their pop-ups,
// its timers); a dialog on the way up (a question, a progress box) is a window of its own, with
// its own controls and timers, and stays usable.
bool SousLaRegle(const QObject* objet) {
  for (const QObject* o = objet; o; o = o->parent()) {
    if (o->property(ProprieteRegle).toBool()) return true;
    if (qobject_cast<const QDialog*>(o)) return false;
  }
  return false;
}

class FiltreOccupation : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* objet, QEvent* e) override {
    if (occupations == 0) return false;
    if (e->type() == QEvent::Timer) {
      // A repeating timer's tick (a refresh) is skipped: the next one comes once the work is over.
      const auto* minuterie = qobject_cast<const QTimer*>(objet);
      return minuterie && !minuterie->isSingleShot() && SousLaRegle(minuterie->parent());
    }
    if (!objet->isWidgetType()) return false;
    if (e->type() == QEvent::Close && objet->property(ProprieteRegle).toBool()) {
      // Closing now would pull the window from under the work: refused, the user closes it once
      // the work is over.
      e->ignore();
      return true;
    }
    return EntreeUtilisateur(e->type()) && SousLaRegle(objet);
  }
};

} // namespace

bool Occupe() { return occupations > 0; }

void QuandLibre(QObject* contexte, std::function<void()> action) {
  if (occupations == 0) {
    action();
    return;
  }
  enAttente.emplace_back(contexte, std::move(action));
}

void SuivreRegleOccupation(QWidget* fenetre) {
  static FiltreOccupation* filtre = nullptr;
  if (!filtre) {
    filtre = new FiltreOccupation(qApp);
    qApp->installEventFilter(filtre);
    QObject::connect(qApp, &QObject::destroyed, [] { filtre = nullptr; });
  }
  fenetre->setProperty(ProprieteRegle, true);
}

void ExecuterCommande(const std::function<void()>& commande) {
  Occupation occupation;
  commande();
}

void OuvrirModale(const std::function<std::unique_ptr<QDialog>()>& construire) {
  if (Occupe()) return;
  std::unique_ptr<QDialog> fenetre;
  {
    Occupation construction;
    fenetre = construire();
  }
  fenetre->exec();
}

SuiviProgression::SuiviProgression(QWidget* fenetre, const QString& texte, bool annulable, int delai)
    : dialogue_(texte, annulable ? QStringLiteral("Annuler") : QString(), 0, 1000, fenetre) {
  ++occupations;
  dialogue_.setObjectName(QStringLiteral("Progression"));
  dialogue_.setWindowTitle(fenetre->windowTitle());
  if (!annulable) dialogue_.setCancelButton(nullptr);
  dialogue_.setWindowModality(Qt::WindowModal);
  dialogue_.setAutoClose(false);
  dialogue_.setAutoReset(false);
  dialogue_.setMinimumDuration(delai);
  dialogue_.setValue(0);
}

SuiviProgression::~SuiviProgression() { Decompter(); }

bool SuiviProgression::operator()(std::uint64_t fait, std::uint64_t total) {
  if (total > 0) {
    const auto pourMille = static_cast<int>(std::min<std::uint64_t>(1000, fait * 1000 / total));
    if (pourMille != dialogue_.value()) dialogue_.setValue(pourMille);
  }
  QCoreApplication::processEvents();
  return !dialogue_.wasCanceled();
}

Progression SuiviProgression::fonction() {
  return [this](std::uint64_t fait, std::uint64_t total) { return (*this)(fait, total); };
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
    Decompter();
  };
  orv::DefinirCrochetsAttente(std::move(crochets));
}

} // namespace orv::ui
