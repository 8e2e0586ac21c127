// Every message box and input box of the program goes through here, so that tests can answer
// them and see which texts were asked.  Their buttons carry French texts of their own, so that a
// box speaks French even where Qt's translations are missing.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace orv::ui {

enum class Icone { Information, Question, Avertissement, Exclamation, Aucune };
// EnregistrerAbandonnerAnnuler: "Enregistrer" (answers Ok), "Ne pas enregistrer" (Abandonner),
// "Annuler" (Annuler), as a desktop program asks before dropping an edit.
enum class Boutons { Ok, OkAnnuler, EnregistrerAbandonnerAnnuler };
enum class Reponse { Ok, Annuler, Abandonner };

// One box as it was asked.
struct Question {
  QString texte;
  QString titre;
  Icone icone = Icone::Information;
  Boutons boutons = Boutons::Ok;
  bool saisie = false;      // an input box
  QString proposition;      // proposed answer of an input box
};

// Modal message box; answers Ok, or Annuler and Abandonner where its buttons offer them.  A box
// with Cancel has it as its default button (Enter alone changes nothing) and as its Escape; a box
// is never narrower than its title.
Reponse Message(QWidget* parent, const QString& texte, Boutons boutons, Icone icone, const QString& titre);

// Modal input box with a prompt, a title and a proposed answer; nothing on Cancel or Escape.
std::optional<QString> Saisir(QWidget* parent, const QString& invite, const QString& titre, const QString& proposition);

// Test seam.  While a responder is installed no real box is shown: each question is recorded and
// handed to it.  The message responder answers Ok/Annuler; the input responder answers a text,
// or nothing for Cancel.
struct Repondeur {
  std::function<Reponse(const Question&)> message;
  std::function<std::optional<QString>(const Question&)> saisie;
};
void InstallerRepondeur(Repondeur repondeur);
void RetirerRepondeur();
const QList<Question>& QuestionsPosees();
void OublierQuestions();

// Loads Qt's own French translations (qtbase_fr, from Qt's translations folder) into the
// application, so that the standard dialogs and the text boxes' menus speak French.  Answers false
// when they cannot be found; the program's own boxes are French all the same.
bool InstallerTraductions();

} // namespace orv::ui
