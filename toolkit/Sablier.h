// The hourglass around long file work, and the busy rule that goes with it.
//
// The store's wait hooks show the wait cursor and let pending window events run before the work
// starts, and let them run again and restore the cursor after.  Since events run in the middle of
// the work, the program is busy meanwhile: a window that follows the busy rule drops the user's
// input (mouse, keys, drops) and refuses to close until the work is over, so that no command
// starts on a half-done state and no window is pulled from under the work.  The boxes the work
// itself shows (questions, progress) are dialogs of their own and stay usable.
//
// The program is busy inside every store wait, and inside every Occupation a window holds around
// work that spans more than one store call (a listing followed by a display, a save followed by a
// new listing).
#pragma once

#include <QtGlobal>

class QWidget;

namespace orv::ui {

void InstallerSablier();

// True while some work lets events run.
bool Occupe();

// While alive, the program is busy.
class [[nodiscard]] Occupation {
public:
  Occupation();
  ~Occupation();

private:
  Q_DISABLE_COPY_MOVE(Occupation)
};

// `fenetre` follows the busy rule from now on (until it is destroyed).
void SuivreRegleOccupation(QWidget* fenetre);

} // namespace orv::ui
