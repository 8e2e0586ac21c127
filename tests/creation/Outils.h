// Helpers of the editing window's tests: theme files in Windows-1252 with CR LF, fresh folders.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace essais {

// UTF-8 source text to Windows-1252 bytes (Latin-1 range and the few extra characters used here).
inline QByteArray Cp(const QString& s) {
  QByteArray r;
  for (QChar c : s) {
    const char16_t u = c.unicode();
    if (u < 0x100) r.append(static_cast<char>(u));
    else if (u == 0x0153) r.append('\x9C');
    else if (u == 0x20AC) r.append('\x80');
    else if (u == 0x2019) r.append('\x92');
    else r.append('?');
  }
  return r;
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

// The names of the files of a folder, sorted.
inline QStringList Fichiers(const QString& dossier) {
  return QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace essais
