// The editing window driven through its controls (the shared driver, with what only this window
// has), and the answers given to its boxes.
#pragma once

#include "toolkit/Controles.h"
#include "creation/Creation.h"
#include "toolkit/Dialogues.h"
#include "tests/commun/Pilote.h"
#include "store/Procedures.h"
#include "toolkit/Sablier.h"
#include "tests/commun/Themes.h"

#include <QFrame>
#include <QObject>
#include <deque>
#include <memory>
#include <optional>

namespace essais {

using namespace orv::ui;

inline const QString Caption = QStringLiteral("ORV2 - Gestion de textes  : création et modification");

// What a command that needs a theme says when there is none.
inline const QString CreezUnTheme = QStringLiteral(
    "Aucun thème n'est ouvert : créez d'abord un thème (saisissez son titre sous « Thèmes », puis cliquez "
    "sur la flèche « Ajouter le thème »).");

// The window with access to its controls by name.
class Fenetre : public Pilote<orv::Creation> {
public:
  explicit Fenetre(const QString& dossier) : Pilote(std::make_unique<orv::Creation>(dossier)) {
    w->ouvrirAdresse = [this](const QString& a) { adresses.append(a); };
    w->show();
  }
  ListeTriee* themes() const { return liste("Liste_themes"); }
  ListeTriee* motsCles() const { return liste("Liste_MotsCles"); }
  using Pilote::items;
  void cliquer(const char* nom) const {
    QPushButton* b = bouton(nom);
    if (!b->isVisible() || !b->isEnabled()) qFatal("button %s cannot be clicked", nom);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // The user picks a title from the drop-down list.
  void choisirTitre(int i) const { titres()->setCurrentIndex(i); }
  using Pilote::taper;
  void taper(int i, const QString& texte) const { Taper(boite(i), texte); }
  void effacer(QLineEdit* z) const {
    z->setFocus();
    z->selectAll();
    QTest::keyClick(z, Qt::Key_Delete);
  }
  void maj() const { w->MajEtat(); }
  // Types a title in the entry for a new document's title, then asks for the document.
  void nouveauDocument(const QString& titre) const {
    taper(zone("Saisie_Titre"), titre);
    maj();
    cliquer("Btn_DocumentNouveau");
  }
  // Takes the index-th keyword of the vocabulary out for modification.
  void modifierMotCle(int index) const {
    cliquerItem(motsCles(), index);
    maj();
    cliquer("Btn_ListeMotsClesModifier");
  }
  // Replaces the text of the keyword entry box.
  void saisirMotCle(const QString& texte) const {
    effacer(zone("Saisie_MotCle"));
    taper(zone("Saisie_MotCle"), texte);
  }
  bool edition() const { return w->enEdition(); }
  bool boutonsEdition() const {
    return bouton("Btn_DocumentEnregistrer")->isVisible() && bouton("Btn_DocumentAnnuler")->isVisible();
  }
  bool support() const { return c<QFrame>("Support")->isEnabled(); }

  QStringList adresses;
};

// The answers given to the message and input boxes, in order; Ok (or the proposed answer) once
// the queue is empty.
inline std::deque<Reponse> reponses;
inline std::deque<std::optional<QString>> saisies;

inline QStringList Textes() {
  QStringList r;
  for (const Question& q : QuestionsPosees()) r.append(q.texte);
  return r;
}

// Three documents given out of title order: B "Soupe", A "Gratin", C "Tarte".
inline std::vector<Doc> Recettes() {
  return {
      {"B0EC0002", "Soupe de potiron", "Couper le potiron.|Cuire vingt minutes.", "Carnet", "soupe/automne"},
      {"B0EC0001", "Gratin dauphinois", "Émincer les pommes de terre.", "Mamie", "automne/four"},
      {"B0EC0003", "Tarte aux pommes", "Étaler la pâte.", "", ""},
  };
}

// The start of most tests: the three recipes in "r.txt" of a folder of their own, the file as it
// was before anything was done, and the window open on the folder:
//   auto [d, avant, f] = AvecRecettes();
struct AvecRecettes {
  Dossier d{{"r.txt", Theme("Recettes", Recettes())}};
  const QByteArray avant = Lire(Chemin(d, "r.txt"));
  Fenetre f{d.path()};
};

// Line of the k-th record (from 1) of a theme file.
inline int LigneEnregistrement(int k) { return 3 + 6 * (k - 1); }

// Boxes answered from the queues above; every box is recorded.
inline void InstallerReponses() {
  reponses.clear();
  saisies.clear();
  Repondeur r;
  r.message = [](const Question&) {
    if (reponses.empty()) return Reponse::Ok;
    const Reponse x = reponses.front();
    reponses.pop_front();
    return x;
  };
  r.saisie = [](const Question& q) -> std::optional<QString> {
    if (saisies.empty()) return q.proposition;
    const auto x = saisies.front();
    saisies.pop_front();
    return x;
  };
  InstallerRepondeur(r);
  OublierQuestions();
}

inline void RetirerReponses() {
  RetirerRepondeur();
  orv::essai::EchouerAuPas(0);
  InstallerSablier();
}

// The frame of every editing window test: the hourglass, the boxes answered from the queues, the
// failures and hooks put back after each test.
class EssaiCreation : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { InstallerSablier(); }
  void init() { InstallerReponses(); }
  void cleanup() { RetirerReponses(); }
};

} // namespace essais
