// Theme files for the window tests: documents written in Windows-1252 (or, when asked, in UTF-8)
// with CR LF, whole files read and written.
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

// Text in the encoding (Windows-1252 as Cp does, or UTF-8).
inline QByteArray EnOctets(const QString& s, orv::Encodage e) {
  const std::string b = orv::ui::VersTheme(s, e);
  return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
}

inline QByteArray Enregistrement(const Doc& d, orv::Encodage e = orv::Encodage::Windows1252) {
  return EnOctets("[ID]" + d.id, e) + "\r\n" + EnOctets("[TITRE]" + d.titre, e) + "\r\n" + EnOctets("[TEXTE]" + d.texte, e) +
         "\r\n" + EnOctets("[AUTEUR]" + d.auteur, e) + "\r\n" + EnOctets("[MOTS_CLES]" + d.mots, e) + "\r\n-----\r\n";
}

// A whole theme; in UTF-8 with a byte-order mark, the mark in front.
inline QByteArray Theme(const QString& titre, const std::vector<Doc>& docs, orv::Encodage e = orv::Encodage::Windows1252) {
  QByteArray r = e == orv::Encodage::Utf8Marque ? QByteArray(orv::MarqueUtf8.data(), 3) : QByteArray();
  r += EnOctets("ORV2 " + titre, e) + "\r\n-----\r\n";
  for (const Doc& d : docs) r += Enregistrement(d, e);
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
