#include "Selection.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv::consultation {

namespace {

bool CommencePar(std::string_view ligne, std::string_view tag) {
  return ligne.size() >= tag.size() && ligne.compare(0, tag.size(), tag) == 0;
}

void Replier(std::string_view s, std::string& r) {
  r.resize(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) r[i] = MinusculeCp1252(s[i]);
}

} // namespace

std::string_view TagDuChamp(int champ) {
  switch (champ) {
  case ChampTexte: return TagTexte;
  case ChampAuteur: return TagAuteur;
  case ChampMotsCles: return TagMotsCles;
  default: return TagTitre;
  }
}

void EnsembleIdentifiants::ajouter(std::string_view identifiant) {
  if (identifiant.empty()) return;
  std::string cle;
  Replier(identifiant, cle);
  cles_.insert(std::move(cle));
}

bool EnsembleIdentifiants::contient(std::string_view identifiant) const {
  if (identifiant.empty()) return false;
  Replier(identifiant, tampon_);
  return cles_.count(tampon_) != 0;
}

std::string FormeRecherche(int champ, std::string_view critere) {
  if (champ == ChampMotsCles) {
    std::string f = "/";
    f.append(SansBlancs(critere));
    f.push_back('/');
    return f;
  }
  return NormaliserTexte(critere);
}

namespace {

// What NormaliserTexte makes of each byte: 0 dropped, ' ' a word separator, otherwise the kept
// (lower-case) character.  Taken from NormaliserTexte itself, so the two cannot disagree.
struct TableNormalisation {
  std::array<unsigned char, 256> sortie{};
  TableNormalisation() {
    std::string r;
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      NormaliserTexte(std::string{'a', c, 'a'}, r);
      if (r == " a a ")
        sortie[static_cast<std::size_t>(b)] = ' ';
      else if (r.size() == 5 && r[1] == 'a' && r[3] == 'a')
        sortie[static_cast<std::size_t>(b)] = static_cast<unsigned char>(r[2]);
      else
        sortie[static_cast<std::size_t>(b)] = 0;
    }
  }
};

const TableNormalisation& Table() {
  static const TableNormalisation t;
  return t;
}

// Finds whether the normalised form of a value holds one of the search forms, without building
// the normalised value.  A normalised value is one blank, its words joined by one blank, one blank;
// a search form is made the same way, so it occurs in the value exactly when its words are
// consecutive words of the value.  The value is cut into words at the separator bytes (found
// sixteen at a time); a word is normalised and compared only when its length is that of a word of
// the forms.
class Chercheur {
public:
  explicit Chercheur(const std::vector<std::string>& formes) {
    const auto& t = table_;
    // Separators and the bytes that a word can keep unchanged but for the letter case (ASCII
    // letters and digits); any other byte sends its word through the table.
    for (int b = 0; b < 256; ++b) {
      const unsigned char s = t[static_cast<std::size_t>(b)];
      simple_[static_cast<std::size_t>(b)] =
          s != 0 && s != ' ' && b < 0x80 && s == (static_cast<unsigned char>(b) | 0x20);
    }
    std::string norme;
    for (const std::string& f : formes) {
      NormaliserTexte(f, norme);
      if (norme != f) { // not a normalised form: compare the normalised values themselves
        lent_ = true;
        formesLentes_ = formes;
        return;
      }
      std::vector<int> ids;
      std::size_t debut = 1;
      while (debut < f.size()) {
        const std::size_t fin = f.find(' ', debut);
        ids.push_back(idMot(f.substr(debut, fin - debut)));
        debut = fin + 1;
      }
      if (ids.empty()) toujours_ = true; // the form " " occurs in every value
      bool tropLong = false;
      for (int id : ids) tropLong = tropLong || mots_[static_cast<std::size_t>(id)].size() >= LongueurMax;
      if (ids.size() > Historique || tropLong) {
        lent_ = true;
        formesLentes_ = formes;
        return;
      }
      formes_.push_back(std::move(ids));
    }
  }

