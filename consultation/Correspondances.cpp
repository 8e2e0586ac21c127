// The places where the selection's forms match a stored value.  The value is brought to its
// Windows-1252 form and normalised as the selection does it, each byte of the result remembering
// the bytes of the stored value it comes from; occurrences found in the result are carried back
// through that memory.  What normalisation makes of each byte is read from NormaliserTexte
// itself, so that the two can never differ.
#include "consultation/Correspondances.h"

#include "consultation/Selection.h"
#include "store/Procedures.h"

#include <algorithm>
#include <array>
#include <limits>

namespace orv::consultation {

namespace {

constexpr std::size_t Aucune = std::numeric_limits<std::size_t>::max();

// For each byte: 0 when normalisation drops it, ' ' when it separates words, else the byte it
// keeps (lower case).  Asked of NormaliserTexte between two letters.
struct TableNormalisation {
  std::array<char, 256> sortie{};
  TableNormalisation() {
    for (int b = 0; b < 256; ++b) {
      std::string s = "a";
      s.push_back(static_cast<char>(b));
      s.push_back('b');
      const std::string r = NormaliserTexte(s);
      // " ab ": dropped; " a b ": a separator; " a?b ": kept as '?'.
      if (r.size() == 5 && r[2] != ' ')
        sortie[static_cast<std::size_t>(b)] = r[2];
      else if (r.size() == 5)
        sortie[static_cast<std::size_t>(b)] = ' ';
      else
        sortie[static_cast<std::size_t>(b)] = 0;
    }
  }
};

const TableNormalisation& Table() {
  static const TableNormalisation t;
  return t;
}

// The value's Windows-1252 form, each of its bytes with the range of the stored value it comes
// from.  A Windows-1252 value is its own form: no ranges are kept.
struct Forme {
  std::string_view octets;
  std::string tampon;
  std::vector<Plage> origine; // empty: byte i comes from byte i

  Forme(std::string_view valeur, Encodage e) {
    if (!EnUtf8(e)) {
      octets = valeur;
      return;
    }
    tampon.reserve(valeur.size());
    origine.reserve(valeur.size());
    std::string morceau;
    for (std::size_t i = 0; i < valeur.size();) {
      if (static_cast<unsigned char>(valeur[i]) < 0x80) {
        tampon.push_back(valeur[i]);
        origine.push_back({i, i + 1});
        ++i;
        continue;
      }
      // A character and whatever continuation bytes follow it: a well-formed sequence never
      // reaches past them, so the piece converts as it does inside the whole value.
      std::size_t j = i + 1;
      while (j < valeur.size() && (static_cast<unsigned char>(valeur[j]) & 0xC0) == 0x80) ++j;
      FormeCp1252(valeur.substr(i, j - i), e, morceau);
      tampon.append(morceau);
      origine.insert(origine.end(), morceau.size(), Plage{i, j});
      i = j;
    }
    octets = tampon;
  }

  // The stored value's range of the form's bytes [a, b), a < b.
  Plage versValeur(std::size_t a, std::size_t b) const {
    if (origine.empty()) return {a, b};
    return {origine[a].debut, origine[b - 1].fin};
  }
};

// NormaliserTexte's result, each byte with the byte of the form it comes from (Aucune for the
// blanks added at both ends).
void Normaliser(std::string_view f, std::string& r, std::vector<std::size_t>& source) {
  const auto& table = Table().sortie;
  r.clear();
  source.clear();
  r.reserve(f.size() + 2);
  source.reserve(f.size() + 2);
  r.push_back(' ');
  source.push_back(Aucune);
  const std::size_t n = f.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t depuis = i;
    char c = f[i];
    if (c == '\r' && i + 1 < n && f[i + 1] == '\n') {
      ++i;
      c = ' ';
    } else {
      c = table[static_cast<unsigned char>(c)];
      if (c == 0) continue;
    }
    if (c == ' ' && r.back() == ' ') continue;
    r.push_back(c);
    source.push_back(depuis);
  }
  if (r.back() != ' ') {
    r.push_back(' ');
    source.push_back(Aucune);
  }
}

} // namespace

std::vector<Plage> Joindre(std::vector<Plage> plages) {
  std::sort(plages.begin(), plages.end(), [](const Plage& a, const Plage& b) { return a.debut < b.debut; });
  std::vector<Plage> r;
  for (const Plage& p : plages) {
    if (!r.empty() && p.debut <= r.back().fin)
      r.back().fin = std::max(r.back().fin, p.fin);
    else
      r.push_back(p);
  }
  return r;
}

std::vector<Plage> Correspondances(std::string_view valeur, int champ, const std::vector<std::string>& formes,
                                   Encodage encodage) {
  const Forme forme(valeur, encodage);
  std::vector<Plage> plages;
  if (champ == ChampMotsCles) {
    std::string entre = "/";
    entre.append(forme.octets);
    entre.push_back('/');
    for (const std::string& f : formes) {
      if (f.size() < 2) continue; // never made by the selection: always "/" + keyword + "/"
      for (std::size_t p = entre.find(f); p != std::string::npos; p = entre.find(f, p + 1))
        // Between the slashes: [p + 1, p + size - 1) of `entre`, one less in the value's form.
        if (f.size() > 2) plages.push_back(forme.versValeur(p, p + f.size() - 2));
    }
    return Joindre(std::move(plages));
  }
  std::string normal;
  std::vector<std::size_t> source;
  Normaliser(forme.octets, normal, source);
  for (const std::string& f : formes) {
    if (f.empty()) continue;
    for (std::size_t p = normal.find(f); p != std::string::npos; p = normal.find(f, p + 1)) {
      std::size_t a = p, b = p + f.size();
      while (a < b && normal[a] == ' ') ++a;
      while (b > a && normal[b - 1] == ' ') --b;
      if (a < b) plages.push_back(forme.versValeur(source[a], source[b - 1] + 1));
    }
  }
  return Joindre(std::move(plages));
}

bool Correspond(std::string_view valeur, int champ, const std::vector<std::string>& formes, Encodage encodage) {
  const std::string f = FormeCp1252(valeur, encodage);
  const std::string cherche = champ == ChampMotsCles ? "/" + f + "/" : NormaliserTexte(f);
  return std::any_of(formes.begin(), formes.end(),
                     [&](const std::string& forme) { return cherche.find(forme) != std::string::npos; });
}

} // namespace orv::consultation
