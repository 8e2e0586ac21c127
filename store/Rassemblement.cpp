// The pieces of a theme in an order of their own, and the texts (list entries, identifiers) that
// pick them: the sort and the export of a selection, whose cost must follow the theme's bytes and
// not its number of records.  A million records get no string of their own, no read of their own
// and no comparison of strings in a sort: a few integers each, one pass to find them, and their
// bytes copied window by window.
#include "store/Interne.h"
#include "store/Projection.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>

namespace orv::interne {

// ---------------------------------------------------------------------------------------------
// Texts found again by their bytes
// ---------------------------------------------------------------------------------------------

// A case holds a text's first index and the high half of its hash, whose low half chose the case:
// a look-up reads one case, and the text itself only when the hashes agree and the index is exact.
namespace {
std::atomic<bool> confondre{false};
constexpr std::uint64_t CaseVide = ~std::uint64_t{0};
std::uint64_t Hachage(std::string_view s) { return confondre.load(std::memory_order_relaxed) ? 0 : std::hash<std::string_view>{}(s); }
std::uint64_t Case(std::uint64_t h, std::size_t i) { return (h >> 32) << 32 | static_cast<std::uint32_t>(i); }
bool MemeHaut(std::uint64_t c, std::uint64_t h) { return c >> 32 == h >> 32; }
} // namespace

IndexDeTextes::IndexDeTextes(std::size_t n, Texte texte, bool exact) : texte_(std::move(texte)), exact_(exact) {
  std::size_t cases = 16;
  while (cases < 2 * n) cases *= 2;
  masque_ = cases - 1;
  cases_.assign(cases, CaseVide);
  suivants_.assign(n, Aucun);
  // The last index of each text's chain, kept at the chain's first index while the index is made.
  std::vector<std::uint32_t> derniers(n, Aucun);
  std::string copie;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view t = texte_(i);
    const std::uint64_t h = Hachage(t);
    bool copiee = false;
    for (std::size_t c = h & masque_;; c = (c + 1) & masque_) {
      if (cases_[c] == CaseVide) {
        cases_[c] = Case(h, i);
        derniers[i] = static_cast<std::uint32_t>(i);
        break;
      }
      if (!MemeHaut(cases_[c], h)) continue;
      const auto premier = static_cast<std::uint32_t>(cases_[c]);
      if (exact_) {
        // The view of text i lasts until the next call: kept aside before text `premier` is asked.
        if (!copiee) {
          copie.assign(t);
          copiee = true;
        }
        if (!egal(premier, copie)) continue;
      }
      suivants_[derniers[premier]] = static_cast<std::uint32_t>(i);
      derniers[premier] = static_cast<std::uint32_t>(i);
      break;
    }
  }
}

bool IndexDeTextes::egal(std::uint32_t i, std::string_view cle) const { return texte_(i) == cle; }

std::uint32_t IndexDeTextes::chercher(std::string_view cle) const { return chercher(cle, Hachage(cle)); }

std::uint64_t IndexDeTextes::annoncer(std::string_view cle) const {
  const std::uint64_t h = Hachage(cle);
  if (!cases_.empty()) __builtin_prefetch(&cases_[h & masque_]);
  return h;
}

std::uint32_t IndexDeTextes::chercher(std::string_view cle, std::uint64_t h) const {
  if (cases_.empty()) return Aucun;
  for (std::size_t c = h & masque_;; c = (c + 1) & masque_) {
    if (cases_[c] == CaseVide) return Aucun;
    const auto premier = static_cast<std::uint32_t>(cases_[c]);
    if (MemeHaut(cases_[c], h) && (!exact_ || egal(premier, cle))) return premier;
  }
}

void IndexDeTextes::vider() {
  std::vector<std::uint64_t>().swap(cases_);
  std::vector<std::uint32_t>().swap(suivants_);
}

// ---------------------------------------------------------------------------------------------
// Pieces gathered in an order of their own
// ---------------------------------------------------------------------------------------------

namespace {

// n bytes of the file from `debut` into `octets`, by as few reads as the system allows.
bool LireDans(int fd, std::uint64_t debut, std::size_t n, char* octets) {
  std::size_t lu = 0;
  while (lu < n) {
    const ssize_t r = ::pread(fd, octets + lu, n - lu, static_cast<off_t>(debut + lu));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false; // shortened meanwhile, or unreadable
    lu += static_cast<std::size_t>(r);
  }
  return true;
}

bool LirePlage(int fd, std::uint64_t debut, std::uint64_t fin, std::string& octets) {
  octets.resize(fin - debut);
  return LireDans(fd, debut, octets.size(), octets.data());
}

// A piece this large is read by a read of its own: its cost is in its bytes, and the pages of a
// mapping touched here and there would each cost a fault.
constexpr std::size_t SeuilLecture = 4096;

} // namespace

