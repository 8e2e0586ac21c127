// A theme's encoding.  Themes are Windows-1252, the format's own; a theme that a text editor saved
// in UTF-8 keeps UTF-8.  The encoding is decided once, when the theme is read (EncodageDuTheme),
// then carried by the caller to every reader and writer: nothing here guesses again.
//
// The store works on a theme's own bytes.  Where it compares text letter case ignored (keywords,
// authors, the selection), a UTF-8 text is first brought to its Windows-1252 form (FormeCp1252),
// so that both encodings of one theme compare alike.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

enum class Encodage : unsigned char {
  Windows1252, // the format's own: every new theme
  Utf8,        // valid UTF-8 holding at least one multi-byte sequence
  Utf8Marque,  // UTF-8 beginning with the byte-order mark, which every rewrite keeps
};

inline constexpr std::string_view MarqueUtf8 = "\xEF\xBB\xBF";

[[nodiscard]] constexpr bool EnUtf8(Encodage e) { return e != Encodage::Windows1252; }

// The rule on a theme's whole content: a byte-order mark, or valid UTF-8 with at least one
// multi-byte sequence, make it UTF-8; anything else is Windows-1252.
[[nodiscard]] Encodage EncodageDesOctets(std::string_view octets);
// The same rule on a file read piece by piece, by a reader that reads it anyway: every byte of the
// file in order to lire, then encodage().  decide() tells that further bytes change nothing.
class DetecteurEncodage {
public:
  void lire(std::string_view octets);
  [[nodiscard]] bool decide() const;
  [[nodiscard]] Encodage encodage() const;

private:
  std::size_t lus_ = 0; // bytes seen of the first three
  bool marque_ = true;  // the first bytes seen are those of the byte-order mark
  int reste_ = 0;       // continuation bytes still due
  unsigned char min_ = 0x80, max_ = 0xBF;
  bool multi_ = false, valide_ = true;
};

// The rule on the theme file, read whole; a file that cannot be read is Windows-1252.
[[nodiscard]] Encodage EncodageDuTheme(const std::filesystem::path& chemin);

// The line without a byte-order mark in front.
[[nodiscard]] std::string_view SansMarque(std::string_view ligne);

// The number of characters of a text (UTF-8: its bytes that do not continue a sequence).
[[nodiscard]] std::size_t NombreCaracteres(std::string_view octets, Encodage e);
// The text cut to at most n characters, never inside a UTF-8 sequence.
[[nodiscard]] std::string_view CouperCaracteres(std::string_view octets, std::size_t n, Encodage e);

// A text of the theme in Windows-1252, for comparisons: the same bytes for a Windows-1252 theme.
// From UTF-8, a character the code page holds becomes its byte; any other becomes 0x81 followed by
// eleven of the four bytes 0x8D, 0x8F, 0x90, 0x9D (its code point, two bits each): bytes that no
// typed text holds, so no search form made of typed characters can match a part of it, and two
// distinct characters never compare equal.  A byte that is not valid UTF-8 keeps its value.
void FormeCp1252(std::string_view octets, Encodage e, std::string& resultat);
[[nodiscard]] std::string FormeCp1252(std::string_view octets, Encodage e);
// The same into a buffer kept by the caller, which only grows (no allocation, no filling once it
// is large enough): the form is the view returned, the text itself for a Windows-1252 theme.
[[nodiscard]] std::string_view FormeCp1252(std::string_view octets, Encodage e, std::vector<char>& tampon);
// The UTF-8 text of a Windows-1252 form (the inverse of FormeCp1252 from UTF-8): what a window
// shows of a search form made for a UTF-8 theme.
[[nodiscard]] std::string FormeVersUtf8(std::string_view forme);
// The same, every character the code page cannot hold as "?": what a list of Windows-1252 text
// (the theme catalogue) shows of a UTF-8 title.
[[nodiscard]] std::string Cp1252OuQuestion(std::string_view octets, Encodage e);

// A text of the theme in UTF-8 (the exports): the same bytes for a UTF-8 theme.
[[nodiscard]] std::string VersUtf8(std::string_view octets, Encodage e);

// The Windows-1252 byte of a Unicode character, or -1 when the code page has none.
[[nodiscard]] int OctetDuCaractere(char32_t c);

} // namespace orv
