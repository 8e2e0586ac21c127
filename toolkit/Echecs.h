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

// The failure in an exclamation box titled with the window's caption.
void SignalerErreur(QWidget* fenetre, Erreur e, Action action = Action::Modification, std::string_view fichier = {});

} // namespace orv::ui
