// Text on Windows-1252 bytes: letter case, the list entries that point back into the store,
// identifiers, theme file names and the normalisation used for matching.
#pragma once

#include "store/Encodage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orv {

// Text helpers (Windows-1252)

// Lower case of one Windows-1252 character, accented capitals included (É -> é, Œ -> œ).
[[nodiscard]] char MinusculeCp1252(char c);
// Whole strings equal when letter case is ignored.
[[nodiscard]] bool EgalSansCasse(std::string_view a, std::string_view b);
// Blanks (spaces) removed at both ends.
[[nodiscard]] std::string_view SansBlancs(std::string_view s);
// The Unicode character of one Windows-1252 byte.  The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the C1 control of the same value, so that nothing is lost.
[[nodiscard]] char16_t CaractereCp1252(unsigned char octet);
// The same text in UTF-8, byte for character through CaractereCp1252: what the desktop's own
// programs read (the export files).
[[nodiscard]] std::string Cp1252VersUtf8(std::string_view octets);

// List entries

// Title trimmed and cut to 75 characters, blanks up to column 75, "|", file name.
[[nodiscard]] std::string EntreeTheme(std::string_view titre, std::string_view fichier);
// Title cut to 74 characters, blanks up to column 75 (at least one), identifier.  Characters, not
// bytes, in a UTF-8 theme.
[[nodiscard]] std::string EntreeTitre(std::string_view titre, std::string_view identifiant,
                                      Encodage encodage = Encodage::Windows1252);
// The same into `entree`, whose room is reused (one entry per record of a large theme).
void EntreeTitreDans(std::string& entree, std::string_view titre, std::string_view identifiant, Encodage encodage);
// A theme entry's file name: everything after the title column and its "|" (column 76), so that a
// "|" in the title or in the file name does not move it.
[[nodiscard]] std::string_view FichierDeEntree(std::string_view entreeTheme);
// A theme entry's title: the title column, trimmed.
[[nodiscard]] std::string_view TitreDeEntree(std::string_view entreeTheme);
// The text after the last blank (a title entry's identifier).
[[nodiscard]] std::string_view IdentifiantDeEntree(std::string_view entreeTitre);

// Identifiers and text transforms

// Day number (days since 30 December 1899) of today's local date.
[[nodiscard]] std::int64_t JourDuCalendrier();
// Day number of a given date.
[[nodiscard]] std::int64_t JourDuCalendrier(int annee, unsigned mois, unsigned jour);

// Product 0..15 converted to the nearest integer, ties to even.
[[nodiscard]] int ChiffreAleatoire(float produit);

// A new identifier: the day number in capital hexadecimal, then four random digits.
[[nodiscard]] std::string NouvelIdentifiant();
[[nodiscard]] std::string NouvelIdentifiant(std::int64_t jour);

// A new identifier that `pris` answers false for: drawn again on a repeat; when the day's
// identifiers are nearly all taken, the day's free ones in turn, then those of the days before.
// `tirer` draws a candidate (NouvelIdentifiant unless a test gives another).
[[nodiscard]] std::string IdentifiantLibre(const std::function<bool(std::string_view)>& pris,
                             const std::function<std::string()>& tirer = {});

// The finaliser of splitmix64: every bit of the input moves every bit of the result.  The step of
// the store's generator, and the hash of the selection's identifiers.
[[nodiscard]] constexpr std::uint64_t Melanger(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
// The increment of splitmix64 between two draws.
inline constexpr std::uint64_t PasSplitmix = 0x9E3779B97F4A7C15ULL;

// Draw uniformly in [0, 1) from the generator that NouvelIdentifiant reseeds.
[[nodiscard]] float Aleatoire();

[[nodiscard]] std::string NomFichierTheme(std::string_view titre);

[[nodiscard]] std::string NormaliserTexte(std::string_view texte);
// Same, into a buffer kept by the caller (no allocation once it is large enough).
void NormaliserTexte(std::string_view texte, std::string& resultat);

} // namespace orv
