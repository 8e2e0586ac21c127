// The selection's normalisation and search, written three times: plainly (the definition, which
// any processor runs), for AVX2 and for AVX-512 with VBMI2; all three give the same answers, and
// the tests hold the vector ones to the plain one.
#include "consultation/Vectoriel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#define ORV_AVX2_POSSIBLE 1
#include <immintrin.h>
// Functions compiled for AVX2 or AVX-512 (the rest of the program keeps the base instruction
// set); they run only when the processor says it has those instructions.
#define ORV_AVX2 __attribute__((target("avx2,popcnt")))
#define ORV_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi2,popcnt")))
#else
#define ORV_AVX2_POSSIBLE 0
#endif

namespace orv::consultation::vectoriel {

namespace {

// ---------------------------------------------------------------------------------------------
// What the normalisation does to each byte
// ---------------------------------------------------------------------------------------------

// A value never holds a line end here (the reader cuts lines at LF), so NormaliserTexte works on
// it byte by byte: a byte is dropped, becomes a blank, or becomes one (lower-case) character, and
// blanks are collapsed.  The table is taken from NormaliserTexte itself, so the two cannot
// disagree; a value that does hold a line feed is left to NormaliserTexte.
struct Tables {
  // 0: dropped; ' ': a blank; otherwise the character kept.
  std::array<unsigned char, 256> sortie{};

  // The same table for 32 bytes at a time: class = bas[low nibble] & haut[high nibble]; 0 for a
  // dropped byte, bit 7 for a blank, another bit for a kept character, which is then the byte
  // with bit 5 set (lower case); a blank becomes the byte with bit 5 set and the low nibble
  // cleared.  Built from `sortie` when that table has this shape (it does for the kept set of
  // NormaliserTexte), and checked byte by byte; otherwise `vecteurs` is false.
  alignas(16) std::array<unsigned char, 16> bas{};
  alignas(16) std::array<unsigned char, 16> haut{};
  bool vecteurs = false;

  // Whether a UTF-8 sequence of two bytes may be normalised without its Windows-1252 form: a
  // character from U+00A0 to U+00FF is its own byte there, and every other one (a byte from 0x80 to
  // 0x9F, or the escape of a character the code page lacks) is dropped.  Checked on every such
  // character against FormeCp1252 itself.
  bool utf8Direct = false;

  // Shuffle controls that move the bytes flagged by an 8-bit mask to the front.
  alignas(8) std::array<std::array<unsigned char, 8>, 256> tassement{};

  Tables() {
    std::string r;
    for (int b = 0; b < 256; ++b) {
      NormaliserTexte(std::string{'a', static_cast<char>(b), 'a'}, r);
      unsigned char s = 0;
      if (r == " a a ")
        s = ' ';
      else if (r.size() == 5 && r[1] == 'a' && r[3] == 'a')
        s = static_cast<unsigned char>(r[2]);
      sortie[static_cast<std::size_t>(b)] = s;
    }
    for (unsigned m = 0; m < 256; ++m) {
      unsigned k = 0;
      for (unsigned bit = 0; bit < 8; ++bit)
        if (m & (1u << bit)) tassement[m][k++] = static_cast<unsigned char>(bit);
      while (k < 8) tassement[m][k++] = 0x80;
    }
    vecteurs = ConstruireClasses();
    utf8Direct = VerifierUtf8Direct();
  }

  bool VerifierUtf8Direct() const {
    for (unsigned c = 0x80; c < 0x800; ++c) {
      const char u[2] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
      const std::string f = FormeCp1252(std::string_view(u, 2), Encodage::Utf8);
      if (c >= 0xA0 && c <= 0xFF) {
        if (f.size() != 1 || static_cast<unsigned char>(f[0]) != c) return false;
      } else {
        for (const char o : f)
          if (sortie[static_cast<unsigned char>(o)] != 0) return false;
      }
    }
    return true;
  }

