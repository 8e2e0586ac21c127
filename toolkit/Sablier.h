// The hourglass around long file work, and the busy rule that goes with it.
//
// The store's wait hooks show the wait cursor and let pending window events run before the work
// starts, and let them run again and restore the cursor after; a progress box lets them run while
// its work goes on.  Since events run in the middle of the work, the program is busy meanwhile: a
// window that follows the busy rule drops the user's input (mouse, keys, drops), refuses to close
// and skips its repeating timers' ticks (a refresh) until the work is over, so that no command
// starts on a half-done state and no window is pulled from under the work.  The boxes the work
// itself shows (questions, progress) are dialogs of their own and stay usable.
//
// The program is busy inside every store wait, every progress box, every command a window wires
// through Commande (a command chains several steps: a save, then a new listing, then a display)
// and while a modal window opened by OuvrirModale is built.  Nothing else holds the busy state:
// the windows only wire their commands.
#pragma once

#include "store/Maintenance.h"

#include <QDialog>
#include <QProgressDialog>
#include <functional>
#include <memory>

namespace orv::ui {

void InstallerSablier();

// True while some work lets events run, or a command runs.
bool Occupe();

// Runs `action` once the program is not busy: at once when it is not, otherwise from the event
// loop as soon as the work that holds it is over, never nested in that work.  An event that comes
// while a store call lets events run (a file that changed, a window activated) is handled so,
// after the call, and not in the middle of it.  Nothing runs if `contexte` is gone by then.
void QuandLibre(QObject* contexte, std::function<void()> action);

// `fenetre` follows the busy rule from now on (until it is destroyed).
void SuivreRegleOccupation(QWidget* fenetre);

// Runs `commande` with the program busy.
void ExecuterCommande(const std::function<void()>& commande);

// A window's handler as one command, to connect to the signal of a control:
//   connect(bouton, &QPushButton::clicked, this, Commande(this, &Fenetre::enregistrer));
// A command that code starts inside another one (a list selected by code) runs as part of it; the
// user's input that would start one while the program is busy never reaches it.  Not for the
// close: a close while busy is refused.
template <class Fenetre, class Methode> auto Commande(Fenetre* fenetre, Methode methode) {
  return [fenetre, methode] { ExecuterCommande([&] { std::invoke(methode, fenetre); }); };
}

// Builds a modal window with `construire` and runs it until it closes.  Building it reads files
// and lets events run: the program is busy meanwhile, and an opening asked while the program is
// busy (a second click on the opening button) is refused.  The open window is not busy.
void OuvrirModale(const std::function<std::unique_ptr<QDialog>()>& construire);

// The progress of a long operation of `fenetre`: a box that shows once the work has run for
// `delai` milliseconds, with an "Annuler" button when the work can stop; it lets pending events
// run at each step, so that the window stays painted, and the program is busy while it lives.
class SuiviProgression {
public:
  SuiviProgression(QWidget* fenetre, const QString& texte, bool annulable, int delai);
  ~SuiviProgression();

  // One step: `fait` of `total` done.  False once the user asked to stop.
  bool operator()(std::uint64_t fait, std::uint64_t total);
  Progression fonction();

private:
  Q_DISABLE_COPY_MOVE(SuiviProgression)
  QProgressDialog dialogue_;
};

} // namespace orv::ui