namespace {

template <class Places>
bool Rassembler(int fd, const Places& bornes, const std::vector<std::uint32_t>& ordre, const RendrePiece& rendre,
                std::size_t budget) {
  const std::size_t n = ordre.size();
  if (n == 0) return true;
  const std::size_t nbPieces = bornes.size() - 1;
  const auto taillePiece = [&](std::uint32_t p) { return static_cast<std::size_t>(bornes[p + 1] - bornes[p]); };
  // Pieces of a page or more on average (long texts): one read per piece, in the output's order,
  // into a buffer that stays in the processor's cache while the writer copies it; gathered in
  // windows of the output, they would cross memory twice for no fault saved.
  const bool grandes = bornes.back() - bornes.front() >= static_cast<std::uint64_t>(SeuilLecture) * nbPieces;
  Projection projection(fd, grandes ? 0 : static_cast<std::size_t>(bornes.back()));
  if (grandes || !projection.valide()) {
    // Long pieces, or no mapping (no room among the guarded ones): one read per piece.
    std::string octets;
    for (std::size_t r = 0; r < n; ++r) {
      if (!LirePlage(fd, bornes[ordre[r]], bornes[ordre[r] + 1], octets)) return false;
      rendre(r, octets);
    }
    return true;
  }
  const char* const base = projection.debut();

  // Each window's pieces in file order: the window's ranks sorted by their piece, a digit of 11
  // bits at a time (a few passes over the window's ranks, not one over the whole theme per window).
  unsigned bits = 1;
  while (bits < 32 && (std::size_t{1} << bits) < nbPieces) ++bits;
  constexpr unsigned Chiffre = 11;
  std::vector<std::uint64_t> cles, autres;
  std::vector<std::uint32_t> comptes(std::size_t{1} << Chiffre);
  std::string fenetre;
  std::vector<std::size_t> decalages;
  for (std::size_t a = 0; a < n;) {
    // The window [a, b): as many pieces of the output as the budget holds, at least one.
    std::size_t total = taillePiece(ordre[a]), b = a + 1;
    while (b < n && total + taillePiece(ordre[b]) <= budget) total += taillePiece(ordre[b++]);
    if (b == a + 1 && total > budget) {
      // One piece larger than the budget: handed straight from the mapping, then forgotten.
      rendre(a, std::string_view(base + bornes[ordre[a]], total));
      projection.oublierTout();
      if (projection.coupee()) return false;
      a = b;
      continue;
    }
    decalages.resize(b - a + 1);
    decalages[0] = 0;
    for (std::size_t r = a; r < b; ++r) decalages[r - a + 1] = decalages[r - a] + taillePiece(ordre[r]);
    fenetre.resize(total);
    // Key: the piece, then the rank in the window; sorted by the piece alone (stable).
    cles.resize(b - a);
    autres.resize(b - a);
    for (std::size_t r = a; r < b; ++r) cles[r - a] = std::uint64_t{ordre[r]} << 32 | (r - a);
    for (unsigned decalage = 32; decalage < 32 + bits; decalage += Chiffre) {
      std::fill(comptes.begin(), comptes.end(), 0);
      const std::uint64_t masque = (std::uint64_t{1} << Chiffre) - 1;
      for (const std::uint64_t c : cles) ++comptes[(c >> decalage) & masque];
      std::uint32_t somme = 0;
      for (std::uint32_t& c : comptes) somme += std::exchange(c, somme);
      for (const std::uint64_t c : cles) autres[comptes[(c >> decalage) & masque]++] = c;
      cles.swap(autres);
    }
    // The window's pieces in file order: the mapping is read forward and forgotten behind.  Each
    // piece lies pages away from the one before: the ones a few places ahead are asked for early.
    constexpr std::size_t Avance = 8;
    const auto annoncer = [&](std::size_t k) {
      const auto p = static_cast<std::uint32_t>(cles[k] >> 32);
      const std::size_t taille = std::min<std::size_t>(taillePiece(p), 256);
      for (std::size_t o = 0; o < taille; o += 64) __builtin_prefetch(base + bornes[p] + o);
    };
    for (std::size_t k = 0; k < std::min(Avance, cles.size()); ++k) annoncer(k);
    for (std::size_t k = 0; k < cles.size(); ++k) {
      if (k + Avance < cles.size()) annoncer(k + Avance);
      const std::uint64_t c = cles[k];
      const auto p = static_cast<std::uint32_t>(c >> 32);
      const std::size_t r = static_cast<std::uint32_t>(c);
      const std::size_t taille = taillePiece(p);
      if (taille >= SeuilLecture) {
        if (!LireDans(fd, bornes[p], taille, fenetre.data() + decalages[r])) return false;
        continue;
      }
      std::memcpy(fenetre.data() + decalages[r], base + bornes[p], taille);
      projection.oublierAvant(static_cast<std::size_t>(bornes[p]));
    }
    projection.oublierTout();
    if (projection.coupee()) return false;
    for (std::size_t r = a; r < b; ++r)
      rendre(r, std::string_view(fenetre.data() + decalages[r - a], decalages[r - a + 1] - decalages[r - a]));
    a = b;
  }
  return true;
}

} // namespace

bool RassemblerPieces(int fd, const std::vector<std::uint64_t>& bornes, const std::vector<std::uint32_t>& ordre,
                      const RendrePiece& rendre, std::size_t budget) {
  return Rassembler(fd, bornes, ordre, rendre, budget);
}

bool RassemblerPieces(int fd, const Bornes& bornes, const std::vector<std::uint32_t>& ordre, const RendrePiece& rendre,
                      std::size_t budget) {
  return Rassembler(fd, bornes, ordre, rendre, budget);
}

} // namespace orv::interne

namespace orv::essai {
void ConfondreLesTextes(bool oui) { interne::confondre = oui; }
} // namespace orv::essai
