// The editing window with access to its controls by name, and the answers given to its boxes.
#pragma once

#include "Controles.h"
#include "Creation.h"
#include "Dialogues.h"
#include "Themes.h"
#include "Procedures.h"
#include "Sablier.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>

namespace essais {

using namespace orv::ui;

inline const QString Caption = QStringLiteral("ORV2 - Gestion de textes  : création et modification");

// The window with access to its controls by name.
class Fenetre {
public:
  explicit Fenetre(const QString& dossier) : w(std::make_unique<orv::Creation>(dossier)) {
    w->ouvrirAdresse = [this](const QString& a) { adresses.append(a); };
    w->show();
  }
  template <class T = QWidget> T* c(const QString& nom) const {
    T* t = w->findChild<T*>(nom);
    if (!t) qFatal("no control %s", qPrintable(nom));
    return t;
  }
  ListeTriee* themes() const { return c<ListeTriee>("Liste_themes"); }
  ListeTriee* motsCles() const { return c<ListeTriee>("Liste_MotsCles"); }
  ListeDeroulante* titres() const { return c<ListeDeroulante>("Liste_titres"); }
  Defilement* defilement() const { return c<Defilement>("Defilement_titres"); }
  QPushButton* bouton(const char* nom) const { return c<QPushButton>(QLatin1String(nom)); }
  QLabel* etiquette(const char* nom) const { return c<QLabel>(QLatin1String(nom)); }
  ZoneTexte* zone(const char* nom) const { return c<ZoneTexte>(QLatin1String(nom)); }
  QString position() const { return etiquette("Etiq_Position")->text(); }
  QString saisie(int i) const {
    if (i == 2) return c<ZoneTexteMulti>("Saisie_2")->texte();
    return c<ZoneTexte>(QStringLiteral("Saisie_%1").arg(i))->texte();
  }
  QStringList boites() const {
    QStringList r;
    for (int i = 0; i < 5; ++i) r.append(saisie(i));
    return r;
  }
  QStringList titresAffiches() const {
    QStringList r;
    for (int i = 0; i < titres()->nombre(); ++i) r.append(titres()->texte(i).left(75).trimmed());
    return r;
  }
  QString titreChoisi() const {
    const int i = titres()->index();
    return i < 0 ? QString() : titres()->texte(i).left(75).trimmed();
  }
  QStringList items(ListeTriee* l) const { return l->modele()->items(); }
  void cliquer(const char* nom) const {
    QPushButton* b = bouton(nom);
    if (!b->isVisible() || !b->isEnabled()) qFatal("button %s cannot be clicked", nom);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  void cliquerItem(ListeTriee* l, int i) const {
    l->scrollTo(l->model()->index(i, 0));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->model()->index(i, 0)).center());
  }
  // The user picks a title from the drop-down list.
  void choisirTitre(int i) const { titres()->setCurrentIndex(i); }
  // One key event per character: the test library cannot type accented letters in one go.
  // The user clicks at the end of the box and types.
  void taper(QWidget* z, const QString& texte) const {
    z->setFocus();
    if (auto* ligne = qobject_cast<QLineEdit*>(z)) ligne->end(false);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(z)) multi->moveCursor(QTextCursor::End);
    for (QChar ch : texte) {
      if (ch == u'\n')
        QTest::keyClick(z, Qt::Key_Return);
      else
        QTest::sendKeyEvent(QTest::Click, z, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }
  void taper(int boite, const QString& texte) const {
    taper(boite == 2 ? static_cast<QWidget*>(c<ZoneTexteMulti>("Saisie_2"))
                     : c<ZoneTexte>(QStringLiteral("Saisie_%1").arg(boite)),
          texte);
  }
  void effacer(QLineEdit* z) const {
    z->setFocus();
    z->selectAll();
    QTest::keyClick(z, Qt::Key_Delete);
  }
  void maj() const { w->MajEtat(); }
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

  std::unique_ptr<orv::Creation> w;
  QStringList adresses;
};

inline QString Chemin(const QTemporaryDir& d, const QString& nom) { return QDir(d.path()).filePath(nom); }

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

} // namespace essais
