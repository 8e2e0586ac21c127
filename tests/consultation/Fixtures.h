// What the consultation window tests share: small theme folders (theme files written in
// Windows-1252 with CR LF), the window driven through its controls, the texts it shows, and the
// frame of every test (each box answered Ok and recorded, the failures put back after each test).
#pragma once

#include "consultation/Consultation.h"
#include "toolkit/Controles.h"
#include "toolkit/Dialogues.h"
#include "tests/commun/Pilote.h"
#include "tests/commun/Themes.h"
#include "store/Procedures.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QObject>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>
#include <vector>

namespace essais {

using namespace orv::ui;

inline std::vector<Doc> ExempleAD() {
  return {
      {"A", "Le chat noir", "Un chat dort.", "Anne", "animaux/nuit"},
      {"B", "La souris", "Le chat chasse la souris.", "Paul", "animaux"},
      {"C", "Châteaux de la Loire", "Visite des châteaux.", "Anne", "histoire"},
      {"D", "Nuit d'été", "Une nuit chaude.", "Marc", "nuit/été"},
  };
}

inline const QString Indication = QStringLiteral("On obtient un ET logique en faisant plusieurs sélections de suite.");
inline const QColor Violet(192, 0, 192);

// The window driven through its controls, with what only this window has.
class Fenetre : public Pilote<orv::Consultation> {
public:
  explicit Fenetre(const QString& dossier) : Pilote(std::make_unique<orv::Consultation>(dossier)) {
    w->ouvrirDocument = [this](const QString& chemin) { ouverts.append(chemin); };
    w->show();
  }
  ZoneTexte* critere(int i) const { return c<ZoneTexte>(QStringLiteral("Saisie_Critere_%1").arg(i)); }
  QRadioButton* option(int i) const { return c<QRadioButton>(QStringLiteral("Option_Sel_%1").arg(i)); }
  // The identifiers of the current selection, sorted; the window folds them to lower case and the
  // tests' identifiers are upper case.
  // The whole theme (after a listing) is every identifier of the title list, which then holds the
  // theme's listing.
  QStringList selection() const {
    QStringList ids;
    if (w->selection().estToutLeTheme()) {
      const auto* liste = c<ListeDeroulante>(QStringLiteral("Liste_titres"));
      for (int i = 0; i < liste->nombre(); ++i) {
        const QString id = QString::fromLatin1(liste->modele()->identifiant(i, orv::Encodage::Windows1252)).toUpper();
        if (!id.isEmpty() && !ids.contains(id)) ids.append(id);
      }
    } else {
      for (const std::string& id : w->selection().elements()) ids.append(QString::fromLatin1(id).toUpper());
    }
    ids.sort();
    return ids;
  }
  int optionChoisie() const {
    for (int i = 0; i < 4; ++i)
      if (option(i)->isChecked()) return i;
    return -1;
  }
  QColor couleurSel() const { return etiquette("Etiq_Sel")->palette().color(QPalette::WindowText); }
  void cliquer(const char* bouton) const { QTest::mouseClick(this->bouton(bouton), Qt::LeftButton); }
  // The user types in a criterion box.
  void taper(int boite, const QString& texte) const { Taper(critere(boite), texte); }

  QStringList ouverts;
};

inline QString DerniereQuestion() {
  const auto& q = QuestionsPosees();
  return q.isEmpty() ? QString() : q.back().texte;
}

// The frame of every consultation window test: each box answered Ok and recorded, the failures
// put back after each test.
class EssaiConsultation : public QObject {
  Q_OBJECT
private slots:
  void init() {
    Repondeur r;
    r.message = [](const Question&) { return Reponse::Ok; };
    InstallerRepondeur(r);
    OublierQuestions();
  }
  void cleanup() {
    RetirerRepondeur();
    orv::essai::EchouerAuPas(0);
  }
};

} // namespace essais