  bool ConstruireClasses() {
    // For each high nibble, the low nibbles of its kept characters and of its blanks.
    std::array<unsigned, 16> gardes{}, blancs{};
    for (unsigned b = 0; b < 256; ++b) {
      const unsigned char s = sortie[b];
      if (s == ' ') blancs[b >> 4] |= 1u << (b & 15);
      else if (s != 0) gardes[b >> 4] |= 1u << (b & 15);
    }
    // One bit per distinct set of kept low nibbles (seven at most), bit 7 for the blanks (one set).
    std::array<unsigned, 7> ensembles{};
    unsigned nbEnsembles = 0, ensembleBlancs = 0;
    for (unsigned h = 0; h < 16; ++h) {
      if (blancs[h]) {
        if (ensembleBlancs && ensembleBlancs != blancs[h]) return false;
        ensembleBlancs = blancs[h];
        haut[h] |= 0x80;
      }
      if (!gardes[h]) continue;
      unsigned e = 0;
      while (e < nbEnsembles && ensembles[e] != gardes[h]) ++e;
      if (e == nbEnsembles) {
        if (nbEnsembles == ensembles.size()) return false;
        ensembles[nbEnsembles++] = gardes[h];
      }
      haut[h] |= static_cast<unsigned char>(1u << e);
    }
    for (unsigned l = 0; l < 16; ++l) {
      for (unsigned e = 0; e < nbEnsembles; ++e)
        if (ensembles[e] & (1u << l)) bas[l] |= static_cast<unsigned char>(1u << e);
      if (ensembleBlancs & (1u << l)) bas[l] |= 0x80;
    }
    // Every byte checked against the table.  The vector code also relies on byte 0 (the filler of
    // a last short block) and the line feed being dropped.
    for (unsigned b = 0; b < 256; ++b) {
      const unsigned c = bas[b & 15] & haut[b >> 4];
      const unsigned s = sortie[b];
      unsigned attendu = 0;
      if (c & 0x80) attendu = (b | 0x20) & 0xF0;
      else if (c != 0) attendu = b | 0x20;
      if (attendu != s) return false;
    }
    return sortie[0] == 0 && sortie['\n'] == 0;
  }
};

const Tables& LesTables() {
  static const Tables t;
  return t;
}

// Normalises n bytes onto `out` (which holds at least the leading blank), collapsing blanks with
// what is already there: `apresMot` is 1 when the last character written is not a blank.  Sets
// `sauts` when a line feed is met (the caller then uses NormaliserTexte).
char* NormaliserPortable(const char* p, std::size_t n, char* out, std::uint64_t& apresMot, std::uint64_t& sauts) {
  const auto& sortie = LesTables().sortie;
  // Without branches: whether a byte is kept depends on the text, which no prediction follows.
  // A blank is kept when the last byte not dropped before it is a word character (the one kept
  // last is then that character), so the state does not wait for the decision.
  if (std::memchr(p, '\n', n) != nullptr) sauts = 1;
  std::uint64_t apres = apresMot;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = sortie[static_cast<unsigned char>(p[i])];
    const std::uint64_t present = c != 0;
    const std::uint64_t mot = (c & ~0x20) != 0; // a kept character other than the blank
    *out = static_cast<char>(c);
    out += mot | (present & apres);
    apres = present ? mot : apres;
  }
  apresMot = apres;
  return out;
}

// A UTF-8 piece through its Windows-1252 form, made into a buffer of the thread, then normalised
// by N: the plain definition of the normalisation of UTF-8 bytes.
template <FonctionNormaliser N>
char* NormaliserUtf8ParConversion(const char* p, std::size_t n, char* out, std::uint64_t& apresMot,
                                  std::uint64_t& sauts) {
  thread_local std::vector<char> tampon;
  const std::string_view forme = FormeCp1252(std::string_view(p, n), Encodage::Utf8, tampon);
  return N(forme.data(), forme.size(), out, apresMot, sauts);
}

// ---------------------------------------------------------------------------------------------
// Search forms
// ---------------------------------------------------------------------------------------------

// How often a byte occurs in a normalised French text (rough, per thousand): the search looks for
// the two rarest bytes of a form before comparing the whole form.
int Frequence(unsigned char c) {
  switch (c) {
  case ' ': return 160;
  case 'e': return 120;
  case 'a': case 's': return 65;
  case 'i': case 't': case 'n': return 60;
  case 'r': return 55;
  case 'u': return 50;
  case 'l': case 'o': return 45;
  case 'd': return 30;
  case 'c': return 28;
  case 'm': case 'p': return 25;
  case 0xE9: return 18; // é
  case 'v': return 12;
  case 'q': case 'f': return 9;
  case 'b': case 'g': return 8;
  case 'h': return 7;
  default: return c >= 'a' && c <= 'z' ? 2 : (c >= '0' && c <= '9' ? 3 : 1);
  }
}


} // namespace

