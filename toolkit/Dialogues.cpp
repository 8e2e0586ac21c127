/*
 * Shows every message and input box of the program through two entry points, Message and Saisir.
 * Each first records its box as a Question in one process-wide state, then either hands it to an
 * installed test responder or shows a real Qt dialog with French button texts. InstallerRepondeur
 * and RetirerRepondeur switch that state between the two paths. QuestionsPosees and
 * OublierQuestions read and clear the record, which grows in both modes until cleared. A message
 * box is widened to its title by a spacer added to its grid layout.
 */
#include "toolkit/Dialogues.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QWidget>

namespace orv::ui {

namespace {

// State shared by every box: whether a responder is installed, the responder, and every question
// asked since the last OublierQuestions, real boxes included.
struct EtatSeam {
  bool actif = false;
  Repondeur repondeur;
  QList<Question> questions;
};

// A function-local static is built on first use, so the state exists before any box is asked,
// whatever the order of static initialization.
EtatSeam& etat() {
  static EtatSeam e;
  return e;
}

// Avertissement and Exclamation both give Warning; the trailing return covers a value outside the
// enumerators.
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

// The desktop cuts a title that is wider than its window: the box is made wide enough for its
// title, with room for the title bar's buttons.  (A message box sizes itself from its text and
// ignores a minimum width: a spacer across its grid is what it takes into account.)
int LargeurTitre(const QString& titre) {
  constexpr int BoutonsDeLaBarre = 120;
  return QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(titre) + BoutonsDeLaBarre;
}

void AuMoinsLaLargeurDuTitre(QMessageBox& boite, const QString& titre) {
  auto* grille = qobject_cast<QGridLayout*>(boite.layout());
  // A box whose layout is not a grid gets no spacer and keeps the width that its text gives it.
  if (!grille) return;
  // The spacer sits on a new last row spanning every column, with zero fixed height, so it widens
  // the grid without asking for height of its own.
  grille->addItem(new QSpacerItem(LargeurTitre(titre), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grille->rowCount(), 0, 1, grille->columnCount());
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
  // With a responder installed no box is shown; a responder without a message function answers Ok,
  // as if the user accepted.
  if (e.actif) {
    if (!e.repondeur.message) return Reponse::Ok;
    const Reponse r = e.repondeur.message(q);
    // A box with OK alone cannot be answered Cancel, nor an OK and Cancel box "do not save".
    if (boutons == Boutons::Ok) return Reponse::Ok;
    if (boutons == Boutons::OkAnnuler && r == Reponse::Abandonner) return Reponse::Annuler;
    // Other answers pass through as given, such as Abandonner for a three-button box.
    return r;
  }

  QMessageBox boite(IconeQt(icone), titre, texte, QMessageBox::NoButton, parent);
  const bool enregistrer = boutons == Boutons::EnregistrerAbandonnerAnnuler;
  // In a three-button box the accepting button has the Save role; its answer is still Reponse::Ok.
  QPushButton* ok = boite.addButton(enregistrer ? QMessageBox::Save : QMessageBox::Ok);
  ok->setText(enregistrer ? QStringLiteral("Enregistrer") : QStringLiteral("OK"));
  QPushButton* abandonner = nullptr;
  if (enregistrer) {
    abandonner = boite.addButton(QMessageBox::Discard);
    abandonner->setText(QStringLiteral("Ne pas enregistrer"));
  }
  if (boutons == Boutons::Ok) {
    boite.setDefaultButton(ok);
    boite.setEscapeButton(ok);
  } else {
    // Every question's OK writes, rewrites or drops something: Enter alone must not.
    QPushButton* annuler = boite.addButton(QMessageBox::Cancel);
    annuler->setText(QStringLiteral("Annuler"));
    boite.setDefaultButton(annuler);
    boite.setEscapeButton(annuler);
  }
  AuMoinsLaLargeurDuTitre(boite, titre);
  boite.exec();
  // Any way of closing the box other than OK or "Ne pas enregistrer" answers Annuler.
  if (boite.clickedButton() == ok) return Reponse::Ok;
  if (abandonner && boite.clickedButton() == abandonner) return Reponse::Abandonner;
  return Reponse::Annuler;
}

std::optional<QString> Saisir(QWidget* parent, const QString& invite, const QString& titre,
                              const QString& proposition) {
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
    // Without an input function, a test's input box answers nothing, as Cancel would.
    if (!e.repondeur.saisie) return std::nullopt;
    return e.repondeur.saisie(q);
  }

  QInputDialog boite(parent);
  boite.setInputMode(QInputDialog::TextInput);
  boite.setWindowTitle(titre);
  boite.setLabelText(invite);
  boite.setTextValue(proposition);
  boite.setOkButtonText(QStringLiteral("OK"));
  boite.setCancelButtonText(QStringLiteral("Annuler"));
  // Unlike the message box, the input box honours a minimum width, so the title width is set
  // directly.
  boite.setMinimumWidth(LargeurTitre(titre));
  if (boite.exec() != QDialog::Accepted) return std::nullopt;
  return boite.textValue();
}

bool InstallerTraductions() {
  // The translator is parented to the application object, which then owns it; on failure it is
  // deleted here at once.
  auto* traducteur = new QTranslator(QCoreApplication::instance());
  // QTranslator builds the file name from "qtbase", the "_" prefix and the locale's languages,
  // trying for instance qtbase_fr_FR and then qtbase_fr in Qt's translations folder.
  if (!traducteur->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete traducteur;
    return false;
  }
  return QCoreApplication::installTranslator(traducteur);
}

void InstallerRepondeur(Repondeur repondeur) {
  etat().repondeur = std::move(repondeur);
  // Replaces any responder installed before; the questions already recorded are kept.
  etat().actif = true;
}

void RetirerRepondeur() {
  // An empty responder releases whatever the previous functions captured; the record of questions
  // stays until OublierQuestions.
  etat().repondeur = Repondeur{};
  etat().actif = false;
}

const QList<Question>& QuestionsPosees() { return etat().questions; }

void OublierQuestions() { etat().questions.clear(); }

} // namespace orv::ui
