// What a screen reader finds in the program's windows, read through Qt's accessibility interface in
// this process: the consultation window, the editing window and the about box.  Every control a
// person can reach has a role and a French name of its own (a word, not its code name nor the glyph
// it shows); a list entry is read by its title alone; the controls that are never shown and the
// decorative lines are not in the tree; each window is a window named by its caption.
#include "consultation/Consultation.h"
#include "creation/Creation.h"
#include "tests/commun/Pilote.h"
#include "toolkit/Dialogues.h"
#include "toolkit/Sablier.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace essais;
using namespace orv::ui;

namespace {

// A theme like the sample's, with one title as long as the title column allows (74 characters):
// one blank only then stands between it and its identifier.
QByteArray Recettes() {
  return Theme(QStringLiteral("Recettes de saison"),
               {{"B0EC3A7F", "Soupe de potiron", "Couper le potiron.", "Carnet", "soupe/automne"},
                {"B0EC91D2", "Tarte aux pommes", "Étaler la pâte.", "", ""},
                {"B20C5E17", "Velouté de châtaignes", "Éplucher.", "Grand-mère Hélène", "soupe/châtaignes"},
                {"B20C5E18", QString(74, u'é'), "Long.", "Anne", "long"}});
}

// Every object below `i`, depth first.
void Descendants(QAccessibleInterface* i, QList<QAccessibleInterface*>& r) {
  for (int k = 0; k < i->childCount(); ++k) {
    QAccessibleInterface* e = i->child(k);
    if (!e) continue;
    r.append(e);
    Descendants(e, r);
  }
}

// The widget a node stands for; none for a list entry.
QWidget* Widget(QAccessibleInterface* i) { return qobject_cast<QWidget*>(i->object()); }

bool EstUneEntree(QAccessibleInterface* i) {
  return i->role() == QAccessible::ListItem || i->role() == QAccessible::Cell;
}

// A name of one's own: at least two letters (not a glyph, not "X"), no code name, no access-key
// mark, no colon left over from a label, no padding of a list entry, not the value the control
// happens to hold.
bool NomLisible(QAccessibleInterface* i, const QString& nomDeCode) {
  const QString nom = i->text(QAccessible::Name);
  int lettres = 0;
  for (QChar c : nom)
    if (c.isLetter()) ++lettres;
  return lettres >= 2 && nom == nom.trimmed() && nom != nomDeCode && !nom.contains(u'_') && !nom.contains(u'&') &&
         !nom.endsWith(u':') && !nom.contains(QStringLiteral("  ")) &&
         (i->role() != QAccessible::ComboBox || nom != i->text(QAccessible::Value));
}

// What a person reaches in a window built from `table`: its rows that are controls (not labels,
// lines or rectangles, not never shown), and the entries of its lists.
struct Lecture {
  QList<QAccessibleInterface*> noeuds; // the whole tree below the window
  QStringList sansNom;                 // reachable controls without a name of their own
  QStringList exposesATort;            // never-shown controls and decorations in the tree
};

bool Interactif(QAccessible::Role r) {
  using R = QAccessible::Role;
  return r == R::Button || r == R::RadioButton || r == R::CheckBox || r == R::EditableText || r == R::List ||
         r == R::ComboBox || r == R::ScrollBar || r == R::Link || r == R::ListItem || r == R::Slider;
}

// The nearest control of the window's own above a node (a list for an entry, a box for its scroll
// bar).
QString ControleDe(QAccessibleInterface* i) {
  QAccessibleInterface* p = i;
  while (p && !Widget(p)) p = p->parent();
  QWidget* w = p ? Widget(p) : nullptr;
  while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))) w = w->parentWidget();
  return w ? w->objectName() : QString();
}

bool Atteignable(Genre g) {
  return g != Genre::Etiquette && g != Genre::Cadre && g != Genre::Rectangle && g != Genre::Trait;
}

