#include "toolkit/OrdreFrancais.h"

#include "store/Texte.h"

#include <QLocale>
#include <bit>
#include <algorithm>
#include <vector>

namespace orv::ui {

QCollator CollateurFrancais() {
  QCollator c{QLocale(QLocale::French, QLocale::France)};
  c.setCaseSensitivity(Qt::CaseInsensitive);
  c.setNumericMode(false);
  c.setIgnorePunctuation(false);
  return c;
}

namespace {

// The characters with a primary weight of their own: printable ASCII and the signs of
// Windows-1252 that are not letters.  Accented letters take their base letter's weight, ligatures
// the weights of their two letters, superscripts and the like those of the character they stand
// for (below).
constexpr char16_t Signes[] = {u'\u00A1', u'\u00A2', u'\u00A3', u'\u00A4', u'\u00A5', u'\u00A6', u'\u00A7',
                               u'\u00A9', u'\u00AB', u'\u00AC', u'\u00AE', u'\u00B0', u'\u00B1', u'\u00B6',
                               u'\u00B7', u'\u00BB', u'\u00BF', u'\u00D7', u'\u00F7', u'\u20AC', u'\u2018',
                               u'\u2019', u'\u201A', u'\u201C', u'\u201D', u'\u201E', u'\u2013', u'\u2014',
                               u'\u2020', u'\u2021', u'\u2022', u'\u2030', u'\u2039', u'\u203A'};

// Two letters in one character.
struct Ligature {
  char16_t c;
  char premiere, seconde;
};
constexpr Ligature Ligatures[] = {{u'\u0153', 'o', 'e'}, {u'\u0152', 'O', 'E'}, {u'\u00E6', 'a', 'e'},
                                  {u'\u00C6', 'A', 'E'}, {u'\u00DF', 's', 's'}};

} // namespace

const OrdreFrancais& OrdreFrancais::Instance() {
  static const OrdreFrancais ordre;
  return ordre;
}

OrdreFrancais::OrdreFrancais() : collateur_(CollateurFrancais()) {
  // The characters of their own weight, in the collator's order; two of them share a weight when
  // neither decides against the other followed by a later letter ("xz" after "ya" and "yz" after
  // "xa"), whatever their accents or case.
  std::vector<char16_t> bases;
  for (char16_t c = 0x20; c < 0x7F; ++c) bases.push_back(c);
  bases.insert(bases.end(), std::begin(Signes), std::end(Signes));
  std::stable_sort(bases.begin(), bases.end(), [&](char16_t a, char16_t b) {
    return collateur_.compare(QString(QChar(a)), QString(QChar(b))) < 0;
  });
  auto memePoids = [&](char16_t a, char16_t b) {
    const QString x{QChar(a)}, y{QChar(b)};
    return collateur_.compare(x + u'z', y + u'a') > 0 && collateur_.compare(y + u'z', x + u'a') > 0;
  };
  std::uint16_t rang = 0;
  for (std::size_t i = 0; i < bases.size(); ++i) {
    if (i == 0 || !memePoids(bases[i - 1], bases[i])) ++rang;
    table_[bases[i]].rangs[0] = rang;
    table_[bases[i]].connu = true;
  }
  // Letters with an accent (é: e and the acute accent), and characters that stand for another
  // (² for 2, the no-break space for the space): the weight of that character.
  for (char16_t c = 0xA0; c < Limite; ++c) {
    if (table_[c].connu) continue;
    const QChar q(c);
    const QString d = q.decomposition();
    if (d.isEmpty() || d.front().unicode() >= Limite || !table_[d.front().unicode()].connu) continue;
    const bool accent = q.decompositionTag() == QChar::Canonical && d.size() == 2 && d[1].isMark();
    const bool alias = q.decompositionTag() != QChar::Canonical && d.size() == 1;
    if (!accent && !alias) continue;
    table_[c] = table_[d.front().unicode()];
  }
  for (const Ligature& l : Ligatures) {
    table_[l.c].rangs = {table_[static_cast<char16_t>(l.premiere)].rangs[0],
                         table_[static_cast<char16_t>(l.seconde)].rangs[0], 0};
    table_[l.c].connu = true;
  }
  rangMaximal_ = rang;
}

bool OrdreFrancais::connu(QStringView texte) const {
  for (QChar c : texte)
    if (c.unicode() >= Limite || !table_[c.unicode()].connu) return false;
  return true;
}

std::uint16_t OrdreFrancais::rangSuivant(QStringView t, qsizetype& n, int& k) const {
  while (n < t.size()) {
    // A character outside the table (which the callers keep out) sorts last.
    if (t[n].unicode() >= Limite || !table_[t[n].unicode()].connu) return 0xFFFF;
    const auto& r = table_[t[n].unicode()].rangs;
    if (k < 3 && r[static_cast<std::size_t>(k)] != 0) return r[static_cast<std::size_t>(k++)];
    ++n;
    k = 0;
  }
  return 0;
}

int OrdreFrancais::comparer(QStringView a, QStringView b) const {
  // The same characters give the same weights: the walk starts at the first that differs (titles
  // of one theme often share their first words).
  const qsizetype n = std::min(a.size(), b.size());
  qsizetype debut = 0;
  while (debut < n && a[debut] == b[debut]) ++debut;
  if (debut == a.size() && debut == b.size()) return 0;
  // The two texts' primary weights side by side, a ligature giving two.
  qsizetype i = debut, j = debut;
  int ki = 0, kj = 0;
  for (;;) {
    const std::uint16_t x = rangSuivant(a, i, ki), y = rangSuivant(b, j, kj);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) break;
  }
  // The same letters: the accents, the ligatures and the rest decide, as the collator says.
  return collateur_.compare(a, b);
}

