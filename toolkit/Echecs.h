// The French sentences that tell the user why an operation on the theme files failed, and the one
// box that shows them.  The store answers typed failures only; the words live here.
#pragma once

#include "store/Erreurs.h"

#include <QString>
#include <string_view>

class QWidget;

namespace orv::ui {

// What the user asked for when a failure stopped it: the message ends by saying what was left
// undone, which differs from one kind of operation to the next.
enum class Action { Modification, Creation, Suppression, Export, Lecture };

// Why the operation failed, then what it left as it was; for a change that is done all the same
// (ChangementFait), what the user must know of it.  `fichier`: the file an export writes, or the
// theme changed.
QString MessageErreur(Erreur e, Action action = Action::Modification, std::string_view fichier = {});

// From how many seconds on a theme that another program holds is said to be held "for N seconds"
// (a rewrite takes a fraction of one): that program is likely stopped.
inline constexpr long long SecondesAvantBlocage = 10;

// What an operation that was done must still tell the user (store/Erreurs.h, Avis).
QString MessageAvis(const Avis& avis);

// Shows, in information boxes titled with the window's caption, the notices that the store's
// operations of this thread left, and takes them.  After each operation that writes a theme.
void SignalerAvis(QWidget* fenetre);

// The failure in an exclamation box titled with the window's caption (the notices first); a change
// that is done all the same (ChangementFait) in an information box.
void SignalerErreur(QWidget* fenetre, Erreur e, Action action = Action::Modification, std::string_view fichier = {});

} // namespace orv::ui