// Every object has a role that says what it is; the filler role (Client) only for the inner panes
// of Qt's own controls (a text box's viewport and scroll bar holders, named "qt_...").
QStringList SansRole(const QList<QAccessibleInterface*>& noeuds) {
  QStringList r;
  for (QAccessibleInterface* i : noeuds) {
    const bool panneauDeQt = Widget(i) && Widget(i)->objectName().startsWith(QLatin1String("qt_"));
    if (i->role() == QAccessible::NoRole || (i->role() == QAccessible::Client && !panneauDeQt))
      r.append(ControleDe(i) + " « " + i->text(QAccessible::Name) + " »");
  }
  return r;
}

Lecture Lire(QWidget* fenetre, std::span<const Controle> table) {
  Lecture l;
  QAccessibleInterface* racine = QAccessible::queryAccessibleInterface(fenetre);
  Descendants(racine, l.noeuds);
  QSet<QString> caches, atteignables;
  for (const Controle& c : table) {
    const QString nom = QString::fromUtf8(c.nom);
    if ((c.aspect & Cache) || c.genre == Genre::Trait || c.genre == Genre::Rectangle)
      caches.insert(nom);
    else if (Atteignable(c.genre))
      atteignables.insert(nom);
  }
  // Names met, by role, to tell a name of one's own from one shared with another control.
  QHash<QString, int> vus;
  QList<std::pair<QString, QString>> lus; // control, role + name
  for (QAccessibleInterface* i : l.noeuds) {
    QWidget* w = Widget(i);
    if (w && caches.contains(w->objectName())) l.exposesATort.append(w->objectName());
    QString controle;
    if (w && atteignables.contains(w->objectName())) {
      controle = w->objectName();
    } else if (EstUneEntree(i)) {
      // An entry of a list: read by its title alone, without the blanks that pad the title column
      // nor the file name or identifier after it.
      const QString texte = i->text(QAccessible::Name);
      controle = QStringLiteral("%1[%2]").arg(ControleDe(i->parent()), texte);
      if (texte.isEmpty() || texte != texte.trimmed() || texte.contains(QStringLiteral("  ")) || texte.size() > 74)
        l.sansNom.append(controle);
      continue;
    } else {
      // A part of a control that Qt exposes on its own (the scroll bar of a text box): named too
      // when a person can reach it.
      if (Interactif(i->role()) && !i->state().invisible && !NomLisible(i, QString()))
        l.sansNom.append(QStringLiteral("partie %1 de %2").arg(int(i->role())).arg(ControleDe(i)));
      continue;
    }
    const QString nom = i->text(QAccessible::Name);
    if (!NomLisible(i, controle)) {
      l.sansNom.append(controle + " « " + nom + " »");
      continue;
    }
    const QString cle = QString::number(i->role()) + u'|' + nom;
    ++vus[cle];
    lus.append({controle, cle});
  }
  for (const auto& [controle, cle] : lus)
    if (vus[cle] > 1) l.sansNom.append(controle + " (nom partagé « " + cle.section(u'|', 1) + " »)");
  return l;
}

// One of the windows, shown over the themes of `dossier`.
std::unique_ptr<QWidget> Ouvrir(bool edition, const QString& dossier) {
  std::unique_ptr<QWidget> w;
  if (edition)
    w = std::make_unique<orv::Creation>(dossier);
  else
    w = std::make_unique<orv::Consultation>(dossier);
  w->show();
  return w;
}

} // namespace

class TestAccessibilite : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void cleanup() { RetirerRepondeur(); }

  void fenetres_data();
  void fenetres();
  void nomsDesControles_data();
  void nomsDesControles();
  void entreesLuesParLeurTitre();
  void boiteAPropos();
};

void TestAccessibilite::initTestCase() {
  InstallerSablier();
  // The tree is built on demand, as when a screen reader asks: no assistive technology is needed.
  QAccessible::setActive(true);
}

// Every control of both windows: its role and a French name of its own; each window a window.
void TestAccessibilite::fenetres_data() {
  QTest::addColumn<bool>("edition");
  QTest::addColumn<int>("role");
  QTest::addColumn<QString>("titre");
  QTest::newRow("consultation") << false << int(QAccessible::Window) << orv::Consultation::Titre();
  QTest::newRow("création") << true << int(QAccessible::Dialog) << orv::Creation::Titre();
}

