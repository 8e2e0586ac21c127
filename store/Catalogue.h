// The read side of the store: the themes of a folder, the titles, keywords and authors of a theme,
// one record and its fields.
#pragma once

#include "store/Encodage.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace orv {

namespace fs = std::filesystem;

// One EntreeTheme per theme file of the folder, in the order the file system gives them.  The
// titles are Windows-1252: a UTF-8 theme's title has "?" for a character the code page cannot hold.
[[nodiscard]] std::vector<std::string> ListerThemes(const fs::path& dossier);

// One EntreeTitre per "[TITRE]" line, in file order, in the theme's encoding.  A missing file gives
// nothing.
[[nodiscard]] std::vector<std::string> ListerTitres(const fs::path& dossier, std::string_view fichier,
                                                    Encodage encodage = Encodage::Windows1252);

// The title list of a theme as a list of a million entries can hold it: for every "[TITRE]" line,
// in file order, the identifier that goes with it and where the entry's title lies in the file
// (its first byte and its length, already cut to the characters an entry shows).  The titles stay
// in the file, read back for the few entries a window shows: a million titles held as strings
// took more memory than the rest of the program.  The identifiers share one block of bytes.
class TitresCompacts {
public:
  [[nodiscard]] std::size_t size() const { return places_.size(); }
  [[nodiscard]] bool empty() const { return places_.empty(); }
  // As the file holds it (the whole rest of the "[ID]" line, blanks included).
  [[nodiscard]] std::string_view identifiant(std::size_t i) const {
    const std::size_t debut = i == 0 ? 0 : fins_[i - 1];
    return std::string_view(identifiants_).substr(debut, fins_[i] - debut);
  }
  [[nodiscard]] std::uint64_t position(std::size_t i) const { return places_[i] >> BitsLongueur; }
  [[nodiscard]] std::size_t longueur(std::size_t i) const { return places_[i] & ((1u << BitsLongueur) - 1); }
  // The EntreeTitre of entry i, its title read into `titre` (the caller reads it from the file).
  [[nodiscard]] std::string entree(std::size_t i, std::string_view titre, Encodage encodage) const;
  void ajouter(std::string_view identifiant, std::uint64_t position, std::size_t longueur);
  // Room for this many entries, taken before they are added.
  void reserver(std::size_t entrees);
  // The most entries a file of this size holds, as room to take before listing it: a record takes
  // at least 24 bytes (its "[ID]", "[TITRE]" and separator lines); a damaged file of bare title
  // lines may hold more, and a huge file gets a bounded room (both then grow as vectors do).
  [[nodiscard]] static std::size_t EntreesAuPlus(std::uintmax_t tailleFichier) {
    return static_cast<std::size_t>(std::min<std::uintmax_t>(tailleFichier / 24, std::uintmax_t{1} << 23));
  }

private:
  // A title's length in bytes fits in 24 bits (74 characters of at most 4 bytes), its place in 40.
  static constexpr unsigned BitsLongueur = 24;
  std::string identifiants_;
  std::vector<std::uint64_t> fins_;   // end of identifier i in identifiants_
  std::vector<std::uint64_t> places_; // position << BitsLongueur | length
};


// The distinct keywords of the theme in first-seen order, as a sorted list without
// duplicates (letter case ignored) would receive them; empty pieces are always added.  In the
// theme's encoding; letter case compared on the Windows-1252 form (FormeCp1252).
[[nodiscard]] std::vector<std::string> ListerMotsCles(const fs::path& dossier, std::string_view fichier,
                                                      Encodage encodage = Encodage::Windows1252);

// The distinct non-blank authors of the theme, first-seen order, letter case ignored.
[[nodiscard]] std::vector<std::string> ListerAuteurs(const fs::path& dossier, std::string_view fichier,
                                                     Encodage encodage = Encodage::Windows1252);

// Both lists above in one pass over the theme, for a window that shows both.
struct MotsClesEtAuteurs {
  std::vector<std::string> motsCles, auteurs;
};
[[nodiscard]] MotsClesEtAuteurs ListerMotsClesEtAuteurs(const fs::path& dossier, std::string_view fichier,
                                                        Encodage encodage = Encodage::Windows1252);

// The title listing, compact.  `voir`, when given, sees each entry's title (cut as the entry holds
// it) and identifier while they are read, in file order: a list computes what it sorts by there,
// without reading the file a second time.  `listes`, when given, receives what
// ListerMotsClesEtAuteurs gives, from the same call: the same pass for a small theme; for a large
// one, a reading of its own made by a second thread meanwhile.
[[nodiscard]] TitresCompacts ListerTitresCompacts(
    const fs::path& dossier, std::string_view fichier, Encodage encodage = Encodage::Windows1252,
    const std::function<void(std::string_view titre, std::string_view identifiant)>& voir = {},
    MotsClesEtAuteurs* listes = nullptr);

struct Document {
  std::string texte;      // TexteDocument: five lines joined by CR LF, or empty
  std::int64_t ligne = 0; // 1-based line of its "[ID]" line; when not found, the file's line count
  bool trouve = false;
};

// The first record whose whole "[ID]" line is "[ID]" + identifiant.  A record that the end of the
// file cuts short gives what was read up to the end.  Found without a step per line: the file is
// read in blocks of 1 MB whose line ends are counted and in which the record's "[ID]" line is
// searched as bytes.  Its cost follows the bytes before the record, not their number of lines: a
// theme of a million short records is read as fast as one of a few long ones.
[[nodiscard]] Document LireDocument(const fs::path& dossier, std::string_view fichier, std::string_view identifiant);

// The value of the field whose line begins with the tag (brackets optional), or "".
// Only a tag at the start of a line counts: a value holding another field's tag does not
// shadow that field.
[[nodiscard]] std::string ExtraireChamp(std::string_view tag, std::string_view texte);

// The text with the value of the tag's line replaced, or the field added as a last line;
// always ends with CR LF.
[[nodiscard]] std::string RemplacerChamp(std::string_view tag, std::string_view texte, std::string_view valeur);

// True when the path names a file that can be opened for reading.
[[nodiscard]] bool FichierExiste(const fs::path& chemin);

// What tells that a file changed: which file the name leads to, its size and its time of change.
// A missing file has the size -1.
struct Empreinte {
  std::uint64_t appareil = 0, noeud = 0;
  std::int64_t taille = -1, secondes = 0, nanosecondes = 0;
  bool operator==(const Empreinte&) const = default;
};
[[nodiscard]] Empreinte EmpreinteDe(const fs::path& chemin);
[[nodiscard]] Empreinte EmpreinteDe(const struct ::stat& st);

// True when the path names a regular file whose first line passes the header test ("ORV2 ", letter
// case ignored): a theme, whatever its name.
[[nodiscard]] bool EstUnTheme(const fs::path& chemin);

// Index of the first item equal to the text when letter case is ignored, or -1.  An empty text
// is never found.
[[nodiscard]] int ChercherExact(const std::vector<std::string>& liste, std::string_view texte);

// LireDocument's answer read line by line, as every reader of the file goes: the plain reading that
// the tests hold LireDocument to.
[[nodiscard]] Document LireDocumentParLignes(const fs::path& dossier, std::string_view fichier,
                                             std::string_view identifiant);

} // namespace orv
