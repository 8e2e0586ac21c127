// The file side of the editing window's commands, without any widget: building a record from the
// five document boxes, choosing identifiers and file names that are not taken, and the store calls
// that save, paste and create.  The window calls these and nothing else touches the theme files,
// so the benchmark and the tests can run exactly what the window runs.
//
// Documents come as fiches (Theme.h), their values in the theme's own encoding.
#pragma once

#include "store/Procedures.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::creation {

// A box's text as a field value (the store's EnValeur).
using orv::EnValeur;

// The TexteDocument of the five boxes (values in the order of the fields): their fiche's text.
std::string ComposerDocument(const std::array<std::string, NombreChamps>& valeurs);

// The document's keyword value with one more keyword at its end, unless it holds it already
// (whole keywords between "/", letter case significant).
std::string AjouterMotCleAuDocument(std::string_view valeur, std::string_view motCle);

// The identifiers that the "[ID]" lines of a theme carry, held as 64-bit hashes in a sorted vector:
// a theme of a million records takes 8 MB, where a set of strings took some 80 MB.  An identifier
// whose hash is one of theirs reads as held: the answer may err towards "held", never the other
// way, so that an identifier drawn as free is never one of the theme's.
class IdentifiantsPris {
public:
  [[nodiscard]] bool contient(std::string_view identifiant) const;
  [[nodiscard]] bool empty() const { return hachages_.empty(); }
  void ajouter(std::string_view identifiant) { hachages_.push_back(Hache(identifiant)); }
  // Sorts the hashes once every identifier is added.
  void terminer();

private:
  static std::uint64_t Hache(std::string_view identifiant);
  std::vector<std::uint64_t> hachages_;
};

// Every identifier that an "[ID]" line of the theme carries (one pass; a missing file gives none).
IdentifiantsPris IdentifiantsDuTheme(const fs::path& dossier, std::string_view fichier);

// The store's drawing of a free identifier, under the name the window has always used.
using orv::IdentifiantLibre;

// The title that a new theme's header carries: as typed, a line break becoming one blank (the
// header is one line).
std::string TitrePourEnTete(std::string_view titre);

// The new theme's file name, without folder.
using NouveauTheme = Resultat<std::string>;

// Creates the theme file of a new theme: base name NomFichierTheme(titre), replaced by a new
// identifier for as long as a file of that name exists (or appears meanwhile), the name is one
// the program keeps for its own files (the exports) or is too long for the file system; ".txt"
// added; never replaces a file.
NouveauTheme CreerNouveauTheme(const fs::path& dossier, std::string_view titre);

// Saves the displayed document: the stored record (found from `ligne` and checked against the
// fiche's identifier by the store) is left out and the new one appended, in one rewrite; with
// `ligne` 0 the record is appended.
Erreur EnregistrerDocument(const fs::path& dossier, std::string_view fichier, std::int64_t ligne, const Fiche& fiche);

// The identifier the pasted record carries.
using Collage = Resultat<std::string>;

// Appends the clipboard's record to the theme.  Its identifier is kept unless `pris` (the title
// list) or the theme file already holds it; then a new identifier that neither holds replaces it.
Collage CollerDocument(const fs::path& dossier, std::string_view fichier, Fiche fiche,
                       const std::function<bool(std::string_view)>& pris);

} // namespace orv::creation