void TestAccessibilite::fenetres() {
  QFETCH(bool, edition);
  QFETCH(int, role);
  QFETCH(QString, titre);
  Dossier d{{"recettes.txt", Recettes()}, {"vide.txt", Theme("Thème vide", {})}};
  const auto w = Ouvrir(edition, d.path());
  const Lecture l = Lire(w.get(), edition ? orv::ControlesCreation() : orv::ControlesConsultation());
  qInfo("%d objets, %d contrôles sans nom propre : %s", int(l.noeuds.size()), int(l.sansNom.size()),
        qPrintable(l.sansNom.join(", ")));
  QAccessibleInterface* fenetre = QAccessible::queryAccessibleInterface(w.get());
  QCOMPARE(int(fenetre->role()), role);
  QCOMPARE(fenetre->text(QAccessible::Name), titre);
  QCOMPARE(l.sansNom, QStringList());
  QCOMPARE(l.exposesATort, QStringList());
  QCOMPARE(SansRole(l.noeuds), QStringList());
}

// The names a person hears, where a derivation could go wrong: the field choices, the glyph
// buttons, the boxes named by their label, the clickable picture and link.
void TestAccessibilite::nomsDesControles_data() {
  QTest::addColumn<bool>("edition");
  QTest::addColumn<QString>("controle");
  QTest::addColumn<int>("role");
  QTest::addColumn<QString>("nom");
  const auto ligne = [](bool edition, const char* controle, QAccessible::Role role, const char* nom) {
    QTest::addRow("%s %s", edition ? "création" : "consultation", controle)
        << edition << QString::fromUtf8(controle) << int(role) << QString::fromUtf8(nom);
  };
  using R = QAccessible::Role;
  ligne(false, "Option_Sel_0", R::RadioButton, "Titre");
  ligne(false, "Option_Sel_1", R::RadioButton, "Texte");
  ligne(false, "Option_Sel_2", R::RadioButton, "Auteur/ref");
  ligne(false, "Option_Sel_3", R::RadioButton, "Mots clés");
  ligne(false, "Saisie_1", R::EditableText, "Titre");
  ligne(false, "Saisie_2", R::EditableText, "Texte");
  ligne(false, "Saisie_4", R::EditableText, "Mots clés");
  ligne(false, "Liste_themes", R::List, "Thèmes");
  ligne(false, "Liste_MotsCles", R::List, "Mots clés");
  ligne(false, "Liste_Auteurs", R::List, "Auteurs/ref");
  ligne(false, "Liste_titres", R::ComboBox, "Documents");
  ligne(false, "Saisie_Critere_0", R::EditableText, "Filtre de recherche 1");
  ligne(false, "Saisie_Critere_3", R::EditableText, "Filtre de recherche 4");
  ligne(false, "Btn_Deselectionner", R::PushButton, "Tout");
  ligne(false, "LogoAuteur", R::PushButton, "À propos d'ORV2");
  ligne(false, "Defilement_titres", R::ScrollBar, "Défilement des documents");
  ligne(true, "btn_Consultation", R::PushButton, "Retour à la consultation");
  ligne(true, "Btn_ThemeSupprimer", R::PushButton, "Supprimer le thème");
  ligne(true, "Btn_ThemeNouveau", R::PushButton, "Ajouter le thème");
  ligne(true, "Btn_DocumentNouveau", R::PushButton, "Nouveau document");
  ligne(true, "Btn_StressTest", R::PushButton, "Stress test");
  ligne(true, "Btn_Trier", R::PushButton, "Trier le fichier dans l'ordre des titres pour une recherche plus rapide");
  ligne(true, "Btn_DocumentSupprimer", R::PushButton, "Supprimer le document");
  ligne(true, "Btn_MotCleAjouter", R::PushButton, "Ajouter le mot cle sélectionné au document");
  ligne(true, "Btn_ListeMotsClesAjouter", R::PushButton, "Ajouter le mot clé à la liste");
  ligne(true, "Btn_ListeMotsClesModifier", R::PushButton, "Modifier le mot clé");
  ligne(true, "Liste_themes", R::List, "Thèmes");
  ligne(true, "Liste_titres", R::ComboBox, "Documents du thème");
  ligne(true, "Liste_MotsCles", R::List, "Mots clés du thème");
  ligne(true, "Saisie_MotCle", R::EditableText, "Saisir un mot clé à ajouter à la liste");
  ligne(true, "Saisie_0", R::EditableText, "Identifiant");
  ligne(true, "Saisie_1", R::EditableText, "Titre");
  ligne(true, "Saisie_4", R::EditableText, "Mots clés");
  ligne(true, "Etiq_LienSite", R::Link, "Ouvre la documentation d'ORV2");
}

