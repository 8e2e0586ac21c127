#include "Dialogues.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace orv::ui {

namespace {

struct EtatSeam {
  bool actif = false;
  Repondeur repondeur;
  QList<Question> questions;
};

EtatSeam& etat() {
  static EtatSeam e;
  return e;
}

QMessageBox::Icon IconeQt(Icone icone) {
  switch (icone) {
  case Icone::Information: return QMessageBox::Information;
  case Icone::Question: return QMessageBox::Question;
  case Icone::Avertissement: return QMessageBox::Warning;
  case Icone::Exclamation: return QMessageBox::Warning;
  case Icone::Aucune: return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

} // namespace

Reponse Message(QWidget* parent, const QString& texte, Boutons boutons, Icone icone, const QString& titre) {
  Question q;
  q.texte = texte;
  q.titre = titre;
  q.icone = icone;
  q.boutons = boutons;
  EtatSeam& e = etat();
  e.questions.append(q);
  if (e.actif) {
    if (!e.repondeur.message) return Reponse::Ok;
    const Reponse r = e.repondeur.message(q);
    // A box with OK alone cannot be answered Cancel.
    return boutons == Boutons::Ok ? Reponse::Ok : r;
  }

  QMessageBox boite(IconeQt(icone), titre, texte, QMessageBox::NoButton, parent);
  QPushButton* ok = boite.addButton(QMessageBox::Ok);
  boite.setDefaultButton(ok);
  if (boutons == Boutons::OkAnnuler) {
    QPushButton* annuler = boite.addButton(QMessageBox::Cancel);
    boite.setEscapeButton(annuler);
  } else {
    boite.setEscapeButton(ok);
  }
  boite.exec();
  return boite.clickedButton() == ok ? Reponse::Ok : Reponse::Annuler;
}

QString Saisir(QWidget* parent, const QString& invite, const QString& titre, const QString& proposition) {
  Question q;
  q.texte = invite;
  q.titre = titre;
  q.icone = Icone::Question;
  q.boutons = Boutons::OkAnnuler;
  q.saisie = true;
  q.proposition = proposition;
  EtatSeam& e = etat();
  e.questions.append(q);
  if (e.actif) {
    if (!e.repondeur.saisie) return QString();
    const std::optional<QString> r = e.repondeur.saisie(q);
    return r ? *r : QString();
  }

  bool ok = false;
  const QString texte = QInputDialog::getText(parent, titre, invite, QLineEdit::Normal, proposition, &ok);
  return ok ? texte : QString();
}

void InstallerRepondeur(Repondeur repondeur) {
  etat().repondeur = std::move(repondeur);
  etat().actif = true;
}

void RetirerRepondeur() {
  etat().repondeur = Repondeur{};
  etat().actif = false;
}

const QList<Question>& QuestionsPosees() { return etat().questions; }

void OublierQuestions() { etat().questions.clear(); }

} // namespace orv::ui
