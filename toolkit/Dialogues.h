// Every message box and input box of the program goes through here, so that tests can answer
// them and see which texts were asked.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace orv::ui {

enum class Icone { Information, Question, Avertissement, Exclamation, Aucune };
enum class Boutons { Ok, OkAnnuler };
enum class Reponse { Ok, Annuler };

// One box as it was asked.
struct Question {
  QString texte;
  QString titre;
  Icone icone = Icone::Information;
  Boutons boutons = Boutons::Ok;
  bool saisie = false;      // an input box
  QString proposition;      // proposed answer of an input box
};

// Modal message box; answers Ok or Annuler (Annuler only with OkAnnuler).
Reponse Message(QWidget* parent, const QString& texte, Boutons boutons, Icone icone, const QString& titre);

// Modal input box with a prompt, a title and a proposed answer; an empty string on Cancel.
QString Saisir(QWidget* parent, const QString& invite, const QString& titre, const QString& proposition);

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

} // namespace orv::ui