void TestAccessibilite::nomsDesControles() {
  QFETCH(bool, edition);
  QFETCH(QString, controle);
  QFETCH(int, role);
  QFETCH(QString, nom);
  Dossier d{{"recettes.txt", Recettes()}};
  const auto w = Ouvrir(edition, d.path());
  auto* c = w->findChild<QWidget*>(controle);
  QVERIFY(c);
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c);
  QVERIFY(i);
  QCOMPARE(int(i->role()), role);
  QCOMPARE(i->text(QAccessible::Name), nom);
}

// A list entry is read by its title: no blanks of the title column, no file name, no identifier;
// the drop-down list's value is the shown title alone.
void TestAccessibilite::entreesLuesParLeurTitre() {
  Dossier d{{"recettes.txt", Recettes()}};
  Pilote<orv::Consultation> f(std::make_unique<orv::Consultation>(d.path()));
  f.w->show();
  QAccessibleInterface* themes = QAccessible::queryAccessibleInterface(f.liste("Liste_themes"));
  QList<QAccessibleInterface*> entrees;
  Descendants(themes, entrees);
  QStringList lus;
  for (QAccessibleInterface* e : entrees)
    if (EstUneEntree(e)) lus.append(e->text(QAccessible::Name));
  QCOMPARE(lus, QStringList{"Recettes de saison"});

  QAccessibleInterface* titres = QAccessible::queryAccessibleInterface(f.titres());
  QCOMPARE(titres->text(QAccessible::Value), QString(74, u'é')); // the first title, French order
  f.titres()->setCurrentIndex(1);
  QCOMPARE(titres->text(QAccessible::Value), QStringLiteral("Soupe de potiron"));
  entrees.clear();
  Descendants(titres, entrees);
  lus.clear();
  for (QAccessibleInterface* e : entrees)
    if (EstUneEntree(e)) lus.append(e->text(QAccessible::Name));
  QCOMPARE(lus, (QStringList{QString(74, u'é'), "Soupe de potiron", "Tarte aux pommes", "Velouté de châtaignes"}));
}

// The about box: a dialog named by the program's title, its text and its button read.
void TestAccessibilite::boiteAPropos() {
  Dossier d{{"recettes.txt", Recettes()}};
  Pilote<orv::Consultation> f(std::make_unique<orv::Consultation>(d.path()));
  f.w->show();
  QString role, nom, bouton;
  bool vu = false;
  QTimer::singleShot(0, [&] {
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!boite) return;
    vu = true;
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(boite);
    role = QString::number(i->role());
    nom = i->text(QAccessible::Name);
    QList<QAccessibleInterface*> tout;
    Descendants(i, tout);
    for (QAccessibleInterface* e : tout)
      if (e->role() == QAccessible::PushButton) bouton = e->text(QAccessible::Name);
    boite->accept();
  });
  QTest::mouseClick(f.c<Image>("LogoAuteur"), Qt::LeftButton);
  QVERIFY(vu);
  QVERIFY(role == QString::number(QAccessible::Dialog) || role == QString::number(QAccessible::AlertMessage));
  QCOMPARE(nom, QStringLiteral("ORV2 - Gestion de textes"));
  QCOMPARE(bouton, QStringLiteral("OK"));
}

QTEST_MAIN(TestAccessibilite)
#include "test_accessibilite.moc"
