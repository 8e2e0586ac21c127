// The layout of a theme file: its tags, separator, header, line end, the width of the list
// entries, and the names the program keeps for files of its own.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace orv {

namespace fs = std::filesystem;

// The record's shape, in one table: its five fields in file order, which is also the order of the
// document boxes Saisie(0) to Saisie(4) of both windows.  Each field line is its tag followed by its
// value; only the text holds several lines, its line breaks stored as "|".  A record is the five
// field lines and one separator line.
enum class Champ : unsigned char { Id, Titre, Texte, Auteur, MotsCles };
struct DescriptionChamp {
  Champ champ;
  std::string_view tag;
  bool multiLigne;
};
inline constexpr std::size_t NombreChamps = 5;
inline constexpr std::array<DescriptionChamp, NombreChamps> Champs = {{
    {Champ::Id, "[ID]", false},
    {Champ::Titre, "[TITRE]", false},
    {Champ::Texte, "[TEXTE]", true},
    {Champ::Auteur, "[AUTEUR]", false},
    {Champ::MotsCles, "[MOTS_CLES]", false},
}};
inline constexpr std::size_t LignesParEnregistrement = NombreChamps + 1;
// The field's place in the record (0 for "[ID]") and in the boxes; its tag.
[[nodiscard]] constexpr std::size_t Indice(Champ c) { return static_cast<std::size_t>(c); }
[[nodiscard]] constexpr std::string_view TagDe(Champ c) { return Champs[Indice(c)].tag; }
inline constexpr std::string_view TagId = TagDe(Champ::Id);
inline constexpr std::string_view TagTitre = TagDe(Champ::Titre);
inline constexpr std::string_view TagTexte = TagDe(Champ::Texte);
inline constexpr std::string_view TagAuteur = TagDe(Champ::Auteur);
inline constexpr std::string_view TagMotsCles = TagDe(Champ::MotsCles);
static_assert([] {
  for (std::size_t i = 0; i < NombreChamps; ++i)
    if (Indice(Champs[i].champ) != i) return false;
  return true;
}());
inline constexpr std::string_view Separateur = "-----";
inline constexpr std::string_view FinLigne = "\r\n";
inline constexpr std::string_view EnTeteTheme = "ORV2 ";
// True for a line that begins with the header, letter case ignored, after a UTF-8 byte-order mark
// if it has one: the first line of a theme.
[[nodiscard]] bool EnTetePasse(std::string_view ligne);

inline constexpr std::string_view NomFichierScratch = "Temp.dat";

// The export files that the consultation window writes in the folder; no theme is ever created
// under these names (in any letter case).
inline constexpr std::string_view FichierDocumentUnique = "Sortie_document_unique.txt";
inline constexpr std::string_view FichierDocumentsMultiples = "Sortie_documents_multiples.txt";
// True for a name that the program keeps for a file of its own (Temp.dat, the exports), letter
// case ignored.
[[nodiscard]] bool NomReserve(std::string_view fichier);

// Width of the title part of the list entries.
inline constexpr std::size_t ColonneTitre = 75;
inline constexpr std::size_t LongueurTitreListe = 74;

} // namespace orv
