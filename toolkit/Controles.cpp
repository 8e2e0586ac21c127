#include "toolkit/Controles.h"

#include "toolkit/Mesures.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTextCursor>
#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

namespace orv::ui {

// ---------------------------------------------------------------------------------------------
// ModeleTrie
// ---------------------------------------------------------------------------------------------

ModeleTrie::ModeleTrie(QObject* parent)
    : QAbstractListModel(parent), collator_(CollateurFrancais()), ordre_(OrdreFrancais::Instance()) {}

int ModeleTrie::comparer(const QString& a, const QString& b) const {
  return ordre_.connu(a) && ordre_.connu(b) ? ordre_.comparer(a, b) : collator_.compare(a, b);
}

int ModeleTrie::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant ModeleTrie::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= items_.size()) return {};
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole: return items_[index.row()];
  case Qt::AccessibleTextRole: return lecture(index.row());
  case Qt::SizeHintRole:
    if (hauteurLigne_ > 0) return QSize(1, hauteurLigne_);
    return {};
  default: return {};
  }
}

void ModeleTrie::vider() {
  if (items_.isEmpty()) return;
  beginResetModel();
  items_.clear();
  endResetModel();
}

void ModeleTrie::retirer(int i) {
  if (i < 0 || i >= nombre()) return;
  beginRemoveRows(QModelIndex(), i, i);
  items_.removeAt(i);
  endRemoveRows();
}

int ModeleTrie::ajouter(const QString& texte) {
  // After every item that sorts before or equal.
  const auto place = std::upper_bound(items_.cbegin(), items_.cend(), texte,
                                      [this](const QString& a, const QString& b) { return comparer(a, b) < 0; });
  const int i = static_cast<int>(place - items_.cbegin());
  beginInsertRows(QModelIndex(), i, i);
  items_.insert(i, texte);
  endInsertRows();
  return i;
}

int ModeleTrie::ajouterTous(const QStringList& textes, int suivre) {
  if (textes.isEmpty()) return suivre;
  if (textes.size() == 1) {
    const int i = ajouter(textes.front());
    return (suivre >= 0 && i <= suivre) ? suivre + 1 : suivre;
  }
  QStringList tous = items_;
  tous.append(textes);
  std::vector<int> ordre(static_cast<std::size_t>(tous.size()));
  std::iota(ordre.begin(), ordre.end(), 0);
  if (std::all_of(tous.cbegin(), tous.cend(), [this](const QString& t) { return ordre_.connu(t); })) {
    // The usual case: the table decides on the letters, the collator only between texts that
    // have the same ones.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](int a, int b) { return ordre_.comparer(tous[a], tous[b]) < 0; });
  } else {
    // A character the table does not know: the collator's keys, computed once per text.
    std::vector<QCollatorSortKey> cles;
    cles.reserve(static_cast<std::size_t>(tous.size()));
    for (const QString& t : tous) cles.push_back(collator_.sortKey(t));
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
      return cles[static_cast<std::size_t>(a)].compare(cles[static_cast<std::size_t>(b)]) < 0;
    });
  }
  QStringList tries;
  tries.reserve(tous.size());
  int nouveau = -1;
  for (std::size_t p = 0; p < ordre.size(); ++p) {
    tries.append(tous[ordre[p]]);
    if (ordre[p] == suivre) nouveau = static_cast<int>(p);
  }
  beginResetModel();
  items_ = std::move(tries);
  endResetModel();
  return nouveau;
}

int ModeleTrie::chercherExact(const QString& texte) const {
  if (texte.isEmpty()) return -1;
  for (qsizetype i = 0; i < items_.size(); ++i)
    if (items_[i].size() == texte.size() && items_[i].compare(texte, Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------
// ListeChoix
// ---------------------------------------------------------------------------------------------

void ListeChoix::surChoix() {
  if (enCode_) return;
  const int i = index();
  if (i == connu_) return;
  connu_ = i;
  emettreClic();
}

void ListeChoix::confirmer() {
  if (enCode_) return;
  connu_ = index();
  if (connu_ >= 0) emettreClic();
}

void ListeChoix::definirIndex(int i) {
  if (i < -1 || i >= nombre() || i == index()) return;
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    montrer(i);
  }
  connu_ = index();
  emettreClic();
}

void ListeChoix::vider() {
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    montrer(-1);
    modele_->vider();
    montrer(-1);
  }
  connu_ = -1;
}

void ListeChoix::retirer(int i) {
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    montrer(-1);
    modele_->retirer(i);
    montrer(-1);
  }
  connu_ = -1;
}

