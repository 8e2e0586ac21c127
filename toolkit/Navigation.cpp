#include "Navigation.h"

#include "Cp1252.h"

namespace orv::ui {

QString NomIndexe(const char* tableau, int i) { return QStringLiteral("%1_%2").arg(QLatin1String(tableau)).arg(i); }

QString ValeurAffichee(std::string_view valeur) {
  QString t = DeCp1252(valeur);
  t.replace(u'|', QStringLiteral("\r\n"));
  return t;
}

void MajPosition(ListeDeroulante& titres, Defilement& defilement, QLabel& position) {
  const int nombre = titres.nombre();
  const int index = titres.index() + 1;
  defilement.definirPlage(1, nombre, index);
  position.setText(QStringLiteral("%1/%2").arg(index).arg(nombre));
}

void SuivreDefilement(ListeDeroulante& titres, Defilement& defilement, QLabel& position) {
  const int valeur = defilement.valeur();
  if (titres.nombre() > 0 && valeur >= 1) titres.definirIndex(valeur - 1);
  MajPosition(titres, defilement, position);
}

} // namespace orv::ui
