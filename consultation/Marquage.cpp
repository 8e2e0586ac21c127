// The marks of the words found: the places of the displayed record that the chain's criteria
// matched, turned from bytes of the stored values into positions in the boxes and given the
// mark's format.
#include "consultation/Marquage.h"

#include "consultation/Correspondances.h"
#include "store/Procedures.h"
#include "toolkit/VueDocument.h"

#include <QAccessible>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace orv {

namespace {

constexpr int BoiteTexte = 2;

// The positions in a box of the byte ranges of its stored value: each piece of the value counts
// the characters the box shows of it (ValeurAffichee, which turns "|" into CR LF); the text box
// holds a line break as one character.  The ranges fall on characters (Correspondances), so each
// piece converts as it does inside the whole value.
Marquage::Positions EnPositions(std::string_view valeur, const std::vector<consultation::Plage>& plages,
                                Encodage encodage, bool multiLigne) {
  Marquage::Positions r;
  r.reserve(plages.size());
  std::size_t avant = 0;
  qsizetype position = 0;
  auto avancer = [&](std::size_t jusque) {
    const std::string_view morceau = valeur.substr(avant, jusque - avant);
    position += ui::ValeurAffichee(morceau, encodage).size();
    if (multiLigne) position -= std::count(morceau.begin(), morceau.end(), '|');
    avant = jusque;
  };
  for (const consultation::Plage& p : plages) {
    avancer(p.debut);
    const qsizetype debut = position;
    avancer(p.fin);
    r.emplace_back(static_cast<int>(debut), static_cast<int>(position));
  }
  return r;
}

} // namespace

QString Marquage::Touches() {
  return QStringLiteral("F3 : passage trouvé suivant ; Maj+F3 : passage trouvé précédent");
}

QTextCharFormat Marquage::FormatMarque(const QPalette& palette) {
  const bool sombre = palette.color(QPalette::Base).lightness() < 128;
  QTextCharFormat f;
  f.setBackground(sombre ? QColor(0x80, 0x60, 0x00) : QColor(0xFF, 0xE0, 0x66));
  f.setForeground(sombre ? QColor(Qt::white) : QColor(Qt::black));
  return f;
}

Marquage::Marquage(QWidget* fenetre) : QObject(fenetre) {
  for (int i : {1, 3, 4}) {
    lignes_[static_cast<std::size_t>(i)] = fenetre->findChild<QLineEdit*>(ui::NomIndexe("Saisie", i));
    descriptions_[static_cast<std::size_t>(i)] = lignes_[static_cast<std::size_t>(i)]->accessibleDescription();
  }
  texte_ = fenetre->findChild<QPlainTextEdit*>(ui::NomIndexe("Saisie", BoiteTexte));
  descriptions_[BoiteTexte] = texte_->accessibleDescription();
  texte_->setToolTip(Touches());
  texte_->installEventFilter(this);
  // The keyword box takes typing, which moves its characters under the marks: they go.
  connect(lignes_[4], &QLineEdit::textEdited, this, [this] {
    if (marques_[4].empty()) return;
    marques_[4].clear();
    formaterLigne(4);
    decrire(4);
  });
  auto* suivant = new QShortcut(QKeySequence(Qt::Key_F3), fenetre);
  auto* precedent = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), fenetre);
  connect(suivant, &QShortcut::activated, this, [this] { suivante(false); });
  connect(precedent, &QShortcut::activated, this, [this] { suivante(true); });
}

void Marquage::ajouter(int champ, std::vector<std::string> formes) { chaine_.push_back({champ, std::move(formes)}); }

void Marquage::oublier() {
  chaine_.clear();
  effacer(true);
}

void Marquage::marquer(const Fiche& fiche, Encodage encodage) {
  // The boxes were just filled: the text box's document holds no format of a mark any more.
  effacer(false);
  if (chaine_.empty()) return;
  std::array<std::vector<consultation::Plage>, 5> plages;
  for (const Lien& l : chaine_) {
    const int boite = std::clamp(l.champ, 0, 3) + 1; // title, text, author, keywords: boxes 1 to 4
    const std::string& valeur = fiche.valeurs[static_cast<std::size_t>(boite)];
    const auto trouvees = consultation::Correspondances(valeur, l.champ, l.formes, encodage);
    plages[static_cast<std::size_t>(boite)].insert(plages[static_cast<std::size_t>(boite)].end(), trouvees.begin(),
                                                   trouvees.end());
  }
  for (int boite = 1; boite <= 4; ++boite) {
    auto& p = plages[static_cast<std::size_t>(boite)];
    if (p.empty()) continue;
    const std::string& valeur = fiche.valeurs[static_cast<std::size_t>(boite)];
    marques_[static_cast<std::size_t>(boite)] =
        EnPositions(valeur, consultation::Joindre(std::move(p)), encodage, boite == BoiteTexte);
    marque_ = true;
  }
  appliquer();
}