Forme Preparer(const std::string& f) {
  Forme r;
  r.octets = f;
  r.blancEnTete = f[0] == ' ';
  const std::size_t debut = r.blancEnTete && f.size() > 1 ? 1 : 0;
  // Which word of the form a position is in, and its place in that word.
  std::vector<int> mot(f.size()), place(f.size());
  for (std::size_t k = 0, m = 0, l = 0; k < f.size(); ++k) {
    if (f[k] == ' ') ++m, l = 0;
    else ++l;
    mot[k] = static_cast<int>(m);
    place[k] = static_cast<int>(l);
  }
  // A letter's frequency, three times higher as the second or third letter of a word (mostly
  // vowels, which follow the first letter far more often than elsewhere).
  auto rarete = [&](std::size_t k) {
    const int p = Frequence(static_cast<unsigned char>(f[k]));
    return place[k] == 2 || place[k] == 3 ? 3 * p : p;
  };
  // The rarest byte, then the rarest one in another word (two letters of one word go together as
  // often as that word occurs, two letters of two words much less often), else the rarest one at
  // least two places away from it (neighbouring letters go together too often), else the rarest
  // other one; between equals, the one farther away.
  std::size_t i = debut;
  for (std::size_t k = debut; k < f.size(); ++k)
    if (f[k] != ' ' && (f[i] == ' ' || rarete(k) <= rarete(i))) i = k;
  const auto distance = [&](std::size_t k) { return k > i ? k - i : i - k; };
  auto rarestePourvuQue = [&](auto&& permis) {
    std::size_t j = i;
    for (std::size_t k = debut; k < f.size(); ++k)
      if (k != i && permis(k) &&
          (j == i || rarete(k) < rarete(j) || (rarete(k) == rarete(j) && distance(k) > distance(j))))
        j = k;
    return j;
  };
  const auto lettre = [&](std::size_t k) { return f[k] != ' '; };
  std::size_t j = rarestePourvuQue([&](std::size_t k) { return lettre(k) && mot[k] != mot[i]; });
  if (j == i) j = rarestePourvuQue([&](std::size_t k) { return lettre(k) && distance(k) >= 2; });
  if (j == i) j = rarestePourvuQue(lettre);
  if (j == i) j = rarestePourvuQue([](std::size_t) { return true; }); // one letter, or one and blanks
  r.i = static_cast<std::uint32_t>(std::min(i, j));
  r.j = static_cast<std::uint32_t>(std::max(i, j));
  r.huitI = 0x0101010101010101ULL * static_cast<unsigned char>(f[r.i]);
  r.huitJ = 0x0101010101010101ULL * static_cast<unsigned char>(f[r.j]);
  return r;
}

namespace {

std::uint64_t Huit(const char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

// Whether a form begins at a position in [debut, fin) of the normalised bytes buf[0, n), eight
// positions at a time in 64-bit words: a zero byte of (bytes ^ anchor) | (bytes ^ anchor) marks
// a position where both anchors of a form match.  Reads up to fin + 7 + the longest form.
bool ChercherPortable(const char* buf, std::size_t debut, std::size_t fin, std::size_t n,
                      const std::vector<Forme>& formes, bool) {
  constexpr std::uint64_t Uns = 0x0101010101010101ULL, Hauts = 0x8080808080808080ULL;
  const std::uint64_t blancs = Uns * ' ';
  for (std::size_t p = debut; p < fin; p += 8) {
    const std::uint64_t tete = Huit(buf + p) ^ blancs;
    for (const Forme& f : formes) {
      std::uint64_t x = (Huit(buf + p + f.i) ^ f.huitI) | (Huit(buf + p + f.j) ^ f.huitJ);
      if (f.blancEnTete) x |= tete;
      if (((x - Uns) & ~x & Hauts) == 0) continue; // no zero byte
      for (std::size_t q = p; q < p + 8 && q < fin; ++q)
        if (q + f.octets.size() <= n && std::memcmp(buf + q, f.octets.data(), f.octets.size()) == 0) return true;
    }
  }
  return false;
}


#if ORV_AVX2_POSSIBLE

#define ORV_AVX2_EN_LIGNE ORV_AVX2 __attribute__((always_inline)) inline

ORV_AVX2_EN_LIGNE std::uint64_t Masque(__m256i a, __m256i b) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(a)) |
         (static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(b))) << 32);
}

