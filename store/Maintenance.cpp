// Sorting a theme by its title list, and generating large test themes.
#include "Interne.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace orv {

using namespace interne;

// ---------------------------------------------------------------------------------------------
// Sort
// ---------------------------------------------------------------------------------------------

namespace {

// A record's bytes in the file: from its "[ID]" line to its separator (excluded), or to the next
// "[ID]" line or the end of the file when the separator never comes.
struct Etendue {
  std::uint64_t debut = 0, fin = 0;
  bool ecrit = false;
};

// Writes the record's lines with CR LF line ends; an empty last line is dropped, once.
void EcrireEnregistrement(EcrivainAtomique& scratch, std::string_view octets, std::vector<std::string_view>& l) {
  // Most records are already six clean CR LF lines: they go out as they are.
  if (octets.size() >= 2 && octets.substr(octets.size() - 2) == FinLigne &&
      !(octets.size() >= 4 && octets.substr(octets.size() - 4, 2) == FinLigne)) {
    bool propre = true;
    for (auto p = octets.find('\n'); p != std::string_view::npos; p = octets.find('\n', p + 1))
      if (p == 0 || octets[p - 1] != '\r') {
        propre = false;
        break;
      }
    if (propre && octets != FinLigne) {
      scratch.ecrire(octets);
      scratch.ligne(Separateur);
      return;
    }
  }
  l.clear();
  while (!octets.empty()) {
    const auto p = octets.find('\n');
    std::string_view ligne = octets.substr(0, p);
    if (p != std::string_view::npos && !ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    l.push_back(ligne);
    if (p == std::string_view::npos) break;
    octets.remove_prefix(p + 1);
  }
  if (l.size() >= 2 && l.back().empty()) l.pop_back();
  for (auto ligne : l) scratch.ligne(ligne);
  scratch.ligne(Separateur);
}

} // namespace

Erreur TrierTheme(const fs::path& dossier, std::string_view fichier, std::string_view titre,
                  const std::vector<std::string>& identifiants, const Progression& progression) {
  Attente attente;
  if (!NomFichierSur(fichier)) return Erreur::NomInvalide;
  const fs::path chemin = dossier / fichier;

  // 1. Where each record lies, and its identifier.
  std::vector<Etendue> etendues;
  std::vector<std::string> ids; // short identifiers stay inside the strings: no allocation
  {
    LecteurLignes lecteur(chemin);
    if (!lecteur.ouvert()) return Erreur::LectureImpossible;
    bool dedans = false;
    std::string_view l;
    while (lecteur.lire(l)) {
      const bool id = CommencePar(l, TagId);
      if (dedans && (id || l == Separateur)) {
        etendues.back().fin = lecteur.position();
        dedans = false;
      }
      if (id) {
        ids.emplace_back(l.substr(TagId.size()));
        etendues.push_back({lecteur.position(), 0, false});
        dedans = true;
      }
    }
    if (lecteur.erreur()) return Erreur::LectureImpossible;
    if (dedans) {
      struct stat st {};
      if (::stat(chemin.c_str(), &st) != 0) return Erreur::LectureImpossible;
      etendues.back().fin = static_cast<std::uint64_t>(st.st_size);
    }
  }

  // 2. The order: the list's, each entry taking the next record of its identifier in file order;
  //    then the records that no entry took.  The records sorted by identifier (ties in file
  //    order) let each entry find its run by a binary search.
  std::vector<std::uint32_t> ordre;
  ordre.reserve(etendues.size());
  {
    std::vector<std::uint32_t> parId(etendues.size());
    for (std::uint32_t i = 0; i < parId.size(); ++i) parId[i] = i;
    std::stable_sort(parId.begin(), parId.end(), [&](std::uint32_t a, std::uint32_t b) { return ids[a] < ids[b]; });
    std::vector<std::uint32_t> curseur(parId.size()); // at a run's first place: its next record
    for (std::uint32_t i = 0; i < curseur.size(); ++i) curseur[i] = i;
    for (const auto& id : identifiants) {
      const auto it = std::lower_bound(parId.begin(), parId.end(), id,
                                       [&](std::uint32_t a, const std::string& v) { return ids[a] < v; });
      if (it == parId.end() || ids[*it] != id) continue;
      std::uint32_t& k = curseur[static_cast<std::size_t>(it - parId.begin())];
      if (k >= parId.size() || ids[parId[k]] != id) continue; // every record of it already taken
      etendues[parId[k]].ecrit = true;
      ordre.push_back(parId[k]);
      ++k;
    }
    for (std::uint32_t i = 0; i < etendues.size(); ++i)
      if (!etendues[i].ecrit) ordre.push_back(i);
  }

  // 3. Temp.dat, one copy of each record.
  {
    LecteurPlages lecteur(chemin);
    if (!lecteur.ouvert()) return Erreur::LectureImpossible;
    EcrivainAtomique scratch(dossier, fichier);
    scratch.ecrire(EnTeteTheme);
    scratch.ligne(SansBlancs(titre));
    scratch.ligne(Separateur);
    std::string tampon;
    std::vector<std::string_view> lignes;
    std::uint64_t fait = 0;
    for (const auto index : ordre) {
      if (!lecteur.lire(etendues[index].debut, etendues[index].fin, tampon)) return Erreur::LectureImpossible;
      EcrireEnregistrement(scratch, tampon, lignes);
      if (progression && (++fait % 256 == 0 || fait == ordre.size())) progression(fait, ordre.size());
    }
    return InstallerContenu(dossier, fichier, scratch);
  }
}

// ---------------------------------------------------------------------------------------------
// Stress test
// ---------------------------------------------------------------------------------------------

namespace {

// A word: its length r x 20 and each letter 97 + r x 25, rounded to the nearest, so that 0 and 20,
// "a" and "z" come half as often as the others.  Each r is a uniform value of 16 bits, four of
// them to a 64-bit draw: the stress test draws some hundred million of them.
// Uniform values of 16 bits drawn a few thousand at a time, each also turned into its letter in one
// loop the compiler vectorises: a word takes one value for its length and one per letter.
class ReserveAleatoire {
public:
  // Writes the word at p (room for 20 letters) and answers its length.
  std::size_t mot(char* p) {
    if (pos_ + 21 > Taille) remplir();
    const auto n = static_cast<std::size_t>((std::uint32_t{valeurs_[pos_]} * 40 + 0x10000) >> 17);
    std::memcpy(p, lettres_ + pos_ + 1, 20);
    pos_ += n + 1;
    return n;
  }

private:
  static constexpr std::size_t Taille = 4096;
  void remplir() {
    for (std::size_t i = 0; i < Taille; i += 4) {
      const std::uint64_t z = TirageBrut();
      valeurs_[i] = static_cast<std::uint16_t>(z);
      valeurs_[i + 1] = static_cast<std::uint16_t>(z >> 16);
      valeurs_[i + 2] = static_cast<std::uint16_t>(z >> 32);
      valeurs_[i + 3] = static_cast<std::uint16_t>(z >> 48);
    }
    // 97 + round(k x 25 / 65536) is 97 + ((k x 50 >> 16) + 1 >> 1): eight at a time where SSE2 is.
#if defined(__SSE2__)
    static_assert(Taille % 16 == 0);
    const __m128i cinquante = _mm_set1_epi16(50), un = _mm_set1_epi16(1), a = _mm_set1_epi16(97);
    for (std::size_t i = 0; i < Taille; i += 16) {
      const __m128i k0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(valeurs_ + i));
      const __m128i k1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(valeurs_ + i + 8));
      const __m128i l0 = _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(k0, cinquante), un), 1), a);
      const __m128i l1 = _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(k1, cinquante), un), 1), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lettres_ + i), _mm_packus_epi16(l0, l1));
    }
