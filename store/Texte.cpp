// Text helpers, list entries, identifiers and the text transforms used for names and matching.
#include "store/Interne.h"
#include "store/Encodage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace orv {

// ---------------------------------------------------------------------------------------------
// Letter case in Windows-1252
// ---------------------------------------------------------------------------------------------

char MinusculeCp1252(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32); // À..Þ except ×
  switch (u) {
  case 0x8A: return static_cast<char>(0x9A); // Š
  case 0x8C: return static_cast<char>(0x9C); // Œ
  case 0x8E: return static_cast<char>(0x9E); // Ž
  case 0x9F: return static_cast<char>(0xFF); // Ÿ
  default: return c;
  }
}

bool EgalSansCasse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && MinusculeCp1252(a[i]) != MinusculeCp1252(b[i])) return false;
  return true;
}

std::string_view SansBlancs(std::string_view s) {
  const auto debut = s.find_first_not_of(' ');
  if (debut == std::string_view::npos) return {};
  const auto fin = s.find_last_not_of(' ');
  return s.substr(debut, fin - debut + 1);
}

// ---------------------------------------------------------------------------------------------
// Windows-1252 to Unicode
// ---------------------------------------------------------------------------------------------

namespace {

// Characters of the bytes 0x80 to 0x9F; the undefined ones keep the C1 control of the same value.
constexpr char16_t Haut[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

char16_t CaractereCp1252(unsigned char octet) {
  return (octet >= 0x80 && octet <= 0x9F) ? Haut[octet - 0x80] : static_cast<char16_t>(octet);
}

namespace {

// The UTF-8 bytes of each byte of the code page (one to three), computed once.
struct OctetsUtf8 {
  unsigned char nombre;
  char octets[3];
};

const std::array<OctetsUtf8, 256>& TableUtf8() {
  static const std::array<OctetsUtf8, 256> table = [] {
    std::array<OctetsUtf8, 256> t{};
    for (int b = 0; b < 256; ++b) {
      // Every character of the code page lies in the 16-bit plane.
      const char16_t u = CaractereCp1252(static_cast<unsigned char>(b));
      OctetsUtf8& o = t[static_cast<std::size_t>(b)];
      if (u < 0x80) {
        o = {1, {static_cast<char>(u)}};
      } else if (u < 0x800) {
        o = {2, {static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F))}};
      } else {
        o = {3, {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (u & 0x3F))}};
      }
    }
    return t;
  }();
  return table;
}

} // namespace

std::string Cp1252VersUtf8(std::string_view octets) {
  // An export of a whole theme goes through here: eight bytes of ASCII are copied at once, any
  // other byte through the table, into a buffer sized for the worst case and cut to what it holds.
  const auto& table = TableUtf8();
  std::string r(octets.size() * 3, '\0');
  char* w = r.data();
  const char* p = octets.data();
  const char* const fin = p + octets.size();
  while (p < fin) {
    if (fin - p >= 8) {
      std::uint64_t mot;
      std::memcpy(&mot, p, 8);
      if (!(mot & 0x8080808080808080ULL)) {
        std::memcpy(w, p, 8);
        w += 8;
        p += 8;
        continue;
      }
    }
    const OctetsUtf8& o = table[static_cast<unsigned char>(*p++)];
    w[0] = o.octets[0];
    w[1] = o.octets[1];
    w[2] = o.octets[2];
    w += o.nombre;
  }
  r.resize(static_cast<std::size_t>(w - r.data()));
  return r;
}