ORV_AVX2_EN_LIGNE __m256i Charger(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// n bytes normalised onto `out`, 64 at a time; the last short block goes through a copy padded
// with dropped bytes.  `out` needs 64 bytes of room beyond the normalised bytes.
ORV_AVX2 char* NormaliserAvx2(const char* p, std::size_t n, char* out, std::uint64_t& apresMotEntree,
                              std::uint64_t& sautsEntree) {
  const Tables& t = LesTables();
  const __m256i bas = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.bas.data())));
  const __m256i haut = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.haut.data())));
  const __m256i quinze = _mm256_set1_epi8(0x0F), bit5 = _mm256_set1_epi8(0x20), zero = _mm256_setzero_si256();
  const __m256i blanc = _mm256_set1_epi8(' '), sautLigne = _mm256_set1_epi8('\n');
  const __m256i rang0 = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                         23, 24, 25, 26, 27, 28, 29, 30, 31);
  const __m256i rang1 = _mm256_add_epi8(rang0, _mm256_set1_epi8(32));
  const auto& tassement = t.tassement;
  std::uint64_t apresMot = apresMotEntree, sauts = 0;
  alignas(32) char reste[64];
  for (std::size_t i = 0; i < n; i += 64) {
    _mm_prefetch(p + i + 4096, _MM_HINT_T0); // as in NormaliserAvx512
    const char* bloc = p + i;
    if (n - i < 64) {
      std::memset(reste, 0, sizeof reste);
      std::memcpy(reste, bloc, n - i);
      bloc = reste;
    }
    const __m256i v0 = Charger(bloc), v1 = Charger(bloc + 32);
    const __m256i c0 = _mm256_and_si256(_mm256_shuffle_epi8(bas, _mm256_and_si256(v0, quinze)),
                                        _mm256_shuffle_epi8(haut, _mm256_and_si256(_mm256_srli_epi16(v0, 4), quinze)));
    const __m256i c1 = _mm256_and_si256(_mm256_shuffle_epi8(bas, _mm256_and_si256(v1, quinze)),
                                        _mm256_shuffle_epi8(haut, _mm256_and_si256(_mm256_srli_epi16(v1, 4), quinze)));
    const std::uint64_t blancs = Masque(c0, c1);
    const std::uint64_t ecartes = Masque(_mm256_cmpeq_epi8(c0, zero), _mm256_cmpeq_epi8(c1, zero));
    const std::uint64_t mots = ~(blancs | ecartes);
    // A blank is kept when the last byte kept before it is a word character.  Adding the word
    // characters (and the carry from the previous block) to the runs of non-blanks carries
    // exactly into the blank that ends each run holding one.
    const std::uint64_t gardes = mots | ((~blancs + mots + apresMot) & blancs);
    const std::uint64_t presents = mots | blancs;
    if (presents) apresMot = (mots >> (63 - __builtin_clzll(presents))) & 1;
    // Kept characters in lower case (bit 5 set), blanks as " ".
    const __m256i o0 = _mm256_blendv_epi8(_mm256_or_si256(v0, bit5), blanc, c0);
    const __m256i o1 = _mm256_blendv_epi8(_mm256_or_si256(v1, bit5), blanc, c1);
    const std::uint64_t retires = ~gardes;
    if (__builtin_expect((retires & (retires - 1)) == 0, 1)) {
      // No byte or a single one to take out (most blocks): the bytes after it move down by one,
      // with no branch between the two cases.
      const int k = retires ? __builtin_ctzll(retires) : 64;
      sauts |= retires & static_cast<std::uint64_t>(bloc[k & 63] == '\n');
      const __m256i s0 = _mm256_alignr_epi8(_mm256_permute2x128_si256(o0, o1, 0x21), o0, 1);
      const __m256i s1 = _mm256_alignr_epi8(_mm256_permute2x128_si256(o1, o1, 0x81), o1, 1);
      const __m256i avant = _mm256_set1_epi8(static_cast<char>(k - 1));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_blendv_epi8(o0, s0, _mm256_cmpgt_epi8(rang0, avant)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                          _mm256_blendv_epi8(o1, s1, _mm256_cmpgt_epi8(rang1, avant)));
      out += 64 - (retires != 0);
      continue;
    }
    sauts |= Masque(_mm256_cmpeq_epi8(v0, sautLigne), _mm256_cmpeq_epi8(v1, sautLigne));
    // Eight bytes at a time, the kept ones moved to the front.
    const __m128i q[4] = {_mm256_castsi256_si128(o0), _mm256_extracti128_si256(o0, 1), _mm256_castsi256_si128(o1),
                          _mm256_extracti128_si256(o1, 1)};
    for (unsigned k = 0; k < 4; ++k) {
      const unsigned m = static_cast<unsigned>(gardes >> (16 * k)) & 0xFFFFu;
      const __m128i ctl = _mm_unpacklo_epi64(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(tassement[m & 0xFF].data())),
          _mm_add_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(tassement[m >> 8].data())), _mm_set1_epi8(8)));
      const __m128i x = _mm_shuffle_epi8(q[k], ctl);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), x);
      out += __builtin_popcount(m & 0xFF);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_unpackhi_epi64(x, x));
      out += __builtin_popcount(m >> 8);
    }
  }
  apresMotEntree = apresMot;
  sautsEntree |= sauts;
  return out;
}