#else
    for (std::size_t i = 0; i < Taille; ++i)
      lettres_[i] = static_cast<char>(97 + ((std::uint32_t{valeurs_[i]} * 50 + 0x10000) >> 17));
#endif
    pos_ = 0;
  }
  std::uint16_t valeurs_[Taille];
  char lettres_[Taille + 24]{};
  std::size_t pos_ = Taille;
};

} // namespace

std::string MotAleatoire() {
  static ReserveAleatoire reserve;
  char mot[20];
  return std::string(mot, reserve.mot(mot));
}

std::optional<std::int32_t> LireNombre(std::string_view reponse) {
  std::string s;
  for (char c : reponse)
    if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
  double valeur = 0;
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
    for (std::size_t i = 2; i < s.size(); ++i) {
      const char c = s[i];
      int chiffre;
      if (c >= '0' && c <= '9') chiffre = c - '0';
      else if (base == 16 && c >= 'a' && c <= 'f') chiffre = c - 'a' + 10;
      else if (base == 16 && c >= 'A' && c <= 'F') chiffre = c - 'A' + 10;
      else break;
      if (chiffre >= base) break;
      valeur = valeur * base + chiffre;
    }
  } else {
    // The longest prefix of the form [sign] digits [. digits] [exponent [sign] digits].
    std::size_t i = 0;
    const auto chiffres = [&] {
      const std::size_t d = i;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
      return i > d;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool nombre = chiffres();
    if (i < s.size() && s[i] == '.') {
      ++i;
      nombre = chiffres() || nombre;
    }
    std::size_t fin = nombre ? i : 0;
    if (nombre && i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
      ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      if (chiffres()) fin = i;
    }
    std::string prefixe = s.substr(0, fin);
    for (char& c : prefixe)
      if (c == 'd' || c == 'D') c = 'e';
    if (!prefixe.empty()) valeur = std::strtod(prefixe.c_str(), nullptr);
  }
  if (!std::isfinite(valeur)) return std::nullopt;
  const double arrondi = std::nearbyint(valeur);
  if (arrondi < -2147483648.0 || arrondi > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(arrondi);
}

ResultatStress GenererStressTest(const fs::path& dossier, std::int64_t n, std::int64_t l,
                                 std::string_view horodatage, const Progression& progression) {
  Attente attente;
  ResultatStress r;
  if (n < 0 || l < 0 || n > MaximumStress) {
    r.erreur = Erreur::ValeurInvalide;
    return r;
  }
  for (int essai = 0; essai < 64; ++essai) {
    std::string nom = NouvelIdentifiant() + ".txt";
    if (!fs::exists(dossier / nom)) {
      r.fichier = std::move(nom);
      break;
    }
  }
  if (r.fichier.empty()) {
    r.erreur = Erreur::FichierExistant;
    return r;
  }

  EcrivainAtomique e(dossier, r.fichier);
  e.ecrire(EnTeteTheme);
  e.ecrire("Stress Test du ");
  e.ligne(horodatage);
  e.ligne(Separateur);

  std::unordered_set<std::string> pris;
  pris.reserve(static_cast<std::size_t>(n));
  std::string id;
  std::vector<char> bloc(1 << 16);
  const auto reserve = std::make_unique<ReserveAleatoire>();
  char numero[32];
  for (std::int64_t i = 1; i <= n && e.ok(); ++i) {
    // Distinct within the file: draw again on a repeat, then take the next free one of the day.
    id = NouvelIdentifiant();
    for (int essai = 0; essai < 64 && pris.count(id); ++essai) id = NouvelIdentifiant();
    for (std::uint32_t k = 0; pris.count(id) && k < 65536; ++k) {
      std::snprintf(numero, sizeof numero, "%04X", k);
      id.replace(id.size() - 4, 4, numero);
    }
    pris.insert(id);
    e.ecrire(TagId);
    e.ligne(id);
    std::snprintf(numero, sizeof numero, "%06lld", static_cast<long long>(i));
    e.ecrire(TagTitre);
    e.ecrire("Document n\xB0");
    e.ligne(numero);
    // The text line goes out in pieces: never held whole.
    std::memcpy(bloc.data(), TagTexte.data(), TagTexte.size());
    std::size_t pos = TagTexte.size();
    std::int64_t longueur = static_cast<std::int64_t>(pos);
    while (longueur < l) {
      if (pos + 25 > bloc.size()) {
        e.ecrire(std::string_view(bloc.data(), pos));
        pos = 0;
      }
      const std::size_t n = reserve->mot(bloc.data() + pos);
      bloc[pos + n] = ' ';
      pos += n + 1;
      longueur += static_cast<std::int64_t>(n + 1);
    }
    e.ligne(std::string_view(bloc.data(), pos));
    e.ecrire(TagAuteur);
    e.ligne("module Stress Test");
    e.ligne(TagMotsCles);
    e.ligne(Separateur);
    r.enregistrements = i;
    if (progression && (i % 64 == 0 || i == n) && !progression(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(n)))
      break;
  }
  if (!e.ok()) {
    r.erreur = Erreur::EcritureImpossible;
    return r;
  }
  r.erreur = e.valider(true);
  return r;
}

} // namespace orv
