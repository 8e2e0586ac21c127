// Small theme folders for the consultation tests: theme files written in Windows-1252 with CR LF.
#pragma once

#include "Cp1252.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

namespace essais {

struct Doc {
  QString id, titre, texte, auteur, mots;
};

inline QByteArray Octets(const QString& s) {
  const std::string b = orv::ui::VersCp1252(s);
  return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
}

inline QByteArray Theme(const QString& titre, const std::vector<Doc>& docs) {
  QByteArray r = Octets("ORV2 " + titre) + "\r\n-----\r\n";
  for (const Doc& d : docs) {
    r += Octets("[ID]" + d.id) + "\r\n";
    r += Octets("[TITRE]" + d.titre) + "\r\n";
    r += Octets("[TEXTE]" + d.texte) + "\r\n";
    r += Octets("[AUTEUR]" + d.auteur) + "\r\n";
    r += Octets("[MOTS_CLES]" + d.mots) + "\r\n";
    r += "-----\r\n";
  }
  return r;
}

inline bool Ecrire(const QString& chemin, const QByteArray& octets) {
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(octets) == octets.size();
}

inline QByteArray Lire(const QString& chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// The theme of the selection's worked example: documents A to D.
inline std::vector<Doc> ExempleAD() {
  return {
      {"A", "Le chat noir", "Un chat dort.", "Anne", "animaux/nuit"},
      {"B", "La souris", "Le chat chasse la souris.", "Paul", "animaux"},
      {"C", "Châteaux de la Loire", "Visite des châteaux.", "Anne", "histoire"},
      {"D", "Nuit d'été", "Une nuit chaude.", "Marc", "nuit/été"},
  };
}

} // namespace essais