  bool trouve(std::string_view v) {
    if (toujours_) return true;
    if (lent_) {
      NormaliserTexte(v, tampon_);
      for (const std::string& f : formesLentes_)
        if (tampon_.find(f) != std::string::npos) return true;
      return false;
    }
    if (formes_.empty()) return false;
    nbMots_ = 0;
    const std::size_t n = v.size();
    const char* p = v.data();
    std::size_t debutMot = 0;
    bool complexe = false; // the current word holds a byte other than an ASCII letter or digit
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i espace = _mm_set1_epi8(' '), apostrophe = _mm_set1_epi8('\''), tiret = _mm_set1_epi8('-');
    const __m128i bit5 = _mm_set1_epi8(0x20), signe = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i a = _mm_set1_epi8('a'), zero = _mm_set1_epi8('0');
    const __m128i n26 = _mm_set1_epi8(static_cast<char>(26 ^ 0x80)), n10 = _mm_set1_epi8(static_cast<char>(10 ^ 0x80));
    for (; i + 16 <= n; i += 16) {
      const __m128i bloc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i sep = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bloc, espace), _mm_cmpeq_epi8(bloc, apostrophe)),
                                       _mm_cmpeq_epi8(bloc, tiret));
      const __m128i lettre =
          _mm_cmplt_epi8(_mm_xor_si128(_mm_sub_epi8(_mm_or_si128(bloc, bit5), a), signe), n26);
      const __m128i chiffre = _mm_cmplt_epi8(_mm_xor_si128(_mm_sub_epi8(bloc, zero), signe), n10);
      unsigned masque = static_cast<unsigned>(_mm_movemask_epi8(sep));
      const unsigned autres =
          ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(lettre, chiffre), sep))) & 0xFFFFu;
      while (masque) {
        const unsigned pos = static_cast<unsigned>(__builtin_ctz(masque));
        masque &= masque - 1;
        const std::size_t fin = i + pos;
        const unsigned depuis = debutMot > i ? static_cast<unsigned>(debutMot - i) : 0u;
        const unsigned plage = ((1u << pos) - 1u) & ~((1u << depuis) - 1u);
        if (fin > debutMot && motFini(p + debutMot, fin - debutMot, complexe || (autres & plage) != 0)) return true;
        debutMot = fin + 1;
        complexe = false;
      }
      const unsigned depuis = debutMot > i ? static_cast<unsigned>(debutMot - i) : 0u;
      if (depuis < 16 && (autres & ~((1u << depuis) - 1u)) != 0) complexe = true;
    }
#endif
    for (; i < n; ++i) {
      const char c = p[i];
      if (c == ' ' || c == '\'' || c == '-') {
        if (i > debutMot && motFini(p + debutMot, i - debutMot, complexe)) return true;
        debutMot = i + 1;
        complexe = false;
      } else if (!simple_[static_cast<unsigned char>(c)]) {
        complexe = true;
      }
    }
    return n > debutMot && motFini(p + debutMot, n - debutMot, complexe);
  }