void ListeChoix::ajouterTous(const QStringList& textes) {
  // A reset forgets the selection, and a drop-down list selects its first item by itself when
  // items arrive in an empty list: the selection is put back where it was.
  const int avant = index();
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    const int apres = modele_->ajouterTous(textes, avant);
    if (index() != apres) montrer(apres);
  }
  connu_ = index();
}

// ---------------------------------------------------------------------------------------------
// Tooltips of the items too wide for their list
// ---------------------------------------------------------------------------------------------

namespace {

// The tooltip asked over `vue` at `e`: the item's title when it is wider than the list, else none.
void BulleSiTropLarge(QAbstractItemView* vue, const ListeChoix& liste, QHelpEvent* e) {
  const QModelIndex m = vue->indexAt(e->pos());
  const QString bulle = m.isValid() ? liste.bulle(m.row()) : QString();
  if (!bulle.isEmpty() && QFontMetrics(vue->font()).horizontalAdvance(bulle) > vue->viewport()->width() - 4)
    QToolTip::showText(e->globalPos(), bulle, vue->viewport(), vue->visualRect(m));
  else
    QToolTip::hideText();
}

// The same for the drop-down list's own list, which is not a list of ours.
class BullesDeroulante : public QObject {
public:
  BullesDeroulante(QAbstractItemView* vue, const ListeChoix& liste) : QObject(vue), vue_(vue), liste_(liste) {
    vue->viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::ToolTip) return false;
    BulleSiTropLarge(vue_, liste_, static_cast<QHelpEvent*>(e));
    return true;
  }

private:
  QAbstractItemView* vue_;
  const ListeChoix& liste_;
};

bool ToucheDeChoix(int touche) {
  return touche == Qt::Key_Space || touche == Qt::Key_Return || touche == Qt::Key_Enter;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ListeTriee
// ---------------------------------------------------------------------------------------------

ListeTriee::ListeTriee(QWidget* parent) : QListView(parent), ListeChoix(new ModeleTrie(this)) {
  setModel(modele());
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideNone);
  // In a list chosen from the keyboard, the view's selection is only the highlight: the choice is
  // a click, Space or Enter.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (!choixAuClavier_) surChoix();
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!choixAuClavier_) surChoix();
  });
  connect(this, &QAbstractItemView::clicked, this, [this] {
    if (choixAuClavier_) confirmer();
  });
  setFont(font());
}

void ListeTriee::keyPressEvent(QKeyEvent* e) {
  if (choixAuClavier_ && ToucheDeChoix(e->key()) && e->modifiers() == Qt::NoModifier) {
    const QModelIndex m = currentIndex();
    if (m.isValid()) {
      {
        const QScopedValueRollback<bool> enCode(enCode_, true);
        selectionModel()->setCurrentIndex(m, QItemSelectionModel::ClearAndSelect);
      }
      confirmer();
    }
    e->accept();
    return;
  }
  QListView::keyPressEvent(e);
}

bool ListeTriee::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    BulleSiTropLarge(this, *this, static_cast<QHelpEvent*>(e));
    return true;
  }
  return QListView::viewportEvent(e);
}

void ListeTriee::setFont(const QFont& f) {
  QListView::setFont(f);
  modele()->definirHauteurLigne(QFontMetrics(f).height());
}

int ListeTriee::index() const {
  const QModelIndex c = currentIndex();
  if (!c.isValid() || !selectionModel()->isSelected(c)) return -1;
  return c.row();
}

void ListeTriee::montrer(int i) {
  if (i < 0 && choixAuClavier_) {
    // The highlight goes, the keyboard's place stays: the next arrow goes on from there.
    selectionModel()->clearSelection();
  } else if (i < 0) {
    selectionModel()->clear();
  } else {
    const QModelIndex m = modele()->index(i);
    selectionModel()->setCurrentIndex(m, QItemSelectionModel::ClearAndSelect);
    scrollTo(m);
  }
}

// ---------------------------------------------------------------------------------------------
// ListeDeroulante
// ---------------------------------------------------------------------------------------------

namespace {

// A drop-down list that opens below the box, as the desktop's own: not a menu-like popup, which
// would measure every item to size itself.
class StyleDeroulante : public QProxyStyle {
public:
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* retour = nullptr) const override {
    if (hint == QStyle::SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, retour);
  }
};

} // namespace

ListeDeroulante::ListeDeroulante(QWidget* parent) : QComboBox(parent), ListeChoix(new ModeleTrie(this)) {
  setEditable(false);
  auto* style = new StyleDeroulante;
  style->setParent(this);
  setStyle(style);
  // The box must not measure its items (there may be tens of thousands).
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(1);
  auto* vue = new QListView(this);
  vue->setUniformItemSizes(true);
  vue->setTextElideMode(Qt::ElideNone);
  setView(vue);
  setModel(modele());
  new BullesDeroulante(vue, *this);
  setCurrentIndex(-1);
  connect(this, &QComboBox::currentIndexChanged, this, [this] { surChoix(); });
  setFont(font());
}

