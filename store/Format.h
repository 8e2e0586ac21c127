// The layout of a theme file: its tags, separator, header, line end, the width of the list
// entries, and the names the program keeps for files of its own.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace orv {

namespace fs = std::filesystem;

inline constexpr std::string_view TagId = "[ID]";
inline constexpr std::string_view TagTitre = "[TITRE]";
inline constexpr std::string_view TagTexte = "[TEXTE]";
inline constexpr std::string_view TagAuteur = "[AUTEUR]";
inline constexpr std::string_view TagMotsCles = "[MOTS_CLES]";
inline constexpr std::string_view Separateur = "-----";
inline constexpr std::string_view FinLigne = "\r\n";
inline constexpr std::string_view EnTeteTheme = "ORV2 ";
// True for a line that begins with the header, letter case ignored, after a UTF-8 byte-order mark
// if it has one: the first line of a theme.
[[nodiscard]] bool EnTetePasse(std::string_view ligne);

// The five field tags in the order of the record (and of the boxes Saisie(0) to Saisie(4)).
inline constexpr std::string_view TagsChamps[5] = {TagId, TagTitre, TagTexte, TagAuteur, TagMotsCles};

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
