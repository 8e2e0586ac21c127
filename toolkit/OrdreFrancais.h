// The sorted lists' order (French, letter case ignored, punctuation counted) made fast for the
// texts a theme holds.  The collator of ICU costs a microsecond per text to key: half the time of
// showing a theme of a million short records went to it.  Most of its decisions are taken on the
// letters alone (their primary weights), which a table of the Windows-1252 characters gives, read
// from the collator itself once; what the letters leave equal (accents, and texts that differ by
// them only) is still asked of the collator, and a text holding a character the table does not know
// is compared by the collator alone.
#pragma once

#include "store/Encodage.h"

#include <QCollator>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <string_view>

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

  // Negative, zero or positive as the text's first primary ranks, as many as `debut` has, sort
  // before, with or after those of `debut`: zero for every text that begins with `debut`, letter
  // case ignored.  Both must be connu().
  int comparerDebut(QStringView texte, QStringView debut) const;
  // The primary ranks of one character (up to three, 0 ending them, the first never 0), or nullptr
  // for a character outside the table.
  const std::uint16_t* rangs(char32_t c) const {
    return c < Limite && table_[c].connu ? table_[c].rangs.data() : nullptr;
  }
  // The highest rank of the table.
  std::uint16_t rangMaximal() const { return rangMaximal_; }

private:
  OrdreFrancais();
  // The next primary rank of the text from character n, its k-th rank (both moved past it), 0 at
  // the end of the text, 0xFFFF for a character outside the table.
  std::uint16_t rangSuivant(QStringView t, qsizetype& n, int& k) const;
  // Up to three primary ranks per character (œ: o then e); 0 ends the list.  A character outside
  // the table has none and connu_ false.
  static constexpr char16_t Limite = 0x2200;
  struct Poids {
    std::array<std::uint16_t, 3> rangs{};
    bool connu = false;
  };
  std::array<Poids, Limite> table_{};
  std::uint16_t rangMaximal_ = 0;
  QCollator collateur_;
};

// The order of comparer() on title entries made of a theme's bytes (the title, the blanks up to
// the identifier's column, the identifier), as keys that compare as integers: a list of a million
// titles is sorted without making a string of each.  A key holds the primary ranks of a stretch
// of the entry, packed in a few words, the first rank in the highest bits; keys of consecutive
// stretches (profondeur 0, 1, ...) decide in turn where the earlier ones are equal.  Two entries
// whose ranks are all equal are in the order of comparer() on their texts.
class ClesFrancaises {
public:
  static constexpr std::size_t Mots = 3;
  using Cle = std::array<std::uint64_t, Mots>;
  ClesFrancaises();
  // The ranks one key holds.
  std::size_t rangsParCle() const { return rangsParMot_ * Mots; }
  // The key of the entry made of `titre`, `blancs` blanks and `identifiant`, all in `encodage`,
  // from rank profondeur x rangsParCle() on.  `fini`: the entry's ranks end within this key.  False
  // when the entry holds a character outside the table (its place is then the collator's to say).
  bool cle(std::string_view titre, std::size_t blancs, std::string_view identifiant, orv::Encodage encodage,
           std::size_t profondeur, Cle& cle, bool& fini) const;

private:
  // The first key of an entry whose bytes up to the key's end each stand for a character of one
  // rank (nearly every title): one table look-up per byte.  False, with nothing decided, at a byte
  // that is not such a character; the general walk then makes the key.
  bool premiereCleSimple(std::string_view titre, std::size_t blancs, std::string_view identifiant,
                         const std::array<std::uint16_t, 256>& simples, Cle& cle, bool& fini) const;
  const OrdreFrancais& ordre_;
  unsigned bits_ = 8;         // per rank
  std::size_t rangsParMot_ = 8;
  std::array<const std::uint16_t*, 256> cp1252_{}; // the ranks of each Windows-1252 byte
  // The rank of each byte that is a character of one rank, 0 for the others: in Windows-1252, and
  // in UTF-8 (ASCII bytes only).
  std::array<std::uint16_t, 256> simples1252_{}, simplesUtf8_{};
};

} // namespace orv::ui
