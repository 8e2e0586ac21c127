// Small theme folders for the consultation tests: theme files written in Windows-1252 with CR LF.
#pragma once

#include "tests/commun/Themes.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

namespace essais {

inline std::vector<Doc> ExempleAD() {
  return {
      {"A", "Le chat noir", "Un chat dort.", "Anne", "animaux/nuit"},
      {"B", "La souris", "Le chat chasse la souris.", "Paul", "animaux"},
      {"C", "Châteaux de la Loire", "Visite des châteaux.", "Anne", "histoire"},
      {"D", "Nuit d'été", "Une nuit chaude.", "Marc", "nuit/été"},
  };
}

} // namespace essais
