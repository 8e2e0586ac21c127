/*
 * Gathers the helpers shared by the windows that browse a theme's titles: indexed object names,
 * the display of stored values, the missing-theme message, and the scroll bar and position label
 * that follow the title list. MajPosition and SuivreDefilement keep the list, the bar and the
 * label in step.
 */
#include "Navigation.h"

#include "Cp1252.h"
#include "Mesures.h"

namespace orv::ui {

// For example, "Liste" and 3 give "Liste_3".
QString NomIndexe(const char* tableau, int i) { return QStringLiteral("%1_%2").arg(QLatin1String(tableau)).arg(i); }

QString ValeurAffichee(std::string_view valeur) {
  QString t = DeCp1252(valeur);
  // A stored '|' stands for a line break: "a|b" shows as two lines.
  t.replace(u'|', QStringLiteral("\r\n"));
  return t;
}

QString MessageThemeIntrouvable(const QString& fichier) {
  return QStringLiteral("Le fichier de ce thème (« %1 ») est introuvable : il a peut-être été supprimé ou déplacé par "
                        "un autre programme.")
      .arg(fichier);
}

Defilement* CreerDefilementTitres(QWidget* parent, int gauche, int haut, int largeur, int hauteur) {
  auto* d = new Defilement(parent);
  d->setObjectName(QStringLiteral("Defilement_titres"));
  Placer(d, gauche, haut, largeur, hauteur);
  d->definirPas(1, 10);
  d->definirValeur(1);
  return d;
}

QLabel* CreerEtiquettePosition(QWidget* parent, int gauche, int haut, int largeur, int hauteur) {
  auto* e = new QLabel(parent);
  e->setObjectName(QStringLiteral("Etiq_Position"));
  Placer(e, gauche, haut, largeur, hauteur);
  e->setFont(Police(QStringLiteral("Arial"), 12));
  e->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FondOpaque(e, e->palette().color(QPalette::Button));
  return e;
}

void MajPosition(ListeDeroulante& titres, Defilement& defilement, QLabel& position) {
  const int nombre = titres.nombre();
  const int index = titres.index() + 1;
  // The list's index is zero-based, while the bar and the label are one-based: the third of 8
  // titles shows "3/8".
  defilement.definirPlage(1, nombre, index);
  position.setText(QStringLiteral("%1/%2").arg(index).arg(nombre));
}

void SuivreDefilement(ListeDeroulante& titres, Defilement& defilement, QLabel& position) {
  const int valeur = defilement.valeur();
  // A bar value of 5 selects index 4; an empty list or a value below 1 leaves the selection alone,
  // and then bar and label are set again from the list.
  if (titres.nombre() > 0 && valeur >= 1) titres.definirIndex(valeur - 1);
  MajPosition(titres, defilement, position);
}

} // namespace orv::ui
