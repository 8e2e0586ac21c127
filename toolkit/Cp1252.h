// Windows-1252 bytes (the theme files' encoding) <-> QString (the widgets' text).
//
// Every byte survives the round trip bytes -> QString -> bytes: the five bytes that the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters U+0081, U+008D,
// U+008F, U+0090 and U+009D, and go back to the same bytes.  A character that the code page cannot
// hold becomes "?".
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>
#include <string_view>

namespace orv::ui {

QString DeCp1252(std::string_view octets);
// The store's entries as list items.
QStringList DeCp1252(const std::vector<std::string>& entrees);
std::string VersCp1252(const QString& texte);
// The byte for one character, or '?' when the code page has none.
char OctetCp1252(char16_t c);
// True when every character of the text has a byte in the code page.
bool RepresentableCp1252(const QString& texte);

} // namespace orv::ui
