// Theme files for the window tests: documents written in Windows-1252 with CR LF, whole files
// read and written.
#pragma once

#include "toolkit/Cp1252.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

namespace essais {

// Text as the theme files hold it (Windows-1252 bytes).
inline QByteArray Cp(const QString& s) {
  const std::string b = orv::ui::VersCp1252(s);
  return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
}

struct Doc {
  QString id, titre, texte, auteur, mots;
};

inline QByteArray Enregistrement(const Doc& d) {
  return Cp("[ID]" + d.id) + "\r\n" + Cp("[TITRE]" + d.titre) + "\r\n" + Cp("[TEXTE]" + d.texte) + "\r\n" +
         Cp("[AUTEUR]" + d.auteur) + "\r\n" + Cp("[MOTS_CLES]" + d.mots) + "\r\n-----\r\n";
}

inline QByteArray Theme(const QString& titre, const std::vector<Doc>& docs) {
  QByteArray r = Cp("ORV2 " + titre) + "\r\n-----\r\n";
  for (const Doc& d : docs) r += Enregistrement(d);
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

// The names of the files of a folder, sorted; the folder's lock file, always there once a theme
// has been written, is left out.
inline QStringList Fichiers(const QString& dossier) {
  QStringList noms = QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  noms.removeAll(QStringLiteral(".orv2-verrous"));
  return noms;
}

} // namespace essais
