// A theme's encoding: the rule that decides it, and the conversions the store needs between a
// UTF-8 theme's text and Windows-1252.
#include "store/Encodage.h"

#include "store/Interne.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orv {

namespace {

// The character at s[i], i moved past it; false (i moved by one byte) where the bytes are not a
// well-formed sequence.
bool Decoder(std::string_view s, std::size_t& i, char32_t& c) {
  const auto b = static_cast<unsigned char>(s[i]);
  int n = 0;
  unsigned char min = 0x80, max = 0xBF;
  if (b < 0x80) {
    c = b;
    ++i;
    return true;
  }
  if (b >= 0xC2 && b <= 0xDF) n = 1, c = b & 0x1F;
  else if (b == 0xE0) n = 2, min = 0xA0, c = 0;
  else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) n = 2, c = b & 0x0F;
  else if (b == 0xED) n = 2, max = 0x9F, c = 0x0D;
  else if (b == 0xF0) n = 3, min = 0x90, c = 0;
  else if (b >= 0xF1 && b <= 0xF3) n = 3, c = b & 0x07;
  else if (b == 0xF4) n = 3, max = 0x8F, c = 4;
  else {
    ++i;
    return false;
  }
  if (s.size() - i <= static_cast<std::size_t>(n)) {
    ++i;
    return false;
  }
  for (int k = 1; k <= n; ++k) {
    const auto o = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if (o < min || o > max) {
      ++i;
      return false;
    }
    min = 0x80;
    max = 0xBF;
    c = (c << 6) | (o & 0x3F);
  }
  i += static_cast<std::size_t>(n) + 1;
  return true;
}

void AjouterUtf8(char32_t u, std::string& r) {
  if (u < 0x80) {
    r.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    r.push_back(static_cast<char>(0xC0 | (u >> 6)));
    r.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    r.push_back(static_cast<char>(0xE0 | (u >> 12)));
    r.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    r.push_back(static_cast<char>(0xF0 | (u >> 18)));
    r.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

// The byte of every character of the code page from U+0100 to U+2122 (the last one, ™); 0 for none.
const std::array<unsigned char, 0x2123>& TableHaute() {
  static const auto table = [] {
    std::array<unsigned char, 0x2123> t{};
    for (int b = 0x80; b <= 0x9F; ++b) {
      const char16_t c = CaractereCp1252(static_cast<unsigned char>(b));
      if (c >= 0x100 && c < t.size()) t[c] = static_cast<unsigned char>(b);
    }
    return t;
  }();
  return table;
}

// UTF-8 to Windows-1252 into `out`, which has room for Place(s.size()) bytes (an escape is twelve
// bytes for a sequence of two bytes or more, and the ASCII copy stores sixteen bytes at a time); answers where the output ends.  `echapper`
// chooses the escape of FormeCp1252 over "?".  The letters of French text (U+00A0 to U+00FF, two
// bytes beginning with 0xC2 or 0xC3) are converted in place; only the rest is decoded.
constexpr std::size_t Place(std::size_t n) { return 6 * n + 16; }

#if defined(__x86_64__)
// For each set of bytes to drop among eight, the shuffle that keeps the others in order.
struct TablesCompaction {
  alignas(16) unsigned char bas[256][16]{};
  TablesCompaction() {
    for (int m = 0; m < 256; ++m) {
      int k = 0;
      for (int i = 0; i < 8; ++i)
        if (!(m & (1 << i))) {
          bas[m][k] = static_cast<unsigned char>(i);
          bas[m][k + 8] = 0x80;
          ++k;
        }
      for (; k < 16; ++k) bas[m][k] = 0x80;
    }
  }
};

const TablesCompaction& Compaction() {
  static const TablesCompaction t;
  return t;
}

// Sixteen bytes of French text whose only non-ASCII characters are U+00A0 to U+00FF (a lead byte
// 0xC2 or 0xC3 and its continuation, both in the block): converted at once, the continuations
// adjusted and the lead bytes dropped.  Answers how many bytes were written, or -1 for a block of
// any other kind, left to the character-by-character path.
__attribute__((target("ssse3"))) int BlocLatin1(const unsigned char* p, char* out) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const unsigned nonAscii = static_cast<unsigned>(_mm_movemask_epi8(v));
  const __m128i c3 = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xC3)));
  const __m128i c2 = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xC2)));
  const unsigned m3 = static_cast<unsigned>(_mm_movemask_epi8(c3));
  const unsigned m2 = static_cast<unsigned>(_mm_movemask_epi8(c2));
  const unsigned tetes = m2 | m3;
  const unsigned suites = nonAscii & ~tetes;
  // Bytes >= 0xA0 and >= 0xC0 (unsigned comparisons through the maximum).
  const unsigned dePlusA0 = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(0xA0))), v)));
  const unsigned dePlusC0 = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(0xC0))), v)));
  if ((tetes & 0x8000) || suites != ((tetes << 1) & 0xFFFF) || (suites & dePlusC0) || ((m2 << 1) & ~dePlusA0 & 0xFFFF))
    return -1;
  // After 0xC3 the character is the continuation + 0x40; after 0xC2 the continuation itself.
  const __m128i ajout = _mm_and_si128(_mm_slli_si128(c3, 1), _mm_set1_epi8(0x40));
  const __m128i w = _mm_add_epi8(v, ajout);
  const auto& t = Compaction();
  const unsigned basM = tetes & 0xFF, hautM = tetes >> 8;
  const __m128i bas = _mm_shuffle_epi8(w, _mm_load_si128(reinterpret_cast<const __m128i*>(t.bas[basM])));
  const __m128i haut = _mm_shuffle_epi8(_mm_srli_si128(w, 8), _mm_load_si128(reinterpret_cast<const __m128i*>(t.bas[hautM])));
  const int nBas = 8 - std::popcount(basM);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bas);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + nBas), haut);
  return nBas + 8 - std::popcount(hautM);
}

