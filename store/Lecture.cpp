// Reading theme files: the catalogue, the listings and the records.
#include "store/Interne.h"
#include "store/Theme.h"
#include "store/Projection.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <exception>
#include <system_error>
#include <thread>
#include <unordered_set>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orv {

// ---------------------------------------------------------------------------------------------
// Messages and the hourglass hook
// ---------------------------------------------------------------------------------------------

namespace {
CrochetsAttente crochets;
}

void DefinirCrochetsAttente(CrochetsAttente c) { crochets = std::move(c); }

Attente::Attente() {
  if (crochets.debut) crochets.debut();
}

Attente::~Attente() {
  if (crochets.fin) crochets.fin();
}

// ---------------------------------------------------------------------------------------------
// Line reader
// ---------------------------------------------------------------------------------------------

namespace interne {


int OuvrirTheme(const fs::path& chemin) {
  // O_NONBLOCK: a fifo posing as a theme must not hang the program.
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

} // namespace interne

using interne::OuvrirTheme;

namespace {
constexpr std::size_t TailleTampon = 1 << 20;
} // namespace

// Lines end at a CR or a LF, so the search looks for both at once: one pass over the text, as a
// search for LF alone would make.  Sixteen bytes at a time where SSE2 is (every x86-64
// processor), thirty-two where the processor has AVX2, chosen once at run time.
namespace {

const char* FinDeLigneOctetParOctet(const char* p, const char* fin) {
  for (; p < fin; ++p)
    if (*p == '\r' || *p == '\n') return p;
  return fin;
}

#if defined(__x86_64__)
const char* FinDeLigneSse2(const char* p, const char* fin) {
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  while (fin - p >= 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf)));
    if (m != 0) return p + std::countr_zero(static_cast<unsigned>(m));
    p += 16;
  }
  return FinDeLigneOctetParOctet(p, fin);
}

__attribute__((target("avx2"))) const char* FinDeLigneAvx2(const char* p, const char* fin) {
  const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
  while (fin - p >= 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i ma = _mm256_or_si256(_mm256_cmpeq_epi8(a, cr), _mm256_cmpeq_epi8(a, lf));
    const __m256i mb = _mm256_or_si256(_mm256_cmpeq_epi8(b, cr), _mm256_cmpeq_epi8(b, lf));
    if (!_mm256_testz_si256(_mm256_or_si256(ma, mb), _mm256_or_si256(ma, mb))) {
      const std::uint64_t masque = static_cast<std::uint32_t>(_mm256_movemask_epi8(ma)) |
                                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(mb))) << 32;
      return p + std::countr_zero(masque);
    }
    p += 64;
  }
  return FinDeLigneSse2(p, fin);
}

#endif

} // namespace

const char* ChercherFinDeLigne(const char* p, const char* fin) {
#if defined(__x86_64__)
  static const auto chercheur = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? FinDeLigneAvx2 : FinDeLigneSse2;
  }();
  return chercheur(p, fin);
#else
  return FinDeLigneOctetParOctet(p, fin);
#endif
}


LecteurLignes::LecteurLignes(const fs::path& chemin, Acces acces) : fd_(OuvrirTheme(chemin)) {
  if (!fd_.ouvert()) return;
  // A small file gets a small buffer; it grows for a line that does not fit.
  struct stat st {};
  const auto taille = ::fstat(fd_, &st) == 0 ? static_cast<std::size_t>(st.st_size) : TailleTampon;
  // A file smaller than the buffer is read at once: a mapping would spare little.
  if (acces == Acces::Projection && taille > TailleTampon) {
    projection_ = std::make_unique<interne::Projection>(fd_, taille);
    if (projection_->valide()) {
      finDonnees_ = projection_->taille();
      fin_ = true;
      return;
    }
    projection_.reset();
  }
  tampon_.resize(std::max<std::size_t>(256, std::min(TailleTampon, taille + 1)));
}

LecteurLignes::LecteurLignes(const LecteurLignes& autre, std::uint64_t position) {
  if (!autre.fd_.ouvert()) return;
  fd_ = Descripteur(::fcntl(autre.fd_, F_DUPFD_CLOEXEC, 0));
  if (!fd_.ouvert()) return;
  if (autre.projection_) {
    projection_ = std::make_unique<interne::Projection>(fd_, autre.projection_->taille());
    if (projection_->valide()) {
      finDonnees_ = projection_->taille();
      debut_ = static_cast<std::size_t>(std::min<std::uint64_t>(position, finDonnees_));
      fin_ = true;
      return;
    }
    projection_.reset();
  }
  // The two readers share the file's offset: each reads at its own place (pread).
  offsetTampon_ = position;
  tampon_.resize(autre.tampon_.empty() ? TailleTampon : autre.tampon_.size());
}