int ChercherExact(const std::vector<std::string>& liste, std::string_view texte) {
  if (texte.empty()) return -1;
  for (std::size_t i = 0; i < liste.size(); ++i)
    if (EgalSansCasse(liste[i], texte)) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------
// List entries
// ---------------------------------------------------------------------------------------------

std::string EntreeTheme(std::string_view titre, std::string_view fichier) {
  // A title longer than the column is cut rather than left without an entry.
  const auto t = SansBlancs(titre).substr(0, ColonneTitre);
  std::string e;
  e.reserve(ColonneTitre + 1 + fichier.size());
  e.append(t);
  e.append(ColonneTitre - t.size(), ' ');
  e.push_back('|');
  e.append(fichier);
  return e;
}

std::string EntreeTitre(std::string_view titre, std::string_view identifiant, Encodage encodage) {
  std::string e;
  EntreeTitreDans(e, titre, identifiant, encodage);
  return e;
}

void EntreeTitreDans(std::string& e, std::string_view titre, std::string_view identifiant, Encodage encodage) {
  const auto t = CouperCaracteres(titre, LongueurTitreListe, encodage);
  const std::size_t caracteres = NombreCaracteres(t, encodage);
  e.clear();
  e.reserve(ColonneTitre + identifiant.size() + t.size() - caracteres);
  e.append(t);
  e.append(ColonneTitre - caracteres, ' ');
  e.append(identifiant);
}

std::string_view FichierDeEntree(std::string_view entree) {
  if (entree.size() > ColonneTitre && entree[ColonneTitre] == '|') return entree.substr(ColonneTitre + 1);
  // Not an entry of this form: the text after its last "|".
  const auto p = entree.rfind('|');
  return p == std::string_view::npos ? entree : entree.substr(p + 1);
}

std::string_view TitreDeEntree(std::string_view entree) {
  if (entree.size() > ColonneTitre && entree[ColonneTitre] == '|') return SansBlancs(entree.substr(0, ColonneTitre));
  const auto p = entree.rfind('|');
  return SansBlancs(p == std::string_view::npos ? std::string_view{} : entree.substr(0, p));
}

bool EnTetePasse(std::string_view ligne) {
  ligne = SansMarque(ligne);
  return ligne.size() >= EnTeteTheme.size() && EgalSansCasse(ligne.substr(0, EnTeteTheme.size()), EnTeteTheme);
}

bool NomReserve(std::string_view fichier) {
  return EgalSansCasse(fichier, NomFichierScratch) || EgalSansCasse(fichier, FichierDocumentUnique) ||
         EgalSansCasse(fichier, FichierDocumentsMultiples);
}

std::string_view IdentifiantDeEntree(std::string_view entree) {
  const auto p = entree.rfind(' ');
  return p == std::string_view::npos ? entree : entree.substr(p + 1);
}

// ---------------------------------------------------------------------------------------------
// Identifiers
// ---------------------------------------------------------------------------------------------

std::int64_t JourDuCalendrier(int annee, unsigned mois, unsigned jour) {
  using namespace std::chrono;
  const sys_days d{year{annee} / month{mois} / day{jour}};
  const sys_days origine{year{1899} / December / 30};
  return (d - origine).count();
}

std::int64_t JourDuCalendrier() {
  const std::time_t maintenant = std::time(nullptr);
  std::tm local{};
  localtime_r(&maintenant, &local);
  return JourDuCalendrier(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                          static_cast<unsigned>(local.tm_mday));
}

int ChiffreAleatoire(float produit) {
  // nearbyint follows the default rounding mode: to nearest, ties to even.
  const auto n = static_cast<int>(std::nearbyint(produit));
  return n < 0 ? 0 : (n > 15 ? 15 : n);
}

namespace {

std::atomic<double> horlogeFigee{-1.0};

using interne::etatGenerateur;

double SecondesDepuisMinuit() {
  const double figee = horlogeFigee.load();
  if (figee >= 0) return figee;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  const std::time_t s = ts.tv_sec;
  localtime_r(&s, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
}

void Reinitialiser() {
  const float graine = static_cast<float>(SecondesDepuisMinuit());
  const auto bits = std::bit_cast<std::uint32_t>(graine);
  etatGenerateur = Melanger(etatGenerateur ^ (static_cast<std::uint64_t>(bits) << 17) ^ 0x2545F4914F6CDD1DULL);
}

} // namespace

namespace interne {
// A reseed mixes the clock reading into the current state instead of replacing it, so calls
// within one clock reading still draw different digits.
std::uint64_t etatGenerateur = 0x853c49e6748fea9bULL;
} // namespace interne

float Aleatoire() { return interne::UniformeDe(interne::TirageBrut()); }

namespace {

// A number in capital hexadecimal, at least `chiffres` digits with zeros in front.
std::string Hexadecimal(std::uint64_t n, std::size_t chiffres) {
  char tampon[24];
  const auto fin = std::to_chars(tampon, tampon + sizeof tampon, n, 16).ptr;
  std::string r(tampon, fin);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (r.size() < chiffres) r.insert(0, chiffres - r.size(), '0');
  return r;
}

} // namespace

std::string NouvelIdentifiant(std::int64_t jour) {
  Reinitialiser();
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string id = Hexadecimal(static_cast<std::uint64_t>(std::max<std::int64_t>(jour, 0)), 1);
  for (int i = 0; i < 4; ++i) id.push_back(hex[ChiffreAleatoire(Aleatoire() * 15.0f)]);
  return id;
}

std::string IdentifiantLibre(const std::function<bool(std::string_view)>& pris,
                             const std::function<std::string()>& tirer) {
  const auto tirage = [&] { return tirer ? tirer() : NouvelIdentifiant(); };
  std::string id;
  for (int essai = 0; essai < 64; ++essai) {
    id = tirage();
    if (!pris(id)) return id;
  }
  // Many repeats: the identifiers of the day are nearly all taken.  Take the day's free ones in
  // turn, then those of the days before.
  const std::int64_t aujourdhui = JourDuCalendrier();
  for (std::int64_t jour = aujourdhui; jour > aujourdhui - 4096 && jour > 0; --jour) {
    const std::string base = Hexadecimal(static_cast<std::uint64_t>(jour), 1);
    for (std::uint64_t k = 0; k < 65536; ++k) {
      id = base + Hexadecimal(k, 4);
      if (!pris(id)) return id;
    }
  }
  return id;
}

std::string NouvelIdentifiant() { return NouvelIdentifiant(JourDuCalendrier()); }

namespace essai {
void FigerHorloge(double secondesDepuisMinuit) { horlogeFigee.store(secondesDepuisMinuit); }
} // namespace essai

// ---------------------------------------------------------------------------------------------
// Theme file names
// ---------------------------------------------------------------------------------------------

std::string NomFichierTheme(std::string_view titre) {
  std::string nom;
  nom.reserve(titre.size());
  for (char c : titre) {
    auto u = static_cast<unsigned char>(c);
    switch (u) {
    case 0xE0: case 0xE2: case 0xE4: u = 'a'; break; // à â ä
    case 0xE9: case 0xE8: case 0xEA: case 0xEB: u = 'e'; break; // é è ê ë
    case 0xEE: case 0xEF: u = 'i'; break; // î ï
    case 0xF4: case 0xF6: u = 'o'; break; // ô ö
    case 0xFB: case 0xFC: u = 'u'; break; // û ü
    case 0xE7: u = 'c'; break; // ç
    case ' ': u = '_'; break;
    default: break;
    }
    if ((u > 47 && u < 58) || (u > 64 && u < 123)) nom.push_back(static_cast<char>(u));
  }
  if (nom.size() < 2) return NouvelIdentifiant();
  return nom;
}

// ---------------------------------------------------------------------------------------------
// Normalisation for matching
// ---------------------------------------------------------------------------------------------

namespace {

// 0: dropped; 1: kept; 2: becomes a blank.  Indexed by the lower-cased byte.
struct TableNormalisation {
  unsigned char classe[256]{};
  constexpr TableNormalisation() {
    classe[static_cast<unsigned char>(' ')] = 1;
    for (int c = 'a'; c <= 'z'; ++c) classe[c] = 1;
    for (int c = '0'; c <= '9'; ++c) classe[c] = 1;
    for (unsigned char c : {0xE0, 0xE2, 0xE9, 0xE8, 0xEA, 0xEB, 0xEE, 0xF4, 0xFB, 0xFC}) classe[c] = 1;
    classe[static_cast<unsigned char>('\'')] = 2;
    classe[static_cast<unsigned char>('-')] = 2;
  }
};
constexpr TableNormalisation tableNormalisation;

} // namespace

void NormaliserTexte(std::string_view texte, std::string& r) {
  r.clear();
  r.reserve(texte.size() + 2);
  r.push_back(' ');
  const std::size_t n = texte.size();
  for (std::size_t i = 0; i < n; ++i) {
    char c = texte[i];
    if (c == '\r' && i + 1 < n && texte[i + 1] == '\n') {
      ++i;
      c = ' ';
    } else {
      c = MinusculeCp1252(c);
      switch (tableNormalisation.classe[static_cast<unsigned char>(c)]) {
      case 0: continue;
      case 2: c = ' '; break;
      default: break;
      }
    }
    // Blanks are collapsed as they come: the result never holds two in a row.
    if (c == ' ' && r.back() == ' ') continue;
    r.push_back(c);
  }
  if (r.back() != ' ') r.push_back(' ');
}

std::string NormaliserTexte(std::string_view texte) {
  std::string r;
  NormaliserTexte(texte, r);
  return r;
}

} // namespace orv