// The rare block where some form's bytes matched: each form checked where its own bytes match.
ORV_AVX2 __attribute__((noinline)) bool CandidatsAvx2(const char* buf, std::size_t p, std::size_t fin, std::size_t n,
                                                     const Forme* formes, int nb) {
  const __m256i b = _mm256_cmpeq_epi8(Charger(buf + p), _mm256_set1_epi8(' '));
  const std::uint32_t dansLaPlage = fin - p < 32 ? (std::uint32_t{1} << (fin - p)) - 1 : ~std::uint32_t{0};
  for (int k = 0; k < nb; ++k) {
    const Forme& f = formes[k];
    __m256i m = _mm256_and_si256(_mm256_cmpeq_epi8(Charger(buf + f.i + p), _mm256_set1_epi8(f.octets[f.i])),
                                 _mm256_cmpeq_epi8(Charger(buf + f.j + p), _mm256_set1_epi8(f.octets[f.j])));
    if (f.blancEnTete) m = _mm256_and_si256(m, b);
    std::uint32_t bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(m)) & dansLaPlage;
    while (bits) {
      const std::size_t q = p + static_cast<std::size_t>(__builtin_ctz(bits));
      bits &= bits - 1;
      if (q + f.octets.size() <= n && std::memcmp(buf + q, f.octets.data(), f.octets.size()) == 0) return true;
    }
  }
  return false;
}

// Whether a form begins at a position in [debut, fin) of the normalised bytes buf[0, n).  Reads
// up to fin + 31 + the longest form.  `TousBlancs`: every form begins with a blank (as the
// normalised forms do), looked for once for all of them.
template <int N, bool TousBlancs>
ORV_AVX2 bool ChercherAvx2(const char* buf, std::size_t debut, std::size_t fin, std::size_t n, const Forme* formes) {
  __m256i ci[N], cj[N], tete[N];
  const char* pi[N];
  const char* pj[N];
  const __m256i blanc = _mm256_set1_epi8(' ');
  for (int k = 0; k < N; ++k) {
    const Forme& f = formes[k];
    ci[k] = _mm256_set1_epi8(f.octets[f.i]);
    cj[k] = _mm256_set1_epi8(f.octets[f.j]);
    pi[k] = buf + f.i;
    pj[k] = buf + f.j;
    tete[k] = f.blancEnTete ? _mm256_setzero_si256() : _mm256_set1_epi8(-1);
  }
  for (std::size_t p = debut; p < fin; p += 32) {
    const __m256i b = _mm256_cmpeq_epi8(Charger(buf + p), blanc);
    __m256i acc = _mm256_setzero_si256();
    for (int k = 0; k < N; ++k) {
      __m256i m = _mm256_and_si256(_mm256_cmpeq_epi8(Charger(pi[k] + p), ci[k]), _mm256_cmpeq_epi8(Charger(pj[k] + p), cj[k]));
      if (!TousBlancs) m = _mm256_and_si256(m, _mm256_or_si256(b, tete[k]));
      acc = _mm256_or_si256(acc, m);
    }
    if (TousBlancs) acc = _mm256_and_si256(acc, b);
    if (__builtin_expect(_mm256_testz_si256(acc, acc), 1)) continue;
    if (CandidatsAvx2(buf, p, fin, n, formes, N)) return true;
  }
  return false;
}

// The same with AVX-512: 64 bytes at a time, the masks in mask registers, and the kept bytes
// moved together by one instruction (VBMI2), so that a block holding dropped bytes costs no more
// than another.
#define ORV_AVX512_EN_LIGNE ORV_AVX512 __attribute__((always_inline)) inline

