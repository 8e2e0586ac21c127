#include "toolkit/Cp1252.h"

#include <array>

namespace orv::ui {

namespace {

// Characters of the bytes 0x80 to 0x9F; the undefined ones keep the C1 control of the same value.
constexpr std::array<char16_t, 32> Haut = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

QString DeCp1252(std::string_view octets) {
  QString r(static_cast<qsizetype>(octets.size()), Qt::Uninitialized);
  QChar* d = r.data();
  for (std::size_t i = 0; i < octets.size(); ++i) {
    const auto b = static_cast<unsigned char>(octets[i]);
    d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(Haut[b - 0x80]) : QChar(static_cast<char16_t>(b));
  }
  return r;
}

char OctetCp1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < Haut.size(); ++i)
    if (Haut[i] == c) return static_cast<char>(0x80 + i);
  return '?';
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

QStringList DeCp1252(const std::vector<std::string>& entrees) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(entrees.size()));
  for (const std::string& e : entrees) items.append(DeCp1252(e));
  return items;
}

} // namespace orv::ui