bool ListeDeroulante::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    // The chosen title, whole, when the box is too narrow for it.
    const int i = index();
    const QString bulle = i >= 0 ? ListeChoix::bulle(i) : QString();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect zone = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!bulle.isEmpty() && QFontMetrics(font()).horizontalAdvance(bulle) > zone.width())
      QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), bulle, this);
    else
      QToolTip::hideText();
    return true;
  }
  return QComboBox::event(e);
}

void ListeDeroulante::setFont(const QFont& f) {
  QComboBox::setFont(f);
  view()->setFont(f);
  modele()->definirHauteurLigne(QFontMetrics(f).height() + 2);
}

// ---------------------------------------------------------------------------------------------
// Text boxes
// ---------------------------------------------------------------------------------------------

ZoneTexte::ZoneTexte(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(INT_MAX / 2);
  connect(this, &QLineEdit::textChanged, this, [this] { surEdition(); });
}

void ZoneTexte::surEdition() {
  if (enCode_) return;
  const QString t = text();
  if (t == texte_) return;
  texte_ = t;
  emit change();
}

void ZoneTexte::definirTexte(const QString& texte) {
  if (texte == texte_) return;
  texte_ = texte;
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    setText(texte);
    setCursorPosition(0);
  }
  emit change();
}

ZoneTexteMulti::ZoneTexteMulti(QWidget* parent) : QPlainTextEdit(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setTabChangesFocus(true);
  // A screen reader meets the scroll bar beside the text as a control of its own.
  verticalScrollBar()->setAccessibleName(QStringLiteral("Défilement du texte"));
  connect(this, &QPlainTextEdit::textChanged, this, [this] { surEdition(); });
}

qsizetype NombreCaracteres(const QString& texte) {
  qsizetype n = texte.size();
  for (qsizetype i = 0; i + 1 < texte.size(); ++i)
    if (texte[i].isHighSurrogate() && texte[i + 1].isLowSurrogate()) {
      --n;
      ++i;
    }
  return n;
}

void ZoneTexteMulti::surEdition() {
  if (enCode_) return;
  QString t = toPlainText();
  t.replace(u'\n', QStringLiteral("\r\n"));
  if (t == texte_) return;
  const qsizetype longueur = NombreCaracteres(t);
  if (longueurMax_ > 0 && longueur > plafond() && longueur > longueur_) {
    // The whole edit is taken back; the cursor goes back to where the edit began.
    const int longueurApres = static_cast<int>(document()->characterCount()) - 1;
    const int position = textCursor().position();
    QString affiche = texte_;
    affiche.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int longueurAvant = static_cast<int>(affiche.size());
    {
      const QScopedValueRollback<bool> enCode(enCode_, true);
      setPlainText(affiche);
      QTextCursor curseur = textCursor();
      curseur.setPosition(std::clamp(position - (longueurApres - longueurAvant), 0, longueurAvant));
      setTextCursor(curseur);
    }
    emit refus();
    return;
  }
  texte_ = std::move(t);
  longueur_ = longueur;
  emit change();
}

void ZoneTexteMulti::definirTexte(const QString& texte) {
  if (texte == texte_) return;
  texte_ = texte;
  longueur_ = NombreCaracteres(texte_);
  longueurAffichee_ = longueur_;
  QString affiche = texte;
  affiche.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    setPlainText(affiche);
  }
  emit change();
}

// ---------------------------------------------------------------------------------------------
// Defilement
// ---------------------------------------------------------------------------------------------

Defilement::Defilement(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  // A desktop scroll bar takes no focus; this one is the way from document to document, so the
  // keyboard must reach it.
  setFocusPolicy(Qt::StrongFocus);
  // Like the toolkit's own scroll bar, the change comes when the thumb is let go.
  setTracking(false);
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    setRange(min_, max_);
    setValue(val_);
  }
  connect(this, &QScrollBar::valueChanged, this, [this](int v) { surUtilisateur(v); });
}

void Defilement::appliquer(int ancienne) {
  const int bas = std::min(min_, max_), haut = std::max(min_, max_);
  val_ = std::clamp(val_, bas, haut);
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    setInvertedAppearance(min_ > max_);
    setRange(bas, haut);
    setValue(val_);
  }
  if (val_ != ancienne) emit change();
}

void Defilement::definirMin(int v) {
  const int ancienne = val_;
  min_ = v;
  appliquer(ancienne);
}

void Defilement::definirMax(int v) {
  const int ancienne = val_;
  max_ = v;
  appliquer(ancienne);
}

