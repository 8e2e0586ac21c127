// What the windows exchange with the store: a theme as the catalogue lists it (its title with its
// encoding), a theme read when a window takes it (its titles and the encoding decided by that same
// read), and a document as five values by field (Fiche) rather than tagged record text.
//
// The record's shape lives in Format.h (the table of the fields); the windows never build or parse a
// record's tagged text, nor guess a theme's encoding: the store decides it once, here, when the
// theme is read, and the window carries it from then on.
#pragma once

#include "store/Catalogue.h"
#include "store/Encodage.h"
#include "store/Format.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

namespace fs = std::filesystem;

// A theme file of the folder: its title (the header after "ORV2 ", blanks removed at both ends, in
// the theme's own encoding, not cut), that encoding, and the file name.
struct ThemeCatalogue {
  std::string titre;
  Encodage encodage = Encodage::Windows1252;
  std::string fichier;
};
// The theme files of the folder, in the order the file system gives them (ListerThemes's themes).
// Only a title outside ASCII can read differently in the two encodings: only for such a title is
// the whole file read to decide the encoding.
[[nodiscard]] std::vector<ThemeCatalogue> CatalogueDesThemes(const fs::path& dossier);

// A theme read when a window takes it, or takes it again after another program changed it: its
// title entries (those ListerTitres gives) and its encoding, decided by this one read of the file
// (EncodageDesOctets's rule).  A missing file is an empty Windows-1252 theme.
struct ThemeLu {
  Encodage encodage = Encodage::Windows1252;
  std::vector<std::string> titres;
};
[[nodiscard]] ThemeLu LireTheme(const fs::path& dossier, std::string_view fichier);

// A document's five values in the order of the fields, as stored: in the theme's encoding, a line
// break written "|".
struct Fiche {
  std::array<std::string, NombreChamps> valeurs;
  std::string& operator[](Champ c) { return valeurs[Indice(c)]; }
  const std::string& operator[](Champ c) const { return valeurs[Indice(c)]; }
  bool operator==(const Fiche&) const = default;
};

// A box's text as a stored value: every line break (CR LF, and a lone CR or LF as well, which the
// theme file would otherwise take for the end of the line) becomes "|".
[[nodiscard]] std::string EnValeur(std::string_view texte);

// The fields of a TexteDocument, each as ExtraireChamp finds it ("" for a missing one).
[[nodiscard]] Fiche FicheDuTexte(std::string_view texteDocument);
// The TexteDocument of a fiche: each tag followed by its value, joined by CR LF, blanks removed at
// both ends of the whole (which drops trailing blanks of the keywords).
[[nodiscard]] std::string TexteDeLaFiche(const Fiche& fiche);

// The first record whose "[ID]" line is "[ID]" + identifiant, by fields (LireDocument).
struct FicheLue {
  Fiche fiche;
  std::int64_t ligne = 0; // 1-based line of its "[ID]" line; when not found, the file's line count
  bool trouve = false;
};
[[nodiscard]] FicheLue LireFiche(const fs::path& dossier, std::string_view fichier, std::string_view identifiant);

} // namespace orv