LecteurLignes::~LecteurLignes() = default;

const char* LecteurLignes::octets() const { return projection_ ? projection_->debut() : tampon_.data(); }

bool LecteurLignes::remplir() {
  // Keep the start of an unfinished line at the front, then read after it.
  if (debut_ > 0) {
    std::memmove(tampon_.data(), tampon_.data() + debut_, finDonnees_ - debut_);
    offsetTampon_ += debut_;
    finDonnees_ -= debut_;
    debut_ = 0;
  }
  if (finDonnees_ == tampon_.size()) tampon_.resize(tampon_.size() * 2); // a very long line
  for (;;) {
    const ssize_t n = ::pread(fd_, tampon_.data() + finDonnees_, tampon_.size() - finDonnees_,
                              static_cast<off_t>(offsetTampon_ + finDonnees_));
    if (n > 0) {
      finDonnees_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) erreur_ = true;
    fin_ = true;
    return false;
  }
}

bool LecteurLignes::lire(std::string_view& ligne) {
  if (!fd_.ouvert()) return false;
  if (projection_) {
    // The file was cut short under the mapping: what was read may hold zeros in place of text.
    if (projection_->coupee()) {
      erreur_ = true;
      return false;
    }
    projection_->oublierAvant(debut_);
  }
  std::size_t depuis = debut_;
  for (;;) {
    const char* base = octets();
    const char* fin = base + finDonnees_;
    const char* p = ChercherFinDeLigne(base + depuis, fin);
    if (p != fin) {
      const auto q = static_cast<std::size_t>(p - base);
      std::size_t saut = 1;
      if (*p == '\r') {
        if (q + 1 == finDonnees_ && !fin_) {
          // Whether a LF follows this CR is in the bytes not read yet.
          const std::size_t dejaVu = q - debut_;
          if (!remplir() && erreur_) return false; // unreadable: no line cut short is given
          depuis = debut_ + dejaVu;
          continue;
        }
        if (q + 1 < finDonnees_ && base[q + 1] == '\n') saut = 2;
      }
      ligne = std::string_view(base + debut_, q - debut_);
      debutLigne_ = offsetTampon_ + debut_;
      finCrLf_ = saut == 2;
      debut_ = q + saut;
      ++numero_;
      return true;
    }
    if (fin_) {
      if (debut_ == finDonnees_) return false;
      // Last line without a line end.
      ligne = std::string_view(base + debut_, finDonnees_ - debut_);
      debutLigne_ = offsetTampon_ + debut_;
      finCrLf_ = false;
      debut_ = finDonnees_;
      ++numero_;
      return true;
    }
    const std::size_t dejaVu = finDonnees_ - debut_;
    if (!remplir() && erreur_) return false; // unreadable: no line cut short is given
    depuis = debut_ + dejaVu;
  }
}

LecteurPlages::LecteurPlages(const fs::path& chemin) : fd_(OuvrirTheme(chemin)) {}