void Defilement::definirValeur(int v) {
  const int ancienne = val_;
  val_ = v;
  appliquer(ancienne);
}

void Defilement::definirPlage(int mini, int maxi, int valeur) {
  const int ancienne = val_;
  min_ = mini;
  max_ = maxi;
  val_ = valeur;
  appliquer(ancienne);
}

void Defilement::definirPas(int petit, int grand) {
  setSingleStep(petit);
  setPageStep(grand);
}

void Defilement::initStyleOption(QStyleOptionSlider* option) const {
  QScrollBar::initStyleOption(option);
  // The style sizes the thumb as page / (range + page): a page of one position.
  option->pageStep = 1;
}

void Defilement::mousePressEvent(QMouseEvent* e) {
  QScrollBar::mousePressEvent(e);
  // A click on an arrow or beside the thumb displays another document, which lets pending events
  // run while the program is busy: the button's release may come then, and the busy rule keeps it
  // from the bar.  The bar would think itself still pressed and repeat its step half a second
  // later, skipping documents.  A button no longer down ends the press here.
  if (e->button() == Qt::LeftButton && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    QMouseEvent fin(QEvent::MouseButtonRelease, e->position(), e->scenePosition(), e->globalPosition(),
                    Qt::LeftButton, Qt::NoButton, e->modifiers());
    QScrollBar::mouseReleaseEvent(&fin);
  }
}

void Defilement::keyPressEvent(QKeyEvent* e) {
  // As the document order reads: right and down go on, left and up go back.
  QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
  switch (e->key()) {
  case Qt::Key_Right:
  case Qt::Key_Down: action = QAbstractSlider::SliderSingleStepAdd; break;
  case Qt::Key_Left:
  case Qt::Key_Up: action = QAbstractSlider::SliderSingleStepSub; break;
  case Qt::Key_PageDown: action = QAbstractSlider::SliderPageStepAdd; break;
  case Qt::Key_PageUp: action = QAbstractSlider::SliderPageStepSub; break;
  case Qt::Key_Home: action = QAbstractSlider::SliderToMinimum; break;
  case Qt::Key_End: action = QAbstractSlider::SliderToMaximum; break;
  default: QScrollBar::keyPressEvent(e); return;
  }
  e->accept();
  triggerAction(action);
}

void Defilement::paintEvent(QPaintEvent* e) {
  QScrollBar::paintEvent(e);
  if (!hasFocus()) return;
  // The style draws no focus on a scroll bar: the user must see where the keys go.
  QPainter p(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect().adjusted(1, 1, -1, -1);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
}

void Defilement::surUtilisateur(int v) {
  if (enCode_ || v == val_) return;
  val_ = v;
  emit change();
}

// ---------------------------------------------------------------------------------------------
// Image, Trait, Rectangle
// ---------------------------------------------------------------------------------------------

Image::Image(QWidget* parent) : QLabel(parent) { setFocusPolicy(Qt::StrongFocus); }

void Image::keyPressEvent(QKeyEvent* e) {
  if (ToucheDeChoix(e->key()) && e->modifiers() == Qt::NoModifier) {
    e->accept();
    emit clic();
    return;
  }
  QLabel::keyPressEvent(e);
}

void Image::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  if (!hasFocus()) return;
  QPainter p(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect();
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
}

void Image::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) presse_ = true;
  QLabel::mousePressEvent(e);
}

void Image::mouseReleaseEvent(QMouseEvent* e) {
  const bool clique = presse_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  presse_ = false;
  QLabel::mouseReleaseEvent(e);
  if (clique) emit clic();
}

Trait::Trait(QWidget* parent, int x1, int y1, int x2, int y2, const QColor& couleur, int epaisseurPixels)
    : QWidget(parent), couleur_(couleur), epaisseur_(epaisseurPixels) {
  const QPoint a(Px(x1), Px(y1)), b(Px(x2), Px(y2));
  const QRect boite = QRect(a, b).normalized().adjusted(-epaisseur_, -epaisseur_, epaisseur_, epaisseur_);
  setGeometry(boite);
  a_ = a - boite.topLeft();
  b_ = b - boite.topLeft();
  setAttribute(Qt::WA_TransparentForMouseEvents);
  lower();
}

void Trait::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(couleur_, epaisseur_, Qt::SolidLine, Qt::SquareCap));
  p.drawLine(a_, b_);
}

Rectangle::Rectangle(QWidget* parent, int gauche, int haut, int largeur, int hauteur, const QColor& couleur)
    : QWidget(parent) {
  Placer(this, gauche, haut, largeur, hauteur);
  FondOpaque(this, couleur);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  lower();
}

} // namespace orv::ui