int OrdreFrancais::comparerDebut(QStringView texte, QStringView debut) const {
  qsizetype i = 0, j = 0;
  int ki = 0, kj = 0;
  for (;;) {
    const std::uint16_t y = rangSuivant(debut, j, kj);
    if (y == 0) return 0;
    const std::uint16_t x = rangSuivant(texte, i, ki);
    if (x != y) return x < y ? -1 : 1;
  }
}

// ---------------------------------------------------------------------------------------------
// Keys of title entries
// ---------------------------------------------------------------------------------------------

ClesFrancaises::ClesFrancaises() : ordre_(OrdreFrancais::Instance()) {
  bits_ = static_cast<unsigned>(std::bit_width(static_cast<unsigned>(ordre_.rangMaximal())));
  rangsParMot_ = 64 / bits_;
  for (unsigned o = 0; o < 256; ++o) {
    cp1252_[o] = ordre_.rangs(orv::CaractereCp1252(static_cast<unsigned char>(o)));
    const std::uint16_t* r = cp1252_[o];
    if (r != nullptr && r[1] == 0) {
      simples1252_[o] = r[0];
      if (o < 0x80) simplesUtf8_[o] = r[0];
    }
  }
}

bool ClesFrancaises::premiereCleSimple(std::string_view titre, std::size_t blancs, std::string_view identifiant,
                                       const std::array<std::uint16_t, 256>& simples, Cle& cle, bool& fini) const {
  // The ranks go into `mot` one after the other, the first in the highest bits, as cle() packs them.
  const std::size_t total = rangsParCle(), parMot = rangsParMot_;
  const unsigned bits = bits_;
  std::size_t n = 0, mots = 0, dansMot = 0;
  std::uint64_t mot = 0;
  auto pousser = [&](std::uint64_t r) {
    mot = mot << bits | r;
    if (++dansMot == parMot) {
      cle[mots++] = mot;
      mot = 0;
      dansMot = 0;
    }
  };
  // The characters up to the key's end, then one more, which tells that the entry goes on.
  auto parcourir = [&](std::string_view s) {
    const std::size_t k = std::min(s.size(), total - n);
    for (std::size_t i = 0; i < k; ++i) {
      const std::uint16_t r = simples[static_cast<unsigned char>(s[i])];
      if (r == 0) return false;
      pousser(r);
    }
    n += k;
    if (k < s.size()) {
      if (simples[static_cast<unsigned char>(s[k])] == 0) return false;
      ++n;
    }
    return true;
  };
  if (!parcourir(titre)) return false;
  if (n <= total && blancs > 0) {
    const std::uint16_t blanc = simples[static_cast<unsigned char>(' ')];
    if (blanc == 0) return false;
    const std::size_t k = std::min(blancs, total - n);
    for (std::size_t b = 0; b < k; ++b) pousser(blanc);
    n += k;
    if (k < blancs) ++n;
  }
  if (n <= total && !parcourir(identifiant)) return false;
  if (dansMot > 0) cle[mots++] = mot << (bits * (parMot - dansMot));
  for (; mots < Mots; ++mots) cle[mots] = 0;
  fini = n <= total;
  return true;
}

