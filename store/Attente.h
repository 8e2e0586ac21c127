// The hourglass hook: the long reads and rewrites call debut() before they start and fin() after
// they end.  The windows plug the wait cursor and the running of pending events in here.
#pragma once

#include <functional>

namespace orv {

struct CrochetsAttente {
  std::function<void()> debut;
  std::function<void()> fin;
};
void DefinirCrochetsAttente(CrochetsAttente crochets);

// RAII guard calling the hooks; also used by the windows around their own long work.
class Attente {
public:
  Attente();
  ~Attente();
  Attente(const Attente&) = delete;
  Attente& operator=(const Attente&) = delete;
};

} // namespace orv
