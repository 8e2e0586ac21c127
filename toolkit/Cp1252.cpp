/*
 * Converts between Qt text and the bytes of a theme file, in UTF-8 or Windows-1252 as the encoding
 * says, and lists the characters a text would lose in Windows-1252. Each byte maps to one
 * character through CaractereCp1252; each character goes back through OctetDuCaractere, and one
 * without a byte becomes "?".
 */
#include "toolkit/Cp1252.h"

#include "store/Texte.h"

namespace orv::ui {

QString DeCp1252(std::string_view octets) {
  // Each byte gives exactly one UTF-16 unit, so the string is sized once and filled in place.
  QString r(static_cast<qsizetype>(octets.size()), Qt::Uninitialized);
  QChar* d = r.data();
  for (std::size_t i = 0; i < octets.size(); ++i) d[i] = QChar(CaractereCp1252(static_cast<unsigned char>(octets[i])));
  return r;
}

char OctetCp1252(char16_t c) {
  const int octet = OctetDuCaractere(c);
  return octet < 0 ? '?' : static_cast<char>(octet);
}

std::string VersCp1252(const QString& texte) {
  std::string r;
  r.resize(static_cast<std::size_t>(texte.size()));
  const QChar* s = texte.constData();
  std::size_t n = 0;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    r[n++] = OctetCp1252(s[i].unicode());
    // A character beyond the 16-bit plane (an emoji) is one character: one "?".
    if (s[i].isHighSurrogate() && i + 1 < texte.size() && s[i + 1].isLowSurrogate()) ++i;
  }
  r.resize(n);
  return r;
}

bool RepresentableCp1252(const QString& texte) {
  for (QChar c : texte)
    if (OctetCp1252(c.unicode()) == '?' && c != u'?') return false;
  return true;
}

QString DeTheme(std::string_view octets, Encodage encodage) {
  return EnUtf8(encodage) ? QString::fromUtf8(octets.data(), static_cast<qsizetype>(octets.size())) : DeCp1252(octets);
}

QStringList DeTheme(const std::vector<std::string>& entrees, Encodage encodage) {
  if (!EnUtf8(encodage)) return DeCp1252(entrees);
  QStringList items;
  items.reserve(static_cast<qsizetype>(entrees.size()));
  for (const std::string& e : entrees) items.append(DeTheme(e, encodage));
  return items;
}

std::string VersTheme(const QString& texte, Encodage encodage) {
  if (!EnUtf8(encodage)) return VersCp1252(texte);
  const QByteArray utf8 = texte.toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

bool Representable(const QString& texte, Encodage encodage) { return EnUtf8(encodage) || RepresentableCp1252(texte); }

QStringList CaracteresPerdus(const QString& texte, Encodage encodage) {
  QStringList r;
  // Walks code points, so an emoji is reported once as a whole character; each lost character is
  // listed once, in order of first appearance.
  for (const char32_t c : texte.toUcs4()) {
    const QString car = QString::fromUcs4(&c, 1);
    if (!Representable(car, encodage) && !r.contains(car)) r.append(car);
  }
  return r;
}

QStringList CaracteresHorsCp1252(const QString& texte) { return CaracteresPerdus(texte, Encodage::Windows1252); }

QStringList DeCp1252(const std::vector<std::string>& entrees) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(entrees.size()));
  for (const std::string& e : entrees) items.append(DeCp1252(e));
  return items;
}

} // namespace orv::ui
