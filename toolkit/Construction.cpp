// One builder for the windows' tables of controls.
#include "toolkit/Construction.h"

#include "toolkit/Accessibilite.h"
#include "toolkit/Controles.h"
#include "toolkit/Mesures.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace orv::ui {

namespace {

// The arrows of the symbol font are drawn as Unicode arrows, from a font that has them.
const QString PoliceFleches = QStringLiteral("DejaVu Sans");

bool Symboles(const Fonte& f) { return f.famille && qstrcmp(f.famille, "Wingdings") == 0; }

QFont PoliceDe(const Fonte& f) {
  return Police(Symboles(f) ? PoliceFleches : QString::fromUtf8(f.famille), f.points, f.gras, f.italique);
}

QString Legende(const Controle& c) {
  if (!c.legende) return {};
  if (Symboles(c.police)) return SymboleWingdings(static_cast<unsigned char>(c.legende[0]));
  return QString::fromUtf8(c.legende);
}

Qt::Alignment Alignement(unsigned aspect) {
  const Qt::Alignment horizontal = (aspect & Droite)   ? Qt::AlignRight
                                   : (aspect & Centre) ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
  return horizontal | Qt::AlignTop;
}

QColor Couleur(std::int32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// The control itself, with what only its kind knows.
QWidget* Creer(const Controle& c, QWidget* parent) {
  const QString legende = Legende(c);
  switch (c.genre) {
  case Genre::Etiquette: {
    auto* e = new QLabel(legende, parent);
    e->setAlignment(Alignement(c.aspect));
    e->setWordWrap((c.aspect & Retour) != 0);
    if (c.aspect & Opaque)
      FondOpaque(e, c.fond != SansCouleur ? Couleur(c.fond) : e->palette().color(QPalette::Button));
    return e;
  }
  case Genre::Bouton: {
    auto* b = new QPushButton(legende, parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
  }
  case Genre::Zone: {
    auto* z = new ZoneTexte(parent);
    z->setReadOnly((c.aspect & LectureSeule) != 0);
    return z;
  }
  case Genre::ZoneMulti: {
    auto* z = new ZoneTexteMulti(parent);
    z->setReadOnly((c.aspect & LectureSeule) != 0);
    return z;
  }
  case Genre::Liste: return new ListeTriee(parent);
  case Genre::Deroulante: return new ListeDeroulante(parent);
  case Genre::Defilement: return new Defilement(parent);
  case Genre::Option: return new QRadioButton(legende, parent);
  case Genre::Image: {
    auto* i = new Image(parent);
    i->setText(legende);
    i->setAlignment(Alignement(c.aspect));
    return i;
  }
  case Genre::Cadre: {
    auto* f = new QFrame(parent);
    MarquerConteneur(f);
    f->setFrameShape(QFrame::NoFrame);
    return f;
  }
  case Genre::Rectangle: return new Rectangle(parent, c.gauche, c.haut, c.largeur, c.hauteur, Couleur(c.fond));
  case Genre::Trait: return new Trait(parent, c.gauche, c.haut, c.largeur, c.hauteur, Couleur(c.texte), 2);
  }
  return nullptr;
}

// --- Names for a screen reader ------------------------------------------------------------------

// Twips of slack when a label's edge meets the control's.
constexpr int Marge = 60;

bool Dessin(const Controle& c) { return c.genre == Genre::Rectangle || c.genre == Genre::Trait; }
bool Montre(const Controle& c) { return !(c.aspect & Cache) && !Dessin(c); }
bool MemeParent(const Controle& a, const Controle& b) {
  return a.parent == b.parent || (a.parent && b.parent && qstrcmp(a.parent, b.parent) == 0);
}

// The words of a caption: no access-key mark, no doubled blank, no closing colon.
QString Mots(const char* legende) {
  QString s = QString::fromUtf8(legende).remove(u'&').simplified();
  if (s.endsWith(u':')) s.chop(1);
  return s.trimmed();
}

// A caption that is no word: a symbol of the symbol font, a single letter such as "X".
bool Glyphe(const Controle& c) {
  if (!c.legende || Symboles(c.police)) return true;
  int lettres = 0;
  for (QChar ch : Mots(c.legende))
    if (ch.isLetter()) ++lettres;
  return lettres < 2;
}

// The label that names `c`: on its line, the nearest row to its left when that row is a label
// (option buttons passed over); else the nearest row just above it when that row is a label.
const Controle* EtiquetteDe(const Controle& c, std::span<const Controle> table) {
  const Controle *gauche = nullptr, *dessus = nullptr;
  for (const Controle& r : table) {
    if (&r == &c || !Montre(r) || !MemeParent(r, c) || r.genre == Genre::Option || r.genre == Genre::Cadre) continue;
    const bool ligne = r.haut < c.haut + c.hauteur && c.haut < r.haut + r.hauteur;
    const bool colonne = r.gauche < c.gauche + c.largeur && c.gauche < r.gauche + r.largeur;
    if (ligne && r.gauche + r.largeur <= c.gauche + Marge &&
        (!gauche || r.gauche + r.largeur > gauche->gauche + gauche->largeur))
      gauche = &r;
    if (colonne && r.haut < c.haut && r.haut + r.hauteur <= c.haut + Marge &&
        (!dessus || r.haut + r.hauteur > dessus->haut + dessus->hauteur))
      dessus = &r;
  }
  const auto etiquette = [](const Controle* r) { return r && r->genre == Genre::Etiquette && r->legende; };
  if (etiquette(gauche)) return gauche;
  if (etiquette(dessus)) return dessus;
  return nullptr;
}

QString NomDerive(const Controle& c, std::span<const Controle> table) {
  const QString bulle = c.bulle ? QString::fromUtf8(c.bulle).simplified() : QString();
  switch (c.genre) {
  case Genre::Etiquette:
  case Genre::Cadre:
  case Genre::Rectangle:
  case Genre::Trait: return {};
  case Genre::Bouton: return Glyphe(c) ? bulle : Mots(c.legende);
  case Genre::Image: return bulle;
  case Genre::Zone:
  case Genre::ZoneMulti:
    if (!bulle.isEmpty()) return bulle;
    break;
  default: break;
  }
  if (const Controle* e = EtiquetteDe(c, table)) return Mots(e->legende);
  return bulle;
}

void Nommer(QWidget* w, const QString& nom) {
  w->setAccessibleName(nom);
  // The list that drops down is read when it opens: it bears the same name.
  if (auto* d = qobject_cast<ListeDeroulante*>(w)) d->view()->setAccessibleName(nom);
}

void Nommer(QWidget* fenetre, std::span<const Controle> controles, std::span<const NomLecteur> noms) {
  for (const Controle& c : controles) {
    if (!Montre(c)) continue;
    const QString nom = NomDerive(c, controles);
    if (!nom.isEmpty()) Nommer(Controle_(fenetre, QString::fromUtf8(c.nom)), nom);
  }
  for (const NomLecteur& n : noms) Nommer(Controle_(fenetre, QString::fromUtf8(n.controle)), QString::fromUtf8(n.nom));
}

// A one-line label narrower than its caption would cut it: it grows on the side away from its
// alignment (a right-aligned label to the left), as far as its parent allows.
void LargeurDeLegende(QLabel* e) {
  if (e->wordWrap()) return;
  QString legende = e->text();
  legende.remove(u'&');
  const int manque = QFontMetrics(e->font()).horizontalAdvance(legende) + 2 - e->width();
  if (manque <= 0) return;
  QRect r = e->geometry();
  if (e->alignment() & Qt::AlignRight)
    r.setLeft(std::max(0, r.left() - manque));
  else if (e->alignment() & Qt::AlignHCenter)
    r.adjust(-std::min(r.left(), manque / 2), 0, manque - manque / 2, 0);
  else
    r.setRight(r.right() + manque);
  e->setFixedSize(r.size());
  e->move(r.topLeft());
}

} // namespace

void Associer(QWidget* fenetre, std::initializer_list<std::pair<const char*, const char*>> paires) {
  for (const auto& [etiquette, boite] : paires)
    static_cast<QLabel*>(Controle_(fenetre, QString::fromUtf8(etiquette)))
        ->setBuddy(Controle_(fenetre, QString::fromUtf8(boite)));
}

void OrdreTabulation(QWidget* fenetre, std::initializer_list<const char*> noms) {
  QWidget* avant = nullptr;
  for (const char* nom : noms) {
    QWidget* w = Controle_(fenetre, QString::fromUtf8(nom));
    if (avant) QWidget::setTabOrder(avant, w);
    avant = w;
  }
}

QWidget* Controle_(QWidget* fenetre, const QString& nom) {
  auto* w = fenetre->findChild<QWidget*>(nom);
  if (!w) qFatal("%s: no control %s", qPrintable(fenetre->objectName()), qPrintable(nom));
  return w;
}

void ConstruireFenetre(QWidget* fenetre, const QString& nom, const QString& titre, Qt::WindowType genre, int largeur,
                       int hauteur, std::span<const Controle> controles, std::span<const NomLecteur> noms) {
  // Before the window has a caption: a screen reader asking from then on finds a window.
  InstallerAccessibilite();
  MarquerConteneur(fenetre);
  fenetre->setObjectName(nom);
  fenetre->setWindowTitle(titre);
  fenetre->setWindowFlags(genre | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  FondOpaque(fenetre, QColor(255, 255, 255));
  TailleFixeTwips(fenetre, largeur, hauteur);
  CentrerALOuverture(fenetre);
  Construire(fenetre, controles, noms);
}

void Construire(QWidget* fenetre, std::span<const Controle> controles, std::span<const NomLecteur> noms) {
  InstallerAccessibilite();
  for (const Controle& c : controles) {
    QWidget* parent = c.parent ? Controle_(fenetre, QString::fromUtf8(c.parent)) : fenetre;
    QWidget* w = Creer(c, parent);
    w->setObjectName(QString::fromUtf8(c.nom));
    const bool dessin = Dessin(c);
    if (!dessin) {
      Placer(w, c.gauche, c.haut, c.largeur, c.hauteur);
      if (c.police.famille) {
        const QFont f = PoliceDe(c.police);
        // The lists size their rows from their own font.
        if (auto* l = qobject_cast<ListeTriee*>(w))
          l->setFont(f);
        else if (auto* d = qobject_cast<ListeDeroulante*>(w))
          d->setFont(f);
        else
          w->setFont(f);
      }
      if (c.genre == Genre::Etiquette) LargeurDeLegende(static_cast<QLabel*>(w));
      if (c.texte != SansCouleur) CouleurTexte(w, Couleur(c.texte));
      if (c.fond != SansCouleur && c.genre == Genre::Cadre)
        FondOpaque(w, Couleur(c.fond));
      else if (c.fond != SansCouleur && !(c.aspect & Opaque))
        CouleurFond(w, Couleur(c.fond));
    }
    if (c.bulle) w->setToolTip(QString::fromUtf8(c.bulle));
    if (c.aspect & Cache) w->hide();
    if ((c.aspect & Cache) || dessin) CacherAuLecteur(w);
    if (c.aspect & Inactif) w->setEnabled(false);
  }
  Nommer(fenetre, controles, noms);
}

} // namespace orv::ui
