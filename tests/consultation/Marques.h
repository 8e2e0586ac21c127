// The marks of the words found, read from the consultation window's real boxes: in the text box
// the characters' own background in its document, in the one-line boxes the places the window
// marked (their text layout is not open to reading); and the check that a selection's marks are
// exactly its matches, which the table of selection cases runs on each of its results.
#pragma once

#include "consultation/Marquage.h"
#include "consultation/Selection.h"
#include "tests/consultation/Fixtures.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace essais {

// The marked texts of box 1 to 4, in order.
inline QStringList TextesMarques(const Fenetre& f, int boite) {
  QStringList r;
  if (boite == 2) {
    const QTextDocument* document = f.c<QPlainTextEdit>("Saisie_2")->document();
    int debut = -1;
    const int n = document->characterCount();
    QTextCursor c(const_cast<QTextDocument*>(document));
    for (int i = 0; i < n; ++i) {
      bool marque = false;
      if (i + 1 < n) {
        c.setPosition(i + 1); // the format of the character before the cursor
        marque = c.charFormat().background().style() != Qt::NoBrush;
      }
      if (marque && debut < 0) debut = i;
      if (!marque && debut >= 0) {
        c.setPosition(debut);
        c.setPosition(i, QTextCursor::KeepAnchor);
        r.append(c.selectedText().replace(QChar::ParagraphSeparator, u'|'));
        debut = -1;
      }
    }
    return r;
  }
  const auto* marquage = f.w->findChild<orv::Marquage*>();
  const QString texte = f.saisie(boite);
  for (const auto& [debut, fin] : marquage->marques(boite))
    r.append(texte.mid(debut, fin - debut).replace("\r\n", "|"));
  return r;
}

inline bool SansMarque(const Fenetre& f) {
  for (int boite = 1; boite <= 4; ++boite)
    if (!TextesMarques(f, boite).isEmpty()) return false;
  return true;
}

// After a selection on `champ` with `criteres`: when it found documents, each of them, reached by
// the scroll bar, marks only places of its searched field, each holding a form, and at least one
// when a criterion has a word (a criterion of blanks or punctuation finds every document and shows
// nowhere); when it found none, the whole theme shows without a mark.
inline void VerifierMarques(const Fenetre& f, int champ, const QStringList& criteres, bool trouve) {
  if (!trouve) {
    QVERIFY(SansMarque(f));
    return;
  }
  std::vector<std::string> formes;
  bool mot = false;
  for (const QString& c : criteres) {
    if (c.isEmpty()) continue;
    formes.push_back(orv::consultation::FormeRecherche(champ, orv::ui::VersCp1252(c)));
    mot = mot || (champ == 3 ? formes.back().size() > 2 : formes.back().find_first_not_of(' ') != std::string::npos);
  }
  const int boiteCherchee = champ + 1;
  for (int i = 1; i <= f.titres()->nombre(); ++i) {
    f.defilement()->definirValeur(i);
    for (int boite = 1; boite <= 4; ++boite) {
      const QStringList marques = TextesMarques(f, boite);
      if (boite != boiteCherchee) {
        QVERIFY2(marques.isEmpty(), qPrintable(QStringLiteral("box %1 marked").arg(boite)));
        continue;
      }
      QVERIFY2(!mot || !marques.isEmpty(), qPrintable("no mark in " + f.saisie(boite)));
      for (const QString& m : marques) {
        const std::string texte = orv::ui::VersCp1252(m);
        const std::string seule = champ == 3 ? "/" + texte + "/" : orv::consultation::FormeRecherche(champ, texte);
        QVERIFY2(std::any_of(formes.begin(), formes.end(),
                             [&](const std::string& x) { return seule.find(x) != std::string::npos; }),
                 qPrintable("« " + m + " » is no match"));
      }
    }
  }
}

} // namespace essais
