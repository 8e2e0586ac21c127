// The program's accessibility interfaces and the factory that hands them to Qt.
#include "toolkit/Accessibilite.h"

#include "toolkit/Controles.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>

namespace orv::ui {

namespace {

constexpr char ProprieteCache[] = "orv_cache_au_lecteur";
constexpr char ProprieteConteneur[] = "orv_conteneur";

// A window or frame built from a table: its children as a person meets them.
class AccesConteneur : public QAccessibleWidget {
public:
  AccesConteneur(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

  int childCount() const override { return static_cast<int>(enfants().size()); }
  QAccessibleInterface* child(int index) const override {
    const QWidgetList e = enfants();
    return index >= 0 && index < e.size() ? QAccessible::queryAccessibleInterface(e.at(index)) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* enfant) const override {
    return enfant ? static_cast<int>(enfants().indexOf(qobject_cast<QWidget*>(enfant->object()))) : -1;
  }

private:
  // Qt's own rule (child widgets that are not windows), less what is hidden from the reader.
  QWidgetList enfants() const {
    QWidgetList r;
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w && !w->isWindow() && !CacheAuLecteur(w)) r.append(w);
    }
    return r;
  }
};

// The sorted drop-down list: named by its label, valued by the title shown, its entries in the
// list that drops down.
class AccesDeroulante : public QAccessibleWidget {
public:
  explicit AccesDeroulante(ListeDeroulante* d) : QAccessibleWidget(d, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Value) return QAccessibleWidget::text(t);
    const int i = liste()->index();
    if (i < 0) return {};
    return liste()->modele()->data(liste()->modele()->index(i), Qt::AccessibleTextRole).toString();
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.hasPopup = s.expandable = true;
    s.expanded = liste()->view()->isVisible();
    s.collapsed = !s.expanded;
    return s;
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(liste()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* enfant) const override {
    return enfant && enfant->object() == liste()->view() ? 0 : -1;
  }
  QStringList actionNames() const override { return QStringList{showMenuAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action != showMenuAction()) return QAccessibleWidget::doAction(action);
    if (liste()->view()->isVisible())
      liste()->hidePopup();
    else
      liste()->showPopup();
  }

private:
  ListeDeroulante* liste() const { return static_cast<ListeDeroulante*>(widget()); }
};

// A picture or a text that answers a click: a button, or a link when it shows an address.
class AccesImage : public QAccessibleWidget {
public:
  explicit AccesImage(Image* i) : QAccessibleWidget(i) {}

  // The window may set the text after the interface is made.
  QAccessible::Role role() const override {
    return image()->text().isEmpty() ? QAccessible::Button : QAccessible::Link;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return image()->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.linked = role() == QAccessible::Link;
    return s;
  }
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action == pressAction() && image()->isEnabled())
      emit image()->clic();
    else
      QAccessibleWidget::doAction(action);
  }

private:
  Image* image() const { return static_cast<Image*>(widget()); }
};

// Asked for each class of an object from the most derived up: answers for the object's own class
// only, so that Qt's interfaces serve everything else.
QAccessibleInterface* Fabrique(const QString& classe, QObject* objet) {
  auto* w = qobject_cast<QWidget*>(objet);
  if (!w || classe != QLatin1String(objet->metaObject()->className())) return nullptr;
  if (auto* d = qobject_cast<ListeDeroulante*>(w)) return new AccesDeroulante(d);
  if (auto* i = qobject_cast<Image*>(w)) return new AccesImage(i);
  if (w->property(ProprieteConteneur).toBool()) {
    const QAccessible::Role role = !w->isWindow()              ? QAccessible::Grouping
                                   : qobject_cast<QDialog*>(w) ? QAccessible::Dialog
                                                               : QAccessible::Window;
    return new AccesConteneur(w, role);
  }
  return nullptr;
}

} // namespace

void InstallerAccessibilite() {
  static const bool installe = [] {
    QAccessible::installFactory(Fabrique);
    return true;
  }();
  (void)installe;
}

void CacherAuLecteur(QWidget* w) { w->setProperty(ProprieteCache, true); }

bool CacheAuLecteur(const QWidget* w) { return w->property(ProprieteCache).toBool(); }

void MarquerConteneur(QWidget* w) { w->setProperty(ProprieteConteneur, true); }

} // namespace orv::ui
