// The hourglass around long file work: the store's wait hooks show the wait cursor and let pending
// window events run before the work starts, and let them run again and restore the cursor after.
#pragma once

namespace orv::ui {

void InstallerSablier();

} // namespace orv::ui