void Marquage::appliquer() {
  for (int boite : {1, 3, 4}) {
    formaterLigne(boite);
    decrire(boite);
  }
  const Positions& m = marques_[BoiteTexte];
  if (!m.empty()) {
    const QTextCharFormat format = FormatMarque(texte_->palette());
    QTextDocument* document = texte_->document();
    const int fin = document->characterCount() - 1;
    QTextCursor c(document);
    c.beginEditBlock();
    for (const auto& [debut, finMarque] : m) {
      c.setPosition(std::min(debut, fin));
      c.setPosition(std::min(finMarque, fin), QTextCursor::KeepAnchor);
      c.mergeCharFormat(format);
    }
    c.endEditBlock();
    // The box is read-only: its history only holds the marks, which no one is to undo.
    if (texte_->isReadOnly()) document->clearUndoRedoStacks();
  }
  decrire(BoiteTexte);
}

void Marquage::effacer(bool texteMarque) {
  courante_ = -1;
  if (!marque_) return;
  marque_ = false;
  const bool texte = texteMarque && !marques_[BoiteTexte].empty();
  for (Positions& p : marques_) p.clear();
  for (int boite : {1, 3, 4}) {
    formaterLigne(boite);
    decrire(boite);
  }
  if (texte) {
    // A plain text box gives every character the default format: the marks were the only others.
    QTextCursor c(texte_->document());
    c.select(QTextCursor::Document);
    c.setCharFormat(QTextCharFormat());
    if (texte_->isReadOnly()) texte_->document()->clearUndoRedoStacks();
  }
  decrire(BoiteTexte);
}

// A one-line box draws its text through a layout whose formats only an input method event sets;
// an event without text to insert or compose changes nothing else.  Its positions count from the
// box's cursor.
void Marquage::formaterLigne(int boite) {
  QLineEdit* ligne = lignes_[static_cast<std::size_t>(boite)];
  QList<QInputMethodEvent::Attribute> attributs;
  const QTextCharFormat format = FormatMarque(ligne->palette());
  const int curseur = ligne->cursorPosition();
  for (const auto& [debut, fin] : marques_[static_cast<std::size_t>(boite)])
    attributs.append(QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, debut - curseur, fin - debut, format));
  QInputMethodEvent evenement(QString(), attributs);
  QCoreApplication::sendEvent(ligne, &evenement);
}

// What a screen reader says of a box beside its name: the marked words of a one-line box, the
// number of marked places of the text and the keys that reach them.
void Marquage::decrire(int boite) {
  const Positions& m = marques_[static_cast<std::size_t>(boite)];
  QString description = descriptions_[static_cast<std::size_t>(boite)];
  if (!m.empty()) {
    QString ajout;
    if (boite == BoiteTexte) {
      ajout = (m.size() == 1 ? QStringLiteral("1 passage trouvé marqué")
                             : QStringLiteral("%1 passages trouvés marqués").arg(m.size())) +
              QStringLiteral(" (") + Touches() + QStringLiteral(")");
    } else {
      const QString texte = lignes_[static_cast<std::size_t>(boite)]->text();
      QStringList mots;
      for (const auto& [debut, fin] : m) mots.append(QStringLiteral("« %1 »").arg(texte.mid(debut, fin - debut)));
      ajout = QStringLiteral("Trouvé : ") + mots.join(QStringLiteral(", "));
    }
    description = description.isEmpty() ? ajout : description + QStringLiteral(". ") + ajout;
  }
  QWidget* w = boite == BoiteTexte ? static_cast<QWidget*>(texte_) : lignes_[static_cast<std::size_t>(boite)];
  if (w->accessibleDescription() != description) w->setAccessibleDescription(description);
}

void Marquage::suivante(bool arriere) {
  const Positions& m = marques_[BoiteTexte];
  if (m.empty()) return;
  const int n = static_cast<int>(m.size());
  QTextCursor c = texte_->textCursor();
  const int position = c.position();
  int i;
  if (courante_ >= 0 && courante_ < n && m[static_cast<std::size_t>(courante_)].first == position) {
    i = arriere ? (courante_ + n - 1) % n : (courante_ + 1) % n;
  } else if (!arriere) {
    const auto it = std::find_if(m.begin(), m.end(), [&](const auto& p) { return p.first >= position; });
    i = it == m.end() ? 0 : static_cast<int>(it - m.begin());
  } else {
    const auto it = std::find_if(m.rbegin(), m.rend(), [&](const auto& p) { return p.first < position; });
    i = it == m.rend() ? n - 1 : static_cast<int>(m.rend() - it) - 1;
  }
  courante_ = i;
  c.setPosition(m[static_cast<std::size_t>(i)].first);
  texte_->setTextCursor(c);
  texte_->centerCursor();
  // The caret of a box without the focus is shown to no one, and said by no screen reader.
  texte_->setFocus(Qt::ShortcutFocusReason);
}

bool Marquage::eventFilter(QObject* objet, QEvent* evenement) {
  // A palette changed to dark or light: the marks take the colours that read on it.
  if (objet == texte_ && evenement->type() == QEvent::PaletteChange && marque_) appliquer();
  return QObject::eventFilter(objet, evenement);
}

} // namespace orv
