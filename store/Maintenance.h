// Sorting a theme by its title list, and generating large test themes.
#pragma once

#include "store/Catalogue.h"
#include "store/Encodage.h"
#include "store/Erreurs.h"
#include "store/Fichiers.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

namespace fs = std::filesystem;

// Progress of a long operation: done out of total; answering false asks to stop (honoured where
// stopping leaves a whole theme).
using Progression = std::function<bool(std::uint64_t fait, std::uint64_t total)>;

// Writes Temp.dat with the header "ORV2 " followed by the theme's title as its first line holds it
// (trimmed), then the whole records in the order of the title list's entries (each entry takes the
// record it was made from: same title and identifier, the next one in file order when several are
// alike), then every other piece in file order and unchanged: records that no entry took,
// incomplete records, stray lines.  Then installs it in the theme's place.  One pass to find the
// records, one copy of each: time linear in the file, memory linear in the number of records only.
// The entries are in the theme's encoding, as ListerTitres gives them; a UTF-8 theme's byte-order
// mark stays in front of its header.
[[nodiscard]] Erreur TrierTheme(const fs::path& dossier, std::string_view fichier, const std::vector<std::string>& entrees,
                  const Progression& progression = {}, Encodage encodage = Encodage::Windows1252);

// The list entries as a list that holds them its own way gives them: entry i, valid until the next
// call.  Each is asked for twice or so: the sort keeps no copy of them.
using SourceEntrees = std::function<std::string_view(std::size_t i)>;
// The same sort, with `nombre` entries from such a list.  Memory: some 40 bytes per record and a
// window of 16 MB for the copy, whatever the size of the records.
[[nodiscard]] Erreur TrierTheme(const fs::path& dossier, std::string_view fichier, std::size_t nombre,
                  const SourceEntrees& entree, const Progression& progression = {},
                  Encodage encodage = Encodage::Windows1252);

// The same sort, the entries asked for in one order and listed in another: `nombre` entries, asked
// for in index order (each once, and again only where two that hash alike must be told apart),
// and the list's rows, row r showing entry rangees[r] (an entry in one row at most; an entry no
// row shows takes no record, as if it were not in the list; ValeurInvalide otherwise).  A list of a theme's
// titles held in file order (TitresCompacts, through EntreesDeTitres) so gives them in one pass
// over the file.  Equal entries take their records in index order (a sorted list that keeps equal
// items in the order they came gives the same result as the form above).  Memory: where the entries
// follow the file's order, as a title list does until the theme changes, some 20 bytes per record
// and a window of 2 MB for the copy, whatever the size of the records.
[[nodiscard]] Erreur TrierTheme(const fs::path& dossier, std::string_view fichier, std::size_t nombre,
                  const SourceEntrees& entree, const std::vector<std::uint32_t>& rangees,
                  const Progression& progression = {}, Encodage encodage = Encodage::Windows1252);

// The entries of a compact title list, for the sort: entry i is titres.entree(i) with its title read
// from `fichier`, the theme as it was listed (kept open since), through a mapping read forward while
// the entries are asked for in index order, and by a read of its own otherwise.  A title that can no
// longer be read gives an entry without its title (the sort then leaves its record where it is).
// Keeps references to both: they outlive it.
class EntreesDeTitres {
public:
  EntreesDeTitres(const TitresCompacts& titres, LecteurPlages& fichier, Encodage encodage);
  ~EntreesDeTitres();
  EntreesDeTitres(const EntreesDeTitres&) = delete;
  EntreesDeTitres& operator=(const EntreesDeTitres&) = delete;
  [[nodiscard]] std::string_view operator()(std::size_t i);

private:
  struct Projection;
  const TitresCompacts& titres_;
  LecteurPlages& fichier_;
  Encodage encodage_;
  std::unique_ptr<Projection> projection_;
  std::uint64_t dernier_ = 0; // where the last title read through the mapping begins
  std::string titre_, entree_;
};

// A random word of 0 to 20 letters a..z.
[[nodiscard]] std::string MotAleatoire();

// Reads an answer by the leading-number rule (blanks anywhere ignored, sign, digits, decimal
// point, exponent, &H and &O prefixes), rounded to the nearest integer with halves to even.
// Nothing readable gives 0; a value outside a signed 32-bit integer gives nothing.
[[nodiscard]] std::optional<std::int32_t> LireNombre(std::string_view reponse);

struct ThemeDeCharge {
  std::string fichier;              // name of the theme created
  std::int64_t enregistrements = 0; // records written (fewer when stopped)
};
using ResultatStress = Resultat<ThemeDeCharge>;

// The most records a generated theme can hold: identifiers are distinct within the file and a
// day offers 65536 of them.
inline constexpr std::int64_t MaximumStress = 65536;

// Creates a new theme named by a new identifier (never an existing file) holding N generated
// records whose text lines are at least L characters long.  `horodatage` is "dd/mm/yyyy hh:mm".
// Stopping through the progression keeps the records already written: the theme stays whole.
[[nodiscard]] ResultatStress GenererStressTest(const fs::path& dossier, std::int64_t n, std::int64_t l,
                                 std::string_view horodatage, const Progression& progression = {});

} // namespace orv
