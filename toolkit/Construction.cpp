// One builder for the windows' tables of controls.
#include "toolkit/Construction.h"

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
    f->setFrameShape(QFrame::NoFrame);
    return f;
  }
  case Genre::Rectangle: return new Rectangle(parent, c.gauche, c.haut, c.largeur, c.hauteur, Couleur(c.fond));
  case Genre::Trait: return new Trait(parent, c.gauche, c.haut, c.largeur, c.hauteur, Couleur(c.texte), 2);
  }
  return nullptr;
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
                       int hauteur, std::span<const Controle> controles) {
  fenetre->setObjectName(nom);
  fenetre->setWindowTitle(titre);
  fenetre->setWindowFlags(genre | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  FondOpaque(fenetre, QColor(255, 255, 255));
  TailleFixeTwips(fenetre, largeur, hauteur);
  CentrerALOuverture(fenetre);
  Construire(fenetre, controles);
}

void Construire(QWidget* fenetre, std::span<const Controle> controles) {
  for (const Controle& c : controles) {
    QWidget* parent = c.parent ? Controle_(fenetre, QString::fromUtf8(c.parent)) : fenetre;
    QWidget* w = Creer(c, parent);
    w->setObjectName(QString::fromUtf8(c.nom));
    const bool dessin = c.genre == Genre::Rectangle || c.genre == Genre::Trait;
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
    if (c.aspect & Inactif) w->setEnabled(false);
  }
}

} // namespace orv::ui