bool Ssse3() {
  static const bool oui = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
  }();
  return oui;
}
#endif

char* Transcoder(std::string_view s, char* out, bool echapper) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* const fin = p + s.size();
  while (p < fin) {
    // ASCII sixteen bytes at a time, stored whole: the bytes after the first that is not ASCII
    // are written again by what follows.
#if defined(__SSE2__)
    while (fin - p >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
      const unsigned masque = static_cast<unsigned>(_mm_movemask_epi8(v));
#if defined(__x86_64__)
      if (masque != 0 && Ssse3()) {
        const int n = BlocLatin1(p, out);
        if (n >= 0) {
          p += 16;
          out += n;
          continue;
        }
      }
#endif
      if (masque != 0) {
        const int n = std::countr_zero(masque);
        p += n;
        out += n;
        break;
      }
      p += 16;
      out += 16;
    }
#endif
    while (fin - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      if (w & 0x8080808080808080ULL) break;
      std::memcpy(out, p, 8);
      p += 8;
      out += 8;
    }
    if (p >= fin) break;
    const unsigned b = *p;
    if (b < 0x80) {
      *out++ = static_cast<char>(b);
      ++p;
      continue;
    }
    if (fin - p >= 2 && (p[1] & 0xC0) == 0x80) {
      if (b == 0xC3) {
        *out++ = static_cast<char>(p[1] + 0x40);
        p += 2;
        continue;
      }
      if (b == 0xC2 && p[1] >= 0xA0) {
        *out++ = static_cast<char>(p[1]);
        p += 2;
        continue;
      }
      // The code page's other characters (œ, Œ, ’, €, …): two or three bytes, up to U+2122.
      const auto& table = TableHaute();
      if (b >= 0xC4 && b <= 0xDF) {
        const char32_t c = ((b & 0x1F) << 6) | (p[1] & 0x3F);
        if (const unsigned char o = table[c]) {
          *out++ = static_cast<char>(o);
          p += 2;
          continue;
        }
      } else if (b == 0xE2 && fin - p >= 3 && (p[2] & 0xC0) == 0x80) {
        const char32_t c = ((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        if (c < table.size() && table[c]) {
          *out++ = static_cast<char>(table[c]);
          p += 3;
          continue;
        }
      }
    }
    std::size_t i = static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(s.data()));
    const std::size_t avant = i;
    char32_t c = 0;
    const bool valide = Decoder(s, i, c);
    p = reinterpret_cast<const unsigned char*>(s.data()) + i;
    if (!valide) {
      *out++ = s[avant];
      continue;
    }
    const int o = OctetDuCaractere(c);
    if (o >= 0) {
      *out++ = static_cast<char>(o);
    } else if (!echapper) {
      *out++ = '?';
    } else {
      static constexpr char Chiffres[4] = {'\x8D', '\x8F', '\x90', '\x9D'};
      *out++ = '\x81';
      for (int k = 10; k >= 0; --k) *out++ = Chiffres[(c >> (2 * k)) & 3];
    }
  }
  return out;
}

void Transcoder(std::string_view s, std::string& r, bool echapper) {
  r.resize(Place(s.size()));
  r.resize(static_cast<std::size_t>(Transcoder(s, r.data(), echapper) - r.data()));
}

} // namespace

void DetecteurEncodage::lire(std::string_view octets) {
  const auto* p = reinterpret_cast<const unsigned char*>(octets.data());
  const std::size_t n = octets.size();
  std::size_t i = 0;
  // The first three bytes of the file tell a byte-order mark, whatever the pieces.
  for (; lus_ < MarqueUtf8.size() && i < n; ++lus_, ++i)
    marque_ = marque_ && p[i] == static_cast<unsigned char>(MarqueUtf8[lus_]);
  i = 0;
  // UTF-8 checked piece by piece (a sequence may straddle two pieces): well-formed sequences only,
  // no overlong form, no surrogate, nothing beyond U+10FFFF.
  while (i < n && valide_) {
    if (reste_ == 0) {
      // Plain ASCII eight bytes at a time: most of a French text.
      while (i + 8 <= n) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ULL) break;
        i += 8;
      }
      if (i >= n) break;
      const unsigned char b = p[i++];
      if (b < 0x80) continue;
      multi_ = true;
      min_ = 0x80;
      max_ = 0xBF;
      if (b >= 0xC2 && b <= 0xDF) reste_ = 1;
      else if (b == 0xE0) reste_ = 2, min_ = 0xA0;
      else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) reste_ = 2;
      else if (b == 0xED) reste_ = 2, max_ = 0x9F;
      else if (b == 0xF0) reste_ = 3, min_ = 0x90;
      else if (b >= 0xF1 && b <= 0xF3) reste_ = 3;
      else if (b == 0xF4) reste_ = 3, max_ = 0x8F;
      else valide_ = false;
    } else {
      const unsigned char b = p[i++];
      if (b < min_ || b > max_) valide_ = false;
      min_ = 0x80;
      max_ = 0xBF;
      --reste_;
    }
  }
}