bool LecteurPlages::lire(std::uint64_t debut, std::uint64_t fin, std::string& octets) {
  if (!fd_.ouvert() || fin < debut) return false;
  octets.resize(fin - debut);
  std::size_t lu = 0;
  while (lu < octets.size()) {
    const ssize_t n = ::pread(fd_, octets.data() + lu, octets.size() - lu, static_cast<off_t>(debut + lu));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false; // shortened meanwhile, or unreadable
    lu += static_cast<std::size_t>(n);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Catalogue
// ---------------------------------------------------------------------------------------------

bool FichierExiste(const fs::path& chemin) {
  if (chemin.empty()) return false;
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return ok;
}

namespace {
bool ExtensionSansCasse(std::string_view nom, std::string_view ext) {
  return nom.size() > ext.size() && EgalSansCasse(nom.substr(nom.size() - ext.size()), ext);
}

// The first line of a file, read no further than needed for a title entry.
bool PremiereLigne(const fs::path& chemin, std::string& ligne) {
  const int fd = OuvrirTheme(chemin);
  if (fd < 0) return false;
  ligne.clear();
  char tampon[4096];
  constexpr std::size_t Limite = 1 << 16;
  bool fini = false;
  while (!fini && ligne.size() < Limite) {
    const ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const char* fin = tampon + n;
    const char* p = ChercherFinDeLigne(tampon, fin);
    ligne.append(tampon, static_cast<std::size_t>(p - tampon));
    fini = p != fin;
  }
  ::close(fd);
  return true;
}
} // namespace

Empreinte EmpreinteDe(const fs::path& chemin) {
  struct stat st {};
  return ::stat(chemin.c_str(), &st) == 0 ? EmpreinteDe(st) : Empreinte{};
}

Empreinte EmpreinteDe(const struct stat& st) {
  Empreinte e;
  e.appareil = static_cast<std::uint64_t>(st.st_dev);
  e.noeud = static_cast<std::uint64_t>(st.st_ino);
  e.taille = static_cast<std::int64_t>(st.st_size);
  e.secondes = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  e.nanosecondes = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return e;
}

bool EstUnTheme(const fs::path& chemin) {
  std::string ligne;
  return PremiereLigne(chemin, ligne) && EnTetePasse(ligne);
}

std::vector<ThemeCatalogue> CatalogueDesThemes(const fs::path& dossier) {
  std::vector<ThemeCatalogue> themes;
  std::error_code ec;
  fs::directory_iterator it(dossier, ec);
  if (ec) return themes;
  std::string ligne;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string nom = it->path().filename().string();
    if (nom.empty() || nom[0] == '.' || !ExtensionSansCasse(nom, ".txt")) continue;
    std::error_code ec2;
    if (!it->is_regular_file(ec2)) continue;
    if (!PremiereLigne(it->path(), ligne)) continue;
    if (!EnTetePasse(ligne)) continue;
    const std::string_view titre = SansBlancs(SansMarque(ligne).substr(EnTeteTheme.size()));
    // Only a title outside ASCII can read differently in the two encodings: only then is the
    // whole file read to decide the theme's.
    const bool ascii = std::all_of(titre.begin(), titre.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    themes.push_back({std::string(titre), ascii ? Encodage::Windows1252 : EncodageDuTheme(it->path()), nom});
  }
  return themes;
}

std::vector<std::string> ListerThemes(const fs::path& dossier) {
  std::vector<std::string> themes;
  for (const ThemeCatalogue& t : CatalogueDesThemes(dossier))
    themes.push_back(EntreeTheme(Cp1252OuQuestion(t.titre, t.encodage), t.fichier));
  return themes;
}

// ---------------------------------------------------------------------------------------------
// Listings of one theme
// ---------------------------------------------------------------------------------------------

namespace {

// The line ends (CR or LF) among 64 bytes, one bit per byte, the first byte in the lowest bit.
std::uint64_t FinsDeLigne64(const char* p) {
#if defined(__x86_64__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  std::uint64_t m = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf))));
    m |= static_cast<std::uint64_t>(bits) << (16 * k);
  }
  return m;
#else
  std::uint64_t m = 0;
  for (int k = 0; k < 64; ++k)
    if (p[k] == '\r' || p[k] == '\n') m |= std::uint64_t{1} << k;
  return m;
#endif
}

// Calls f(line, place of the line in the file) for every line that begins with "[", as
// LecteurLignes cuts them (CR LF, a lone LF or a lone CR ends a line), in file order; a read that
// fails ends the pass with what was read before.  The listings of a theme look only at its tagged
// lines: the line ends are found 64 bytes at a time and only the byte after each is looked at, so
// that a theme of a million short records costs little more than the reading of its bytes.
template <class F> void PourChaqueLigneEntreCrochets(const fs::path& chemin, F&& f) {
  const Descripteur fd(OuvrirTheme(chemin));
  if (!fd.ouvert()) return;
  struct stat st {};
  const auto taille = ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : TailleTampon;
  // 64 bytes of room after the data: the last block of 64 is read whole, its bits beyond masked.
  constexpr std::size_t Marge = 64;
  std::string tampon(std::max<std::size_t>(256, std::min(TailleTampon, taille + 1)) + Marge, '\0');
  std::uint64_t offset = 0;     // place of tampon[0] in the file
  std::size_t donnees = 0;      // bytes held
  std::size_t debut = 0;        // start of the current line
  std::size_t cherche = 0;      // line ends searched up to here
  bool finFichier = false;
  auto ligne = [&](std::size_t fin) {
    if (fin - debut >= 1 && tampon[debut] == '[') f(std::string_view(tampon.data() + debut, fin - debut), offset + debut);
  };
  for (;;) {
    if (!finFichier) {
      if (debut > 0) {
        // The unfinished line goes to the front.
        std::memmove(tampon.data(), tampon.data() + debut, donnees - debut);
        offset += debut;
        donnees -= debut;
        cherche -= debut;
        debut = 0;
      }
      if (donnees + Marge == tampon.size()) tampon.resize((tampon.size() - Marge) * 2 + Marge); // a very long line
      const ssize_t n = ::pread(fd, tampon.data() + donnees, tampon.size() - Marge - donnees,
                                static_cast<off_t>(offset + donnees));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return; // unreadable: no line cut short is given
      if (n == 0) finFichier = true;
      donnees += static_cast<std::size_t>(n);
    }
    // A CR as the last byte read may be followed by a LF not read yet: it waits for the next read.
    bool attendre = false;
    for (std::size_t bloc = cherche & ~std::size_t{63}; bloc < donnees && !attendre; bloc += 64) {
      std::uint64_t m = FinsDeLigne64(tampon.data() + bloc);
      if (donnees - bloc < 64) m &= (std::uint64_t{1} << (donnees - bloc)) - 1;
      if (cherche > bloc) m &= ~std::uint64_t{0} << (cherche - bloc);
      while (m != 0) {
        const std::size_t q = bloc + static_cast<std::size_t>(std::countr_zero(m));
        m &= m - 1;
        if (q < debut) continue; // the LF of a CR LF
        if (tampon[q] == '\r' && q + 1 == donnees && !finFichier) {
          cherche = q;
          attendre = true;
          break;
        }
        ligne(q);
        debut = q + (tampon[q] == '\r' && q + 1 < donnees && tampon[q + 1] == '\n' ? 2 : 1);
      }
    }
    if (attendre) continue;
    cherche = donnees;
    if (finFichier) {
      if (debut < donnees) ligne(donnees); // the last line, without a line end
      return;
    }
  }
}

// In place of a function below: those lines are not looked at.
struct Rien {
  template <class... T> void operator()(T&&...) const {}
};

// Calls f(title, identifier, place of the title in the file) for every "[TITRE]" line: the title
// cut to what an entry shows, the identifier of the last "[ID]" line read before it; motCle and
// auteur see the value of every keyword and author line, in the same pass.
template <class F, class M, class A>
void PourChaqueTitreMotCleEtAuteur(const fs::path& chemin, Encodage encodage, F&& f, M&& motCle, A&& auteur) {
  constexpr bool titres = !std::is_same_v<std::decay_t<F>, Rien>;
  constexpr bool motsCles = !std::is_same_v<std::decay_t<M>, Rien>;
  constexpr bool auteurs = !std::is_same_v<std::decay_t<A>, Rien>;
  std::string id;
  PourChaqueLigneEntreCrochets(chemin, [&](std::string_view ligne, std::uint64_t position) {
    if (ligne.size() < 2) return;
    switch (ligne[1]) {
    case 'I':
      if (titres && ligne.starts_with(TagId)) id.assign(ligne.substr(TagId.size()));
      break;
    case 'T':
      if (titres && ligne.starts_with(TagTitre))
        f(CouperCaracteres(ligne.substr(TagTitre.size()), LongueurTitreListe, encodage), std::string_view(id),
          position + TagTitre.size());
      break;
    case 'M':
      if (motsCles && ligne.starts_with(TagMotsCles)) motCle(ligne.substr(TagMotsCles.size()));
      break;
    case 'A':
      if (auteurs && ligne.starts_with(TagAuteur)) auteur(ligne.substr(TagAuteur.size()));
      break;
    default: break;
    }
  });
}

template <class F> void PourChaqueTitre(const fs::path& chemin, Encodage encodage, F&& f) {
  PourChaqueTitreMotCleEtAuteur(chemin, encodage, f, Rien{}, Rien{});
}
} // namespace

std::vector<std::string> ListerTitres(const fs::path& dossier, std::string_view fichier, Encodage encodage) {
  Attente attente;
  std::vector<std::string> titres;
  PourChaqueTitre(dossier / fichier, encodage, [&](std::string_view titre, std::string_view id, std::uint64_t) {
    titres.push_back(EntreeTitre(titre, id, encodage));
  });
  return titres;
}

std::string TitresCompacts::entree(std::size_t i, std::string_view titre, Encodage encodage) const {
  return EntreeTitre(titre, identifiant(i), encodage);
}

void TitresCompacts::reserver(std::size_t entrees) {
  fins_.reserve(entrees);
  places_.reserve(entrees);
  // Identifiers of the usual length (a new one has nine characters); longer ones grow the block.
  identifiants_.reserve(entrees * 12);
}

void TitresCompacts::ajouter(std::string_view identifiant, std::uint64_t position, std::size_t longueur) {
  identifiants_.append(identifiant);
  fins_.push_back(identifiants_.size());
  places_.push_back(position << BitsLongueur | std::min<std::uint64_t>(longueur, (1u << BitsLongueur) - 1));
}

namespace {
// The items a sorted list would hold after adding each text unless ChercherExact finds it there:
// distinct when letter case is ignored, in the order first seen; an empty text is never found, so
// every empty one goes in.  A theme repeats a few hundred keywords and authors over a million
// records: a text met again in the same bytes is known from a small memory of recent texts,
// without its folded form.
class ListeSansDoublons {
public:
  explicit ListeSansDoublons(Encodage encodage) : encodage_(encodage) {}
  void ajouter(std::string_view texte) {
    if (!texte.empty()) {
      if (texte.size() <= Recents::Taille) {
        // Four places for the texts of one hash: a few hundred texts met in turn do not push
        // one another out.
        Recents& r = recents_[Place(texte)];
        for (std::size_t k = 0; k < Recents::Places; ++k)
          if (r.longueurs[k] == texte.size() && std::memcmp(r.octets[k].data(), texte.data(), texte.size()) == 0) return;
        const std::size_t k = r.prochaine++ % Recents::Places;
        r.longueurs[k] = static_cast<std::uint8_t>(texte.size());
        std::memcpy(r.octets[k].data(), texte.data(), texte.size());
      }
      if (EnUtf8(encodage_)) {
        FormeCp1252(texte, encodage_, cle_);
        for (char& c : cle_) c = Minuscule(c);
      } else {
        cle_.resize(texte.size());
        for (std::size_t i = 0; i < texte.size(); ++i) cle_[i] = Minuscule(texte[i]);
      }
      if (!vus_.insert(cle_).second) return;
    }
    items_.emplace_back(texte);
  }
  std::vector<std::string> items() { return std::move(items_); }

private:
  // Every byte counts, eight at a time: texts that differ in a few letters (a keyword and its
  // qualified forms) must not share a place, or each would push the other out at every record.
  static std::size_t Place(std::string_view t) {
    std::uint64_t h = t.size() * 0x9E3779B97F4A7C15ULL;
    auto melanger = [&h](std::uint64_t w) {
      h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
      h ^= h >> 32;
    };
    std::size_t i = 0;
    for (; i + 8 <= t.size(); i += 8) {
      std::uint64_t w;
      std::memcpy(&w, t.data() + i, 8);
      melanger(w);
    }
    if (i < t.size()) {
      std::uint64_t w = 0;
      std::memcpy(&w, t.data() + i, t.size() - i);
      melanger(w);
    }
    return static_cast<std::size_t>(h ^ (h >> 29)) % NombreRecents;
  }
  static char Minuscule(char c) {
    static const auto table = [] {
      std::array<char, 256> t{};
      for (int o = 0; o < 256; ++o) t[static_cast<std::size_t>(o)] = MinusculeCp1252(static_cast<char>(o));
      return t;
    }();
    return table[static_cast<unsigned char>(c)];
  }
  // The recent texts of one hash, held in their places (a longer text is not remembered): no
  // pointer to follow.
  struct Recents {
    static constexpr std::size_t Places = 4, Taille = 47;
    std::array<std::uint8_t, Places> longueurs{};
    std::uint8_t prochaine = 0;
    std::array<std::array<char, Taille>, Places> octets;
  };
  static constexpr std::size_t NombreRecents = 1024;
  std::vector<std::string> items_;
  std::unordered_set<std::string> vus_;
  std::vector<Recents> recents_ = std::vector<Recents>(NombreRecents);
  std::string cle_;
  Encodage encodage_;
};

// The keywords of a "[MOTS_CLES]" value: split at every "/"; an empty value gives no piece, "a/"
// gives a and an empty one.
void AjouterMotsCles(ListeSansDoublons& mots, std::string_view reste) {
  if (reste.empty()) return;
  for (auto p = reste.find('/'); p != std::string_view::npos; p = reste.find('/')) {
    mots.ajouter(reste.substr(0, p));
    reste.remove_prefix(p + 1);
  }
  mots.ajouter(reste);
}

void AjouterAuteur(ListeSansDoublons& auteurs, std::string_view auteur) {
  if (!SansBlancs(auteur).empty()) auteurs.ajouter(auteur);
}

// Calls motCle(value) and auteur(value) for the value of every keyword and author line, in one
// pass.  Only lines that begin with "[" are compared with the tags.
} // namespace

std::vector<std::string> ListerMotsCles(const fs::path& dossier, std::string_view fichier, Encodage encodage) {
  Attente attente;
  ListeSansDoublons mots(encodage);
  PourChaqueTitreMotCleEtAuteur(dossier / fichier, encodage, Rien{}, [&](std::string_view v) { AjouterMotsCles(mots, v); },
                                Rien{});
  return mots.items();
}

std::vector<std::string> ListerAuteurs(const fs::path& dossier, std::string_view fichier, Encodage encodage) {
  Attente attente;
  ListeSansDoublons auteurs(encodage);
  PourChaqueTitreMotCleEtAuteur(dossier / fichier, encodage, Rien{}, Rien{},
                                [&](std::string_view v) { AjouterAuteur(auteurs, v); });
  return auteurs.items();
}

MotsClesEtAuteurs ListerMotsClesEtAuteurs(const fs::path& dossier, std::string_view fichier, Encodage encodage) {
  Attente attente;
  ListeSansDoublons mots(encodage), auteurs(encodage);
  PourChaqueTitreMotCleEtAuteur(
      dossier / fichier, encodage, Rien{}, [&](std::string_view v) { AjouterMotsCles(mots, v); },
      [&](std::string_view v) { AjouterAuteur(auteurs, v); });
  return {mots.items(), auteurs.items()};
}

TitresCompacts ListerTitresCompacts(const fs::path& dossier, std::string_view fichier, Encodage encodage,
                                    const std::function<void(std::string_view, std::string_view)>& voir,
                                    MotsClesEtAuteurs* listes) {
  Attente attente;
  TitresCompacts titres;
  // Room for as many entries as the file could hold (a record takes at least its "[ID]", "[TITRE]"
  // and separator lines): vectors grown by doubling would hold both copies at their last doubling,
  // and room never written takes no memory.
  std::error_code ec;
  const std::uintmax_t taille = fs::file_size(dossier / fichier, ec);
  if (!ec) titres.reserver(TitresCompacts::EntreesAuPlus(taille));
  auto titre = [&](std::string_view t, std::string_view id, std::uint64_t position) {
    titres.ajouter(id, position, t.size());
    if (voir) voir(t, id);
  };
  if (listes == nullptr) {
    PourChaqueTitre(dossier / fichier, encodage, titre);
    return titres;
  }
  ListeSansDoublons mots(encodage), auteurs(encodage);
  auto motCle = [&](std::string_view v) { AjouterMotsCles(mots, v); };
  auto auteur = [&](std::string_view v) { AjouterAuteur(auteurs, v); };
  // A large theme: the keywords and authors are listed by a thread of their own, from a reading of
  // their own (the file is then in the system's cache), while this one lists the titles; on two
  // cores the window waits for the longer of the two.  A thread that cannot start: one pass here.
  constexpr std::uintmax_t TailleDeuxFils = 8 << 20;
  if (!ec && taille >= TailleDeuxFils) {
    std::exception_ptr echec;
    std::jthread fil;
    try {
      fil = std::jthread([&] {
        try {
          PourChaqueTitreMotCleEtAuteur(dossier / fichier, encodage, Rien{}, motCle, auteur);
        } catch (...) {
          echec = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
    }
    if (fil.joinable()) {
      PourChaqueTitre(dossier / fichier, encodage, titre);
      fil.join();
      if (echec) std::rethrow_exception(echec);
      *listes = {mots.items(), auteurs.items()};
      return titres;
    }
  }
  PourChaqueTitreMotCleEtAuteur(dossier / fichier, encodage, titre, motCle, auteur);
  *listes = {mots.items(), auteurs.items()};
  return titres;
}

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

Document LireDocumentParLignes(const fs::path& dossier, std::string_view fichier, std::string_view identifiant) {
  Attente attente;
  Document doc;
  LecteurEnregistrements lecteur(dossier / fichier);
  std::string_view ligne;
  while (lecteur.lire(ligne)) {
    if (!lecteur.debutDePiece() || !lecteur.piece().enregistrement() || lecteur.piece().identifiant != identifiant)
      continue;
    doc.ligne = lecteur.numero();
    doc.trouve = true;
    // The record's lines up to its separator: the next record, a stray line after the separator
    // or the end of the file ends it as well.
    const std::int64_t premiere = lecteur.piece().premiereLigne;
    do {
      if (lecteur.piece().premiereLigne != premiere || ligne == Separateur) break;
      doc.texte.append(ligne);
      doc.texte.append(FinLigne);
    } while (lecteur.lire(ligne));
    if (!doc.texte.empty()) doc.texte.resize(doc.texte.size() - FinLigne.size());
    return doc;
  }
  doc.ligne = lecteur.numero();
  return doc;
}

namespace {
std::string TagComplet(std::string_view tag) {
  std::string t;
  if (tag.empty() || tag.front() != '[') {
    t.push_back('[');
    t.append(SansBlancs(tag));
  } else {
    t.assign(tag);
  }
  if (t.back() != ']') {
    t.assign(std::string(SansBlancs(t)));
    t.push_back(']');
  }
  return t;
}

// Start of the first line of the text that begins with the tag, or npos.
std::size_t LigneDuTag(std::string_view texte, std::string_view tag) {
  if (tag.empty()) return std::string_view::npos;
  std::size_t debut = 0;
  for (;;) {
    if (texte.substr(debut).starts_with(tag)) return debut;
    const auto p = texte.find(FinLigne, debut);
    if (p == std::string_view::npos) return std::string_view::npos;
    debut = p + FinLigne.size();
  }
}
} // namespace

std::string ExtraireChamp(std::string_view tag, std::string_view texte) {
  return std::string(ChampDeLEnregistrement(texte, TagComplet(tag)));
}

std::string RemplacerChamp(std::string_view tag, std::string_view texte, std::string_view valeur) {
  std::string copie(texte);
  if (copie.size() < 2 || copie.compare(copie.size() - 2, 2, FinLigne) != 0) copie.append(FinLigne);
  const auto debut = LigneDuTag(copie, tag);
  if (debut == std::string::npos) {
    copie.append(tag);
    copie.append(valeur);
    copie.append(FinLigne);
    return copie;
  }
  const auto s = debut + tag.size();
  const auto e = copie.find(FinLigne, s);
  return copie.substr(0, s) + std::string(valeur) + copie.substr(e);
}

// ---------------------------------------------------------------------------------------------
// A record found in blocks
// ---------------------------------------------------------------------------------------------

namespace {

bool FinDeLigne(char c) { return c == '\r' || c == '\n'; }

// In the block b[0, bloc): the line ends before the first place below `limite` where `estLa` is
// true of a "[" whose k-th byte after is `dernier`, and that place (bloc when there is none).  Line
// ends as LecteurLignes counts them: a LF, or a CR that no LF follows.  b[bloc] is the byte after
// the block ('\0' at the end of the file) and the bytes up to b[bloc + k + 16] can be read (k >= 3).
// Sixteen bytes at a time where SSE2 is: one pass for both the count and the search.
template <class F>
std::size_t CompterEtChercher(const char* b, std::size_t bloc, std::size_t limite, char dernier, std::size_t k,
                              std::uint64_t& fins, F&& estLa) {
  std::size_t i = 0;
  const auto finIci = [&](std::size_t x) { return (b[x] == '\n') | ((b[x] == '\r') & (b[x + 1] != '\n')); };
#if defined(__x86_64__)
  // The line ends are summed by bytes, sixteen counters that hold up to 255 each.
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), crochet = _mm_set1_epi8('['),
                ferme = _mm_set1_epi8(']'), z = _mm_set1_epi8(dernier), zero = _mm_setzero_si128();
  __m128i sommes = zero;
  int tours = 0;
  const auto vider = [&] {
    const __m128i s = _mm_sad_epu8(sommes, zero);
    fins += static_cast<std::uint64_t>(_mm_cvtsi128_si64(s)) +
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(s, s)));
    sommes = zero;
    tours = 0;
  };
  for (; i + 16 <= bloc; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i suivants = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 1));
    const __m128i finsIci = _mm_or_si128(_mm_cmpeq_epi8(x, lf),
                                         _mm_andnot_si128(_mm_cmpeq_epi8(suivants, lf), _mm_cmpeq_epi8(x, cr)));
    if (i < limite) {
      // A "[" with the "]" of "[ID]" three bytes on and the line's last byte k bytes on.
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 3));
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + k));
      auto places = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
          _mm_and_si128(_mm_cmpeq_epi8(x, crochet), _mm_cmpeq_epi8(y, ferme)), _mm_cmpeq_epi8(w, z))));
      if (limite - i < 16) places &= (1u << (limite - i)) - 1;
      for (; places != 0; places &= places - 1) {
        const auto j = static_cast<std::size_t>(std::countr_zero(places));
        if (estLa(i + j)) {
          vider();
          for (std::size_t x2 = i; x2 < i + j; ++x2) fins += finIci(x2);
          return i + j;
        }
      }
    }
    sommes = _mm_sub_epi8(sommes, finsIci);
    if (++tours == 255) vider();
  }
  vider();
