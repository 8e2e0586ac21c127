// The sorted lists' order (French, letter case ignored, punctuation counted) made fast for the
// texts a theme holds.  The collator of ICU costs a microsecond per text to key: half the time of
// showing a theme of a million short records went to it.  Most of its decisions are taken on the
// letters alone (their primary weights), which a table of the Windows-1252 characters gives, read
// from the collator itself once; what the letters leave equal (accents, and texts that differ by
// them only) is still asked of the collator, and a text holding a character the table does not know
// is compared by the collator alone.
#pragma once

#include <QCollator>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace orv::ui {

// The collator of the sorted lists: French, letter case ignored, punctuation counted.
QCollator CollateurFrancais();

class OrdreFrancais {
public:
  // The table, read from CollateurFrancais() at the first call.
  static const OrdreFrancais& Instance();

  // True when every character of the text is in the table.
  bool connu(QStringView texte) const;
  // Negative, zero or positive as a sorts before, with or after b, exactly as CollateurFrancais()
  // compares them; a and b must both be connu().  Decides on the letters' primary weights when they
  // differ, else asks the collator.
  int comparer(QStringView a, QStringView b) const;

private:
  OrdreFrancais();
  // Up to three primary ranks per character (œ: o then e); 0 ends the list.  A character outside
  // the table has none and connu_ false.
  static constexpr char16_t Limite = 0x2200;
  struct Poids {
    std::array<std::uint16_t, 3> rangs{};
    bool connu = false;
  };
  std::array<Poids, Limite> table_{};
  QCollator collateur_;
};

} // namespace orv::ui
