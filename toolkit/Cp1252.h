// A theme's bytes <-> QString (the widgets' text): Windows-1252, the format's own, or UTF-8 for a
// theme saved so by a text editor (Encodage.h).  The window converts with the encoding its theme
// carries (DeTheme, VersTheme), never another.
//
// Every byte survives the round trip bytes -> QString -> bytes: the five bytes that the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters U+0081, U+008D,
// U+008F, U+0090 and U+009D, and go back to the same bytes.  A character that the code page cannot
// hold becomes "?".  UTF-8 holds every character.
#pragma once

#include "store/Encodage.h"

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

// The same in the theme's encoding.
QString DeTheme(std::string_view octets, Encodage encodage);
QStringList DeTheme(const std::vector<std::string>& entrees, Encodage encodage);
std::string VersTheme(const QString& texte, Encodage encodage);
// True when the theme's encoding holds every character of the text (always in UTF-8).
bool Representable(const QString& texte, Encodage encodage);
// The characters of a text that the encoding cannot hold, each once, in their order (none in
// UTF-8); those that Windows-1252 cannot hold (a new theme's title: new themes are Windows-1252).
QStringList CaracteresPerdus(const QString& texte, Encodage encodage);
QStringList CaracteresHorsCp1252(const QString& texte);

} // namespace orv::ui