namespace {

// The characters of UTF-8 bytes, one at a time; a byte that does not begin a valid sequence gives
// a character outside every table (the collator then decides, on the text the list shows).
char32_t CaractereUtf8(std::string_view s, std::size_t& i) {
  constexpr char32_t Invalide = 0x110000;
  const auto o = static_cast<unsigned char>(s[i++]);
  if (o < 0x80) return o;
  const std::size_t n = o >= 0xC2 && o < 0xE0 ? 1 : o >= 0xE0 && o < 0xF0 ? 2 : o >= 0xF0 && o < 0xF5 ? 3 : 0;
  if (n == 0 || i + n > s.size()) return Invalide;
  char32_t c = o & (0x3F >> n);
  for (std::size_t k = 0; k < n; ++k) {
    const auto suite = static_cast<unsigned char>(s[i + k]);
    if ((suite & 0xC0) != 0x80) return Invalide;
    c = c << 6 | (suite & 0x3F);
  }
  i += n;
  // An overlong form is not valid UTF-8 either.
  return (n == 2 && c < 0x800) || (n == 3 && c < 0x10000) ? Invalide : c;
}

} // namespace

bool ClesFrancaises::cle(std::string_view titre, std::size_t blancs, std::string_view identifiant,
                         orv::Encodage encodage, std::size_t profondeur, Cle& cle, bool& fini) const {
  if (profondeur == 0 &&
      premiereCleSimple(titre, blancs, identifiant, orv::EnUtf8(encodage) ? simplesUtf8_ : simples1252_, cle, fini))
    return true;
  cle.fill(0);
  const std::size_t debut = profondeur * rangsParCle(), fin = debut + rangsParCle();
  std::size_t n = 0; // ranks seen
  // Where the next rank of the key goes: its word, and its shift in the word.
  std::size_t mot = 0;
  const unsigned premierDecalage = bits_ * static_cast<unsigned>(rangsParMot_ - 1);
  unsigned decalage = premierDecalage;
  auto ranger = [&](const std::uint16_t* r) {
    for (int k = 0; k < 3 && r[k] != 0; ++k, ++n) {
      if (n < debut || n >= fin) continue;
      cle[mot] |= static_cast<std::uint64_t>(r[k]) << decalage;
      if (decalage == 0) {
        ++mot;
        decalage = premierDecalage;
      } else {
        decalage -= bits_;
      }
    }
    return n <= fin; // one rank past the key tells that the entry goes on
  };
  auto parcourir = [&](std::string_view s) {
    if (!orv::EnUtf8(encodage)) {
      for (char o : s) {
        const std::uint16_t* r = cp1252_[static_cast<unsigned char>(o)];
        if (r == nullptr) return false;
        if (!ranger(r)) return true;
      }
      return true;
    }
    for (std::size_t i = 0; i < s.size();) {
      const std::uint16_t* r = ordre_.rangs(CaractereUtf8(s, i));
      if (r == nullptr) return false;
      if (!ranger(r)) return true;
    }
    return true;
  };
  if (!parcourir(titre)) return false;
  const std::uint16_t* blanc = ordre_.rangs(U' ');
  for (std::size_t b = 0; b < blancs && n <= fin; ++b) ranger(blanc);
  if (n <= fin && !parcourir(identifiant)) return false;
  fini = n <= fin;
  return true;
}

} // namespace orv::ui