#endif
  for (; i < bloc; ++i) {
    if (i < limite && b[i] == '[' && b[i + k] == dernier && estLa(i)) return i;
    fins += finIci(i);
  }
  return bloc;
}

} // namespace

Document LireDocument(const fs::path& dossier, std::string_view fichier, std::string_view identifiant) {
  Attente attente;
  Document doc;
  const Descripteur fd(OuvrirTheme(dossier / fichier));
  if (!fd.ouvert()) return doc;
  const std::string ligneId = std::string(TagId) + std::string(identifiant);
  // An identifier holding a line end is no whole "[ID]" line: only the lines are counted.
  const bool cherchable = std::none_of(identifiant.begin(), identifiant.end(), FinDeLigne);
  const std::size_t k = ligneId.size() - 1;
  // A block, then the bytes a match that begins in it needs (its line and the line end), then
  // room for the loads of the search past the bytes read.
  constexpr std::size_t Tranche = std::size_t{1} << 20;
  const std::size_t marge = ligneId.size() + 1;
  const std::size_t capacite = Tranche + marge;
  std::string tampon(capacite + k + 32, '\0');
  char* const b = tampon.data();
  bool fin = false;
  // Bytes from `pos` on, as many as the buffer holds (fewer only at the end of the file).
  const auto lire = [&](std::uint64_t pos, std::size_t& n) {
    n = 0;
    while (n < capacite) {
      const ssize_t r = ::pread(fd, b + n, capacite - n, static_cast<off_t>(pos + n));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return false;
      if (r == 0) {
        fin = true;
        break;
      }
      n += static_cast<std::size_t>(r);
    }
    return true;
  };
  std::uint64_t pos = 0, lignes = 0;
  char precedent = '\0'; // the byte before the block ('\0' before the first line: the header)
  std::size_t n = 0;
  for (;;) {
    if (!lire(pos, n)) return doc;
    if (n == 0) break;
    if (fin) b[n] = '\0';
    const std::size_t bloc = fin ? n : n - marge;
    // Where a match may begin: wholly within the bytes read.
    const std::size_t limite = !cherchable ? 0 : fin ? (n >= ligneId.size() ? n - k : 0) : bloc;
    const std::size_t debut = CompterEtChercher(b, bloc, limite, ligneId.back(), k, lignes, [&](std::size_t c) {
      const char avant = c == 0 ? precedent : b[c - 1];
      const std::size_t apres = c + ligneId.size();
      return FinDeLigne(avant) && std::memcmp(b + c, ligneId.data(), ligneId.size()) == 0 &&
             (apres == n || FinDeLigne(b[apres]));
    });
    if (debut == bloc) {
      if (bloc > 0) precedent = b[bloc - 1];
      if (fin) {
        // The last line without a line end counts too.
        doc.ligne = static_cast<std::int64_t>(lignes + (bloc > 0 && !FinDeLigne(b[bloc - 1])));
        return doc;
      }
      pos += bloc;
      continue;
    }
    doc.ligne = static_cast<std::int64_t>(lignes + 1);
    doc.trouve = true;
    // The record's lines up to its separator: the next "[ID]" line or the end of the file ends it
    // as well.
    std::string octets(b + debut, n - debut);
    std::uint64_t suite = pos + n;
    std::size_t p = 0;
    bool premiere = true;
    for (;;) {
      if (p == octets.size() && fin) break;
      const char* q = ChercherFinDeLigne(octets.data() + p, octets.data() + octets.size());
      auto r = static_cast<std::size_t>(q - octets.data());
      // A line not over, or a CR whose LF may follow: more bytes, unless the file ends there.
      if (!fin && (r == octets.size() || (r + 1 == octets.size() && octets[r] == '\r'))) {
        const std::size_t avant = octets.size();
        octets.resize(avant + (std::size_t{1} << 16));
        std::size_t lus = 0;
        while (avant + lus < octets.size()) {
          const ssize_t m = ::pread(fd, octets.data() + avant + lus, octets.size() - avant - lus,
                                    static_cast<off_t>(suite + lus));
          if (m < 0 && errno == EINTR) continue;
          if (m < 0) return Document{};
          if (m == 0) {
            fin = true;
            break;
          }
          lus += static_cast<std::size_t>(m);
        }
        octets.resize(avant + lus);
        suite += lus;
        continue;
      }
      const std::string_view ligne(octets.data() + p, r - p);
      if (!premiere && (ligne == Separateur || ligne.starts_with(TagId))) break;
      premiere = false;
      doc.texte.append(ligne);
      doc.texte.append(FinLigne);
      if (r == octets.size()) break;
      p = static_cast<std::size_t>(ApresFinDeLigne(octets.data() + r, octets.data() + octets.size()) - octets.data());
    }
    doc.texte.resize(doc.texte.size() - FinLigne.size());
    return doc;
  }
  doc.ligne = static_cast<std::int64_t>(lignes + (n == 0 && pos > 0 && !FinDeLigne(precedent)));
  return doc;
}

} // namespace orv