ORV_AVX512_EN_LIGNE char* Bloc512(__m512i v, char* out, std::uint64_t& apresMot, __mmask64& sauts, __m512i bas,
                                  __m512i haut) {
  const __m512i quinze = _mm512_set1_epi8(0x0F);
  const __m512i c = _mm512_and_si512(_mm512_shuffle_epi8(bas, _mm512_and_si512(v, quinze)),
                                     _mm512_shuffle_epi8(haut, _mm512_and_si512(_mm512_srli_epi16(v, 4), quinze)));
  const std::uint64_t blancs = _mm512_movepi8_mask(c);
  const std::uint64_t presents = _mm512_test_epi8_mask(c, c);
  const std::uint64_t mots = presents & ~blancs;
  const std::uint64_t gardes = mots | ((~blancs + mots + apresMot) & blancs);
  if (presents) apresMot = (mots >> (63 - __builtin_clzll(presents))) & 1;
  sauts = _kor_mask64(sauts, _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n')));
  const __m512i o = _mm512_mask_blend_epi8(blancs, _mm512_or_si512(v, _mm512_set1_epi8(0x20)), _mm512_set1_epi8(' '));
  _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(gardes, o));
  return out + __builtin_popcountll(gardes);
}

ORV_AVX512 char* NormaliserAvx512(const char* p, std::size_t n, char* out, std::uint64_t& apresMotEntree,
                                  std::uint64_t& sautsEntree) {
  const Tables& t = LesTables();
  // (The masked form of the broadcast: the plain one trips GCC 12's uninitialised-use warning.)
  const __m512i bas = _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(t.bas.data())));
  const __m512i haut = _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(t.haut.data())));
  std::uint64_t apresMot = apresMotEntree;
  __mmask64 sauts = 0;
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    // The bytes that follow, asked for while these are worked on: a value is read from a theme
    // mapped in memory, where the next lines come from main memory; the line reader finds them
    // arrived.
    _mm_prefetch(p + i + 4096, _MM_HINT_T0);
    out = Bloc512(_mm512_loadu_si512(p + i), out, apresMot, sauts, bas, haut);
  }
  // The bytes past the end read as 0, a dropped byte (and are not read at all).
  if (i < n)
    out = Bloc512(_mm512_maskz_loadu_epi8((__mmask64{1} << (n - i)) - 1, p + i), out, apresMot, sauts, bas, haut);
  apresMotEntree = apresMot;
  sautsEntree |= sauts;
  return out;
}

// A UTF-8 piece, 64 bytes at a time.  A block of ASCII and sequences of two bytes (most French
// text: the accented letters, œ) is normalised as it stands: a letter from U+00A0 to U+00FF
// becomes its Windows-1252 byte in place of its second byte, and every other byte of a sequence a
// dropped byte (0), as Tables::utf8Direct allows.  A block holding anything else (a sequence of
// three or four bytes, bytes that are not UTF-8) goes through its Windows-1252 form.
ORV_AVX512 __attribute__((noinline)) char* NormaliserUtf8Avx512(const char* p, std::size_t n, char* out,
                                                                std::uint64_t& apresMotEntree,
                                                                std::uint64_t& sautsEntree) {
  const Tables& t = LesTables();
  if (!t.utf8Direct) return NormaliserUtf8ParConversion<NormaliserAvx512>(p, n, out, apresMotEntree, sautsEntree);
  const __m512i bas = _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(t.bas.data())));
  const __m512i haut = _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(t.haut.data())));
  const __m512i x80 = _mm512_set1_epi8(static_cast<char>(0x80)), xC0 = _mm512_set1_epi8(static_cast<char>(0xC0));
  const __m512i xC2 = _mm512_set1_epi8(static_cast<char>(0xC2)), xC3 = _mm512_set1_epi8(static_cast<char>(0xC3));
  const __m512i xDF = _mm512_set1_epi8(static_cast<char>(0xDF)), xA0 = _mm512_set1_epi8(static_cast<char>(0xA0));
  const __m512i x40 = _mm512_set1_epi8(0x40);
  std::uint64_t apresMot = apresMotEntree, autresSauts = 0;
  __mmask64 sauts = 0;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t reste = n - i;
    std::uint64_t dedans = reste >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << reste) - 1;
    _mm_prefetch(p + i + 4096, _MM_HINT_T0); // as in NormaliserAvx512
    __m512i v = _mm512_maskz_loadu_epi8(dedans, p + i);
    const std::uint64_t hors = _mm512_cmpge_epu8_mask(v, x80);
    if (hors == 0) {
      out = Bloc512(v, out, apresMot, sauts, bas, haut);
      i += std::min<std::size_t>(64, reste);
      continue;
    }
    std::uint64_t tetes = _mm512_mask_cmple_epu8_mask(_mm512_cmpge_epu8_mask(v, xC2), v, xDF);
    // A lead byte ending a full block: its sequence is left whole to the next block.
    if (tetes >> 63) dedans &= ~(std::uint64_t{1} << 63);
    tetes &= dedans;
    const std::uint64_t suites = _mm512_mask_cmplt_epu8_mask(hors & dedans, v, xC0);
    if (suites == (tetes << 1) && (hors & dedans) == (tetes | suites)) {
      const std::uint64_t plus40 = (_mm512_mask_cmpeq_epi8_mask(tetes, v, xC3)) << 1;
      const std::uint64_t tels = (_mm512_mask_cmpeq_epi8_mask(tetes, v, xC2) << 1) & _mm512_cmpge_epu8_mask(v, xA0);
      v = _mm512_mask_add_epi8(v, plus40, v, x40);
      v = _mm512_maskz_mov_epi8(dedans & ~tetes & ~(suites & ~(plus40 | tels)), v);
      out = Bloc512(v, out, apresMot, sauts, bas, haut);
      i += static_cast<std::size_t>(__builtin_popcountll(dedans));
      continue;
    }
    const std::size_t fin = CoupureUtf8(std::string_view(p, n), i + std::min<std::size_t>(64, reste));
    out = NormaliserUtf8ParConversion<NormaliserAvx512>(p + i, fin - i, out, apresMot, autresSauts);
    i = fin;
  }
  apresMotEntree = apresMot;
  sautsEntree |= sauts | autresSauts;
  return out;
}