private:
  static constexpr std::size_t Historique = 64;
  static constexpr std::size_t LongueurMax = 64;

  static std::uint64_t Cle(const char* mot, std::size_t l) {
    std::uint64_t c = 0;
    std::memcpy(&c, mot, l < 8 ? l : 8);
    return c;
  }

  int idMot(std::string_view mot) {
    for (std::size_t k = 0; k < mots_.size(); ++k)
      if (mots_[k] == mot) return static_cast<int>(k);
    mots_.emplace_back(mot);
    const int id = static_cast<int>(mots_.size() - 1);
    if (mot.size() < LongueurMax) {
      longueurs_[mot.size()] = true;
      parLongueur_[mot.size()].push_back({Cle(mot.data(), mot.size()), id});
    }
    return id;
  }

  // A run of bytes between separators: its normalised word (possibly empty, then no word at all).
  // `complexe`: the run holds a byte that is not an ASCII letter or digit.
  bool motFini(const char* brut, std::size_t longueur, bool complexe) {
    std::size_t l = longueur;
    if (complexe) {
      // Through the table, dropping what the normalisation drops (a word never gets longer).
      std::size_t k2 = 0;
      for (std::size_t k = 0; k < longueur; ++k) {
        const unsigned char s = table_[static_cast<unsigned char>(brut[k])];
        mot_[k2 & (LongueurMax - 1)] = static_cast<char>(s);
        k2 += s != 0;
      }
      l = k2;
      if (l == 0) return false; // only dropped bytes: no word
    }
    int id = -1;
    if (l < LongueurMax && longueurs_[l]) {
      if (!complexe)
        for (std::size_t k = 0; k < l; ++k) mot_[k] = static_cast<char>(brut[k] | 0x20);
      const std::uint64_t cle = Cle(mot_.data(), l);
      for (const Entree& e : parLongueur_[l])
        if (e.cle == cle &&
            (l <= 8 || std::memcmp(mots_[static_cast<std::size_t>(e.id)].data() + 8, mot_.data() + 8, l - 8) == 0)) {
          id = e.id;
          break;
        }
    }
    historique_[nbMots_ % Historique] = id;
    ++nbMots_;
    if (id < 0) return false;
    for (const std::vector<int>& f : formes_) {
      if (f.back() != id || f.size() > nbMots_) continue;
      bool egal = true;
      for (std::size_t k = 0; k + 1 < f.size() && egal; ++k)
        egal = historique_[(nbMots_ - f.size() + k) % Historique] == f[k];
      if (egal) return true;
    }
    return false;
  }

  const std::array<unsigned char, 256>& table_ = Table().sortie;
  std::array<bool, 256> simple_{};
  std::array<bool, LongueurMax> longueurs_{};
  struct Entree {
    std::uint64_t cle;
    int id;
  };
  std::array<std::vector<Entree>, LongueurMax> parLongueur_;
  std::vector<std::string> mots_;
  std::vector<std::vector<int>> formes_;
  std::array<int, Historique> historique_{};
  std::size_t nbMots_ = 0;
  std::array<char, LongueurMax> mot_{};
  bool toujours_ = false;
  bool lent_ = false;
  std::vector<std::string> formesLentes_;
  std::string tampon_;
};

} // namespace

ResultatSelection SelectionnerDocuments(const fs::path& dossier, std::string_view fichier,
                                        const EnsembleIdentifiants& selection, int champ,
                                        const std::vector<std::string>& formes) {
  ResultatSelection r;
  LecteurLignes lecteur(dossier / fichier);
  if (fichier.empty() || !lecteur.ouvert()) {
    r.erreur = Erreur::LectureImpossible;
    return r;
  }
  const std::string_view tag = TagDuChamp(champ);
  Chercheur chercheur(champ == ChampMotsCles ? std::vector<std::string>{} : formes);
  std::string identifiant, titre, valeur;
  bool dansSelection = false;
  std::string_view ligne;
  while (lecteur.lire(ligne)) {
    if (CommencePar(ligne, TagId)) {
      identifiant.assign(ligne.substr(TagId.size()));
      // One lookup per record gives the answer of one lookup per line: the identifier only
      // changes on "[ID]" lines.
      dansSelection = selection.contient(identifiant);
    }
    if (!dansSelection) continue;
    if (CommencePar(ligne, TagTitre)) titre.assign(ligne.substr(TagTitre.size(), LongueurTitreListe));
    if (!CommencePar(ligne, tag)) continue;
    const std::string_view reste = ligne.substr(tag.size());
    bool trouve = false;
    if (champ == ChampMotsCles) {
      valeur.assign("/");
      valeur.append(reste);
      valeur.push_back('/');
      for (const std::string& forme : formes)
        if (valeur.find(forme) != std::string::npos) {
          trouve = true;
          break;
        }
    } else {
      trouve = chercheur.trouve(reste);
    }
    if (trouve) r.titres.push_back(EntreeTitre(titre, identifiant));
  }
  if (lecteur.erreur()) {
    r.titres.clear();
    r.erreur = Erreur::LectureImpossible;
  }
  return r;
}

} // namespace orv::consultation
