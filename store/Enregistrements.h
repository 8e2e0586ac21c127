// The one reading of a theme file's records that every reader and rewriter of the store shares.
//
// A theme file is cut into pieces, in file order, and every line belongs to exactly one piece:
//
// - the header: line 1, with line 2 when it is the separator "-----";
// - a record: from an "[ID]" line up to and including the next separator line, or up to the next
//   "[ID]" line or the end of the file when the separator never comes;
// - a stray piece: lines that no record holds (lines after a separator that do not begin with
//   "[ID]", such as a record whose "[ID]" line is missing or damaged), up to and including the next
//   separator, or up to the next "[ID]" line or the end of the file.
//
// So the lookup, the removal, the replacement, the sort and the export agree on what a record is,
// and a caller that copies pieces cannot drop a line by accident: every byte is in some piece.
//
// Lines end with CR LF, a lone LF or a lone CR (files from old Macintosh systems); the line end is
// not part of the line.
#pragma once

#include "store/Erreurs.h"
#include "store/Fichiers.h"
#include "store/Format.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

namespace fs = std::filesystem;

// Where the first line end (CR or LF) of [debut, fin) lies, or fin when there is none.
const char* ChercherFinDeLigne(const char* debut, const char* fin);

// Where the next line begins after the line end at q (a CR LF pair counts as one line end).
inline const char* ApresFinDeLigne(const char* q, const char* fin) {
  return q + ((*q == '\r' && q + 1 < fin && q[1] == '\n') ? 2 : 1);
}

// Calls f(ligne) for every line of a block of bytes, each without its line end (CR LF, LF or CR);
// a last line without a line end counts, an empty block has no line.
template <class F> void PourChaqueLigne(std::string_view octets, F&& f) {
  const char* p = octets.data();
  const char* const fin = p + octets.size();
  while (p < fin) {
    const char* q = ChercherFinDeLigne(p, fin);
    f(std::string_view(p, static_cast<std::size_t>(q - p)));
    if (q == fin) break;
    p = ApresFinDeLigne(q, fin);
  }
}

struct Piece {
  enum class Genre : unsigned char { EnTete, Enregistrement, Epave };
  Genre genre = Genre::Epave;
  std::string identifiant;          // a record's: its "[ID]" line after the tag
  std::uint64_t debut = 0, fin = 0; // its bytes [debut, fin), line ends included
  std::int64_t premiereLigne = 0;   // 1-based number of its first line
  std::int64_t lignes = 0;          // how many lines it has (read so far, while it is not over)
  bool separateur = false;          // it ends with a separator line
  bool crlf = true;                 // every one of its lines ends with CR LF
  // A record of exactly the five field lines in their order ("[ID]", "[TITRE]", "[TEXTE]",
  // "[AUTEUR]", "[MOTS_CLES]") and its separator.
  bool entier = false;
  bool enregistrement() const { return genre == Genre::Enregistrement; }
};

// Reads a theme line by line (as LecteurLignes does) and tells which piece each line belongs to.
class LecteurEnregistrements {
public:
  explicit LecteurEnregistrements(const fs::path& chemin, Acces acces = Acces::Tampon);
  LecteurEnregistrements(const LecteurEnregistrements&) = delete;
  LecteurEnregistrements& operator=(const LecteurEnregistrements&) = delete;

  bool ouvert() const { return lignes_.ouvert(); }
  bool erreur() const { return lignes_.erreur(); }
  // The next line without its line end; valid until the next call.  False at the end of the file,
  // where the last piece is over.
  [[nodiscard]] bool lire(std::string_view& ligne);
  // The piece of the line last read.  Its `fin`, `lignes`, `separateur` and `entier` are final once
  // the piece is over: after its separator line, or when the next piece begins, or at the end.
  const Piece& piece() const { return piece_; }
  // True when the line last read is the first line of its piece.
  bool debutDePiece() const { return debut_; }
  // When debutDePiece(): the piece just over (none before the first line).
  const Piece& precedente() const { return precedente_; }
  // 1-based number of the line last read; the number of lines read at the end.
  std::int64_t numero() const { return lignes_.numero(); }

private:
  void terminer(std::uint64_t fin);
  LecteurLignes lignes_;
  Piece piece_, precedente_;
  bool debut_ = false, termine_ = true;
};

// Every piece of a theme file, in file order, in one pass.  `erreur` is LectureImpossible when the
// file cannot be opened or read (no piece is given then).
using Decoupage = Resultat<std::vector<Piece>>;
Decoupage DecouperTheme(const fs::path& chemin);

// The first record of each of `nombre` identifiers (identifiant(i), valid until the next call), as
// LireDocument finds it, handed to `rendre` as its bytes in the order of the identifiers; an
// identifier that no record bears is left out.  One pass over the theme finds the records, whose
// bytes are then gathered window by window: some 30 bytes per identifier and per piece of the
// theme, and 16 MB, whatever the size of the records.  LectureImpossible when the theme cannot be
// read or was cut short meanwhile (`rendre` may have been called).
using RendreDocument = std::function<void(std::string_view octets)>;
[[nodiscard]] Erreur DocumentsDansLOrdre(const fs::path& chemin, std::size_t nombre,
                                         const std::function<std::string_view(std::size_t)>& identifiant,
                                         const RendreDocument& rendre);

// The value of the record's first line that begins with the tag (letter case significant), up to its
// separator line; empty when there is none.  A TexteDocument is a record's bytes as well.
[[nodiscard]] std::string_view ChampDeLEnregistrement(std::string_view octets, std::string_view tag);

// The same for several tags in one pass over the record's lines.
template <std::size_t N>
[[nodiscard]] std::array<std::string_view, N> ChampsDeLEnregistrement(std::string_view octets,
                                                        const std::array<std::string_view, N>& tags) {
  std::array<std::string_view, N> valeurs{};
  std::array<bool, N> trouves{};
  std::size_t restants = N;
  const char* p = octets.data();
  const char* const fin = p + octets.size();
  while (p < fin && restants > 0) {
    const char* q = ChercherFinDeLigne(p, fin);
    const std::string_view ligne(p, static_cast<std::size_t>(q - p));
    if (ligne == Separateur) break;
    for (std::size_t k = 0; k < N; ++k)
      if (!trouves[k] && ligne.starts_with(tags[k])) {
        valeurs[k] = ligne.substr(tags[k].size());
        trouves[k] = true;
        --restants;
      }
    if (q == fin) break;
    p = ApresFinDeLigne(q, fin);
  }
  return valeurs;
}

} // namespace orv