// Whether the form begins at q: one masked comparison for a form of up to 64 bytes (all the forms
// a criterion box holds), which reads no byte past the form's length.
ORV_AVX512_EN_LIGNE bool EgalAvx512(const char* buf, std::size_t q, std::size_t n, const Forme& f) {
  const std::size_t l = f.octets.size();
  if (q + l > n) return false;
  if (l > 64) return std::memcmp(buf + q, f.octets.data(), l) == 0;
  const __mmask64 m = l == 64 ? ~__mmask64{0} : (__mmask64{1} << l) - 1;
  return _mm512_mask_cmpneq_epi8_mask(m, _mm512_maskz_loadu_epi8(m, buf + q),
                                      _mm512_maskz_loadu_epi8(m, f.octets.data())) == 0;
}

// The rare block where some form's bytes matched: each form checked where its own bytes match.
ORV_AVX512 __attribute__((noinline)) bool CandidatsAvx512(const char* buf, std::size_t p, std::size_t fin,
                                                         std::size_t n, const Forme* formes, const __mmask64* m,
                                                         int nb) {
  const __mmask64 dansLaPlage = fin - p < 64 ? (__mmask64{1} << (fin - p)) - 1 : ~__mmask64{0};
  for (int k = 0; k < nb; ++k)
    for (std::uint64_t bits = m[k] & dansLaPlage; bits; bits &= bits - 1)
      if (EgalAvx512(buf, p + static_cast<std::size_t>(__builtin_ctzll(bits)), n, formes[k])) return true;
  return false;
}

template <int N, bool TousBlancs>
ORV_AVX512 bool ChercherAvx512(const char* buf, std::size_t debut, std::size_t fin, std::size_t n, const Forme* formes) {
  __m512i ci[N], cj[N];
  const char* pi[N];
  const char* pj[N];
  __mmask64 tete[N];
  const __m512i blanc = _mm512_set1_epi8(' ');
  for (int k = 0; k < N; ++k) {
    const Forme& f = formes[k];
    ci[k] = _mm512_set1_epi8(f.octets[f.i]);
    cj[k] = _mm512_set1_epi8(f.octets[f.j]);
    pi[k] = buf + f.i;
    pj[k] = buf + f.j;
    tete[k] = f.blancEnTete ? 0 : ~__mmask64{0};
  }
  for (std::size_t p = debut; p < fin; p += 64) {
    const __mmask64 b = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(buf + p), blanc);
    // Each form's positions kept apart, so that the rare block with a match checks each form only
    // where its own bytes match.
    __mmask64 m[N];
    __mmask64 acc = 0;
    for (int k = 0; k < N; ++k) {
      m[k] = _mm512_mask_cmpeq_epi8_mask(_mm512_mask_cmpeq_epi8_mask(TousBlancs ? b : _kor_mask64(b, tete[k]),
                                                                     _mm512_loadu_si512(pi[k] + p), ci[k]),
                                         _mm512_loadu_si512(pj[k] + p), cj[k]);
      acc = _kor_mask64(acc, m[k]);
    }
    if (__builtin_expect(_kortestz_mask64_u8(acc, acc), 1)) continue;
    if (CandidatsAvx512(buf, p, fin, n, formes, m, N)) return true;
  }
  return false;
}