bool DetecteurEncodage::decide() const { return (marque_ && lus_ >= MarqueUtf8.size()) || !valide_; }

Encodage DetecteurEncodage::encodage() const {
  if (marque_ && lus_ >= MarqueUtf8.size()) return Encodage::Utf8Marque;
  return valide_ && reste_ == 0 && multi_ ? Encodage::Utf8 : Encodage::Windows1252;
}

Encodage EncodageDesOctets(std::string_view octets) {
  DetecteurEncodage d;
  d.lire(octets);
  return d.encodage();
}

Encodage EncodageDuTheme(const std::filesystem::path& chemin) {
  const Descripteur fd(interne::OuvrirTheme(chemin));
  if (!fd.ouvert()) return Encodage::Windows1252;
  DetecteurEncodage d;
  char tampon[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    // A failure here reads as Windows-1252: the theme is then shown as it always was.
    if (n < 0) return Encodage::Windows1252;
    if (n == 0) break;
    d.lire(std::string_view(tampon, static_cast<std::size_t>(n)));
    if (d.decide()) break;
  }
  return d.encodage();
}

std::string_view SansMarque(std::string_view ligne) {
  if (ligne.starts_with(MarqueUtf8)) ligne.remove_prefix(MarqueUtf8.size());
  return ligne;
}

std::size_t NombreCaracteres(std::string_view octets, Encodage e) {
  if (!EnUtf8(e)) return octets.size();
  std::size_t n = 0;
  for (const char c : octets) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string_view CouperCaracteres(std::string_view octets, std::size_t n, Encodage e) {
  if (!EnUtf8(e)) return octets.substr(0, n);
  std::size_t i = 0, vus = 0;
  while (i < octets.size()) {
    if ((static_cast<unsigned char>(octets[i]) & 0xC0) != 0x80 && vus++ == n) break;
    ++i;
  }
  return octets.substr(0, i);
}

std::string_view FormeCp1252(std::string_view octets, Encodage e, std::vector<char>& tampon) {
  if (!EnUtf8(e)) return octets;
  if (tampon.size() < Place(octets.size())) tampon.resize(std::max(Place(octets.size()), 2 * tampon.size()));
  char* const debut = tampon.data();
  return std::string_view(debut, static_cast<std::size_t>(Transcoder(octets, debut, true) - debut));
}

void FormeCp1252(std::string_view octets, Encodage e, std::string& resultat) {
  if (!EnUtf8(e)) {
    resultat.assign(octets);
    return;
  }
  Transcoder(octets, resultat, true);
}

std::string FormeCp1252(std::string_view octets, Encodage e) {
  std::string r;
  FormeCp1252(octets, e, r);
  return r;
}

std::string FormeVersUtf8(std::string_view forme) {
  constexpr std::size_t Longueur = 12; // 0x81 and eleven digits
  const auto chiffre = [](char c) {
    switch (static_cast<unsigned char>(c)) {
    case 0x8D: return 0;
    case 0x8F: return 1;
    case 0x90: return 2;
    case 0x9D: return 3;
    default: return -1;
    }
  };
  std::string r;
  r.reserve(forme.size() + forme.size() / 8);
  for (std::size_t i = 0; i < forme.size();) {
    if (forme[i] == '\x81' && forme.size() - i >= Longueur) {
      char32_t c = 0;
      bool ok = true;
      for (std::size_t k = 1; k < Longueur && ok; ++k) {
        const int d = chiffre(forme[i + k]);
        ok = d >= 0;
        c = (c << 2) | static_cast<char32_t>(d < 0 ? 0 : d);
      }
      if (ok && c <= 0x10FFFF) {
        AjouterUtf8(c, r);
        i += Longueur;
        continue;
      }
    }
    AjouterUtf8(CaractereCp1252(static_cast<unsigned char>(forme[i])), r);
    ++i;
  }
  return r;
}

std::string Cp1252OuQuestion(std::string_view octets, Encodage e) {
  if (!EnUtf8(e)) return std::string(octets);
  std::string r;
  Transcoder(octets, r, false);
  return r;
}

std::string VersUtf8(std::string_view octets, Encodage e) {
  return EnUtf8(e) ? std::string(octets) : Cp1252VersUtf8(octets);
}

int OctetDuCaractere(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int b = 0x80; b <= 0x9F; ++b)
    if (CaractereCp1252(static_cast<unsigned char>(b)) == c) return b;
  return -1;
}

} // namespace orv