// The searches of one instruction set, for the dispatch below.
struct Avx2 {
  template <int N, bool TousBlancs>
  static bool chercher(const char* buf, std::size_t debut, std::size_t fin, std::size_t n, const Forme* formes) {
    return ChercherAvx2<N, TousBlancs>(buf, debut, fin, n, formes);
  }
};

struct Avx512 {
  template <int N, bool TousBlancs>
  static bool chercher(const char* buf, std::size_t debut, std::size_t fin, std::size_t n, const Forme* formes) {
    return ChercherAvx512<N, TousBlancs>(buf, debut, fin, n, formes);
  }
};

// Four forms (the criterion boxes) at a time, each count of forms and each blank rule a loop of
// its own, with its anchors held in registers.
template <class Jeu, bool TousBlancs>
bool ChercherParQuatre(const char* buf, std::size_t debut, std::size_t fin, std::size_t n,
                       const std::vector<Forme>& formes) {
  for (std::size_t k = 0; k < formes.size(); k += 4) {
    const Forme* f = formes.data() + k;
    bool r = false;
    switch (std::min<std::size_t>(4, formes.size() - k)) {
    case 1: r = Jeu::template chercher<1, TousBlancs>(buf, debut, fin, n, f); break;
    case 2: r = Jeu::template chercher<2, TousBlancs>(buf, debut, fin, n, f); break;
    case 3: r = Jeu::template chercher<3, TousBlancs>(buf, debut, fin, n, f); break;
    default: r = Jeu::template chercher<4, TousBlancs>(buf, debut, fin, n, f); break;
    }
    if (r) return true;
  }
  return false;
}

template <class Jeu>
bool ChercherParQuatre(const char* buf, std::size_t debut, std::size_t fin, std::size_t n,
                       const std::vector<Forme>& formes, bool tousBlancs) {
  return tousBlancs ? ChercherParQuatre<Jeu, true>(buf, debut, fin, n, formes)
                    : ChercherParQuatre<Jeu, false>(buf, debut, fin, n, formes);
}

#endif

} // namespace

// ---------------------------------------------------------------------------------------------
// Which code runs
// ---------------------------------------------------------------------------------------------

CodeVectoriel Materiel() {
  static const CodeVectoriel m = [] {
#if ORV_AVX2_POSSIBLE
    if (!LesTables().vecteurs || !__builtin_cpu_supports("popcnt")) return CodeVectoriel::Portable;
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi2"))
      return CodeVectoriel::Avx512;
    if (__builtin_cpu_supports("avx2")) return CodeVectoriel::Avx2;
#endif
    return CodeVectoriel::Portable;
  }();
  return m;
}

namespace {
std::atomic<int> plafond{static_cast<int>(CodeVectoriel::Avx512)};
} // namespace

void Limiter(CodeVectoriel c) { plafond.store(static_cast<int>(c)); }

bool TablesVectorielles() { return LesTables().vecteurs; }

bool Utf8Direct() { return LesTables().utf8Direct; }

std::size_t CoupureUtf8(std::string_view valeur, std::size_t fin) {
  // A character is at most four bytes: past three continuation bytes, a new one begins.
  for (int k = 0; k < 3 && fin < valeur.size() && (static_cast<unsigned char>(valeur[fin]) & 0xC0) == 0x80; ++k) ++fin;
  return fin;
}


Code CodeEnService() {
  const int niveau = std::min(static_cast<int>(Materiel()), plafond.load(std::memory_order_relaxed));
#if ORV_AVX2_POSSIBLE
  if (niveau == static_cast<int>(CodeVectoriel::Avx512))
    return {NormaliserAvx512, ChercherParQuatre<Avx512>, NormaliserUtf8Avx512};
  if (niveau == static_cast<int>(CodeVectoriel::Avx2))
    return {NormaliserAvx2, ChercherParQuatre<Avx2>, NormaliserUtf8ParConversion<NormaliserAvx2>};
#else
  (void)niveau;
#endif
  return {NormaliserPortable, ChercherPortable, NormaliserUtf8ParConversion<NormaliserPortable>};
}

} // namespace orv::consultation::vectoriel
