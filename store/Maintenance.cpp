// Sorting a theme by its title list, and generating large test themes.
#include "store/Interne.h"
#include "store/Projection.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <unordered_map>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace orv {

using namespace interne;

// ---------------------------------------------------------------------------------------------
// Sort
// ---------------------------------------------------------------------------------------------

namespace {

// Writes a piece's lines, each with CR LF: the bytes of a piece whose lines all end with CR LF
// already (nearly every record) go out as they are.
void EcrirePiece(EcrivainAtomique& scratch, std::string_view octets, bool crlf) {
  if (crlf) {
    scratch.ecrire(octets);
    return;
  }
  PourChaqueLigne(octets, [&](std::string_view ligne) { scratch.ligne(ligne); });
}

} // namespace

namespace {

// What the writing of a piece needs to know of it, in one byte.
enum Drapeau : unsigned char { EstEnTete = 1, EstEpave = 2, AvecSeparateur = 4, EnCrLf = 8 };

unsigned char DrapeauxDe(const Piece& p) {
  return static_cast<unsigned char>((p.genre == Piece::Genre::EnTete ? EstEnTete : 0) |
                                    (p.genre == Piece::Genre::Epave ? EstEpave : 0) |
                                    (p.separateur ? AvecSeparateur : 0) | (p.crlf ? EnCrLf : 0));
}

// What the pass over the theme finds: where each piece begins (then the end), what its writing
// needs to know of it, and the header line.
struct Pieces {
  Bornes bornes;
  std::vector<unsigned char> drapeaux;
  std::string enTete;
};

// The pass over the theme: every piece found, and `entier(k, cle)` told of every whole record k
// with its list entry, in file order; it answers false to stop the pass (then Annule).
enum class Passage { Fait, Illisible, Annule };
template <class F> Passage PasserSurLeTheme(const Cible& cible, Encodage encodage, Pieces& pieces, F&& entier) {
  // A whole pass over the theme: through a mapping.
  LecteurEnregistrements lecteur(cible.lecture(), Acces::Projection);
  if (!lecteur.ouvert()) return Passage::Illisible;
  std::string titre, cle;
  bool suite = true;
  const auto finir = [&](const Piece& p) {
    const auto k = static_cast<std::uint32_t>(pieces.bornes.size());
    pieces.bornes.push_back(p.debut);
    pieces.drapeaux.push_back(DrapeauxDe(p));
    if (!p.entier) return;
    EntreeTitreDans(cle, titre, p.identifiant, encodage);
    suite = entier(k, std::string_view(cle));
  };
  std::string_view l;
  while (suite && lecteur.lire(l)) {
    if (lecteur.numero() == 1) pieces.enTete.assign(l);
    if (lecteur.debutDePiece() && lecteur.numero() > 1) finir(lecteur.precedente());
    if (lecteur.piece().enregistrement() && lecteur.piece().lignes == 2 && l.starts_with(TagTitre))
      titre.assign(l.substr(TagTitre.size()));
  }
  if (!suite) return Passage::Annule;
  if (lecteur.erreur()) return Passage::Illisible;
  if (lecteur.numero() > 0) {
    finir(lecteur.piece());
    if (!suite) return Passage::Annule;
    pieces.bornes.push_back(lecteur.piece().fin);
  }
  return Passage::Fait;
}

// The entries paired with the records as both go, in index order and in file order: where the
// entries follow the file (a title list listed in file order, the theme unchanged since), each
// entry meets its record at once, and nothing is held but the entry and record not paired yet.
// The k-th entry of a text takes the k-th record of that text, whatever comes between.  Passage::Annule
// when too many wait for their pair (entries in an order of their own): the index does it then.
Passage ApparierEnSuivant(const Cible& cible, Encodage encodage, std::size_t nombre, const SourceEntrees& entree,
                          const std::vector<bool>* listees, Pieces& pieces, std::vector<std::uint32_t>& pieceDe) {
  constexpr std::size_t MaximumEnAttente = 4096;
  // The entries and the records not paired yet, by their text, earliest first.  A text never waits
  // on both sides at once.
  std::unordered_map<std::string, std::deque<std::uint32_t>> entreesEnAttente, recordsEnAttente;
  std::size_t enAttente = 0;
  std::size_t prochaine = 0; // the next entry to ask for
  std::string_view enMain;   // the entry last asked for while it waits (valid until the next ask)
  std::uint32_t enMainIndice = 0;
  bool enMainLibre = false;
  const auto attendre = [&](auto& carte, std::string_view texte, std::uint32_t i) {
    carte[std::string(texte)].push_back(i);
    ++enAttente;
  };
  // A text's earliest waiting item, taken from the map (IndexDeTextes::Aucun when none).
  const auto prendre = [&](auto& carte, std::string_view texte) {
    if (carte.empty()) return IndexDeTextes::Aucun;
    const auto it = carte.find(std::string(texte));
    if (it == carte.end()) return IndexDeTextes::Aucun;
    const std::uint32_t i = it->second.front();
    it->second.pop_front();
    if (it->second.empty()) carte.erase(it);
    --enAttente;
    return i;
  };
  // The entry in hand, not paired with the record that followed it, waits with the others.
  const auto deposer = [&] {
    if (enMainLibre) attendre(entreesEnAttente, enMain, enMainIndice);
    enMainLibre = false;
  };
  const auto demander = [&] {
    deposer();
    const auto e = static_cast<std::uint32_t>(prochaine++);
    if (listees && !(*listees)[e]) return; // in no row: takes no record
    const std::string_view texte = entree(e);
    const std::uint32_t record = prendre(recordsEnAttente, texte);
    if (record != IndexDeTextes::Aucun) {
      pieceDe[e] = record;
      return;
    }
    enMain = texte;
    enMainIndice = e;
    enMainLibre = true;
  };
  const Passage passage = PasserSurLeTheme(cible, encodage, pieces, [&](std::uint32_t k, std::string_view cle) {
    // An entry in hand for each record: entries that met a record waiting for them make way for the next.
    while (!enMainLibre && prochaine < nombre) demander();
    std::uint32_t e = prendre(entreesEnAttente, cle);
    if (e == IndexDeTextes::Aucun && enMainLibre && enMain == cle) {
      e = enMainIndice;
      enMainLibre = false;
    }
    if (e != IndexDeTextes::Aucun) pieceDe[e] = k;
    else attendre(recordsEnAttente, cle, k);
    return enAttente <= MaximumEnAttente;
  });
  if (passage != Passage::Fait) return passage;
  // The entries the records did not ask for: paired with records still waiting, or with none.
  while (prochaine < nombre && !recordsEnAttente.empty()) demander();
  return Passage::Fait;
}

// The records found again through an index of the entries' texts (entries in any order).  Not
// `exact` (see IndexDeTextes), the caller checks each pair.
Passage ApparierParIndex(const Cible& cible, Encodage encodage, std::size_t nombre, const SourceEntrees& entree,
                         const std::vector<bool>* listees, bool exact, Pieces& pieces,
                         std::vector<std::uint32_t>& pieceDe) {
  constexpr std::uint32_t Aucun = IndexDeTextes::Aucun;
  // Each text takes the whole record it was made from, the next one in file order when several are
  // alike: the k-th record of an entry's text, in file order, goes to the k-th entry of that text.
  IndexDeTextes index(nombre, entree, exact);
  std::vector<std::uint32_t> prochaine(nombre); // at an entry text's first entry: its next entry free
  for (std::size_t i = 0; i < nombre; ++i) prochaine[i] = static_cast<std::uint32_t>(i);
  return PasserSurLeTheme(cible, encodage, pieces, [&](std::uint32_t k, std::string_view cle) {
    const std::uint32_t premiere = index.chercher(cle);
    if (premiere == Aucun) return true;
    // Entries in no row take no record.
    while (listees && prochaine[premiere] != Aucun && !(*listees)[prochaine[premiere]])
      prochaine[premiere] = index.suivant(prochaine[premiere]);
    if (prochaine[premiere] == Aucun) return true;
    pieceDe[prochaine[premiere]] = k;
    prochaine[premiere] = index.suivant(prochaine[premiere]);
    return true;
  });
}

// How the entries are found again in the theme.
enum class Appariement { EnSuivant, IndexExact, IndexAVerifier };

// The entries' records written in the rows' order (row r < nbLignes takes entry ligne(r); an entry
// in no row, when `listees` tells which are, takes no record), then every other piece in file order.  IndexAVerifier: every record given to an entry is checked against it as it
// is written, in row order; DocumentIntrouvable when one is not the entry's, nothing installed: the
// caller sorts again with an exact index.  Annule (as DocumentIntrouvable too) when the entries do
// not follow the file closely enough to be paired as they go.
template <class Ligne>
Erreur TrierUneFois(const fs::path& dossier, std::string_view fichier, std::size_t nombre, const SourceEntrees& entree,
                    std::size_t nbLignes, const Ligne& ligne, const std::vector<bool>* listees,
                    const Progression& progression, Encodage encodage, Appariement appariement) {
  Cible cible;
  if (const Erreur e = PreparerCible(dossier, fichier, cible); e != Erreur::Aucune) return e;
  constexpr std::uint32_t Aucun = IndexDeTextes::Aucun;

  // 1. One pass over the theme finds the pieces and gives each whole record its entry.
  Pieces pieces;
  // As many pieces as entries and a few more, most often: no growth to hold twice the places.
  pieces.bornes.reserve(nombre + 16);
  pieces.drapeaux.reserve(nombre + 16);
  std::vector<std::uint32_t> pieceDe(nombre, Aucun); // per entry: the piece it takes
  const Passage passage =
      appariement == Appariement::EnSuivant
          ? ApparierEnSuivant(cible, encodage, nombre, entree, listees, pieces, pieceDe)
          : ApparierParIndex(cible, encodage, nombre, entree, listees, appariement == Appariement::IndexExact, pieces,
                             pieceDe);
  if (passage == Passage::Illisible) return Erreur::LectureImpossible;
  if (passage == Passage::Annule) return Erreur::DocumentIntrouvable;
  const Bornes& bornes = pieces.bornes;
  const std::vector<unsigned char>& drapeaux = pieces.drapeaux;

  // 2. The order: the entries' records in row order, then, in file order, every other piece but
  //    the header.
  const std::size_t nbPieces = drapeaux.size();
  std::vector<std::uint32_t> ordre;
  ordre.reserve(nbPieces);
  {
    std::vector<bool> pris(nbPieces, false);
    for (std::size_t r = 0; r < nbLignes; ++r)
      if (const std::uint32_t p = pieceDe[ligne(r)]; p != Aucun) {
        ordre.push_back(p);
        pris[p] = true;
      }
    for (std::uint32_t p = 0; p < nbPieces; ++p)
      if (!pris[p] && !(drapeaux[p] & EstEnTete)) ordre.push_back(p);
  }
  const bool verifier = appariement == Appariement::IndexAVerifier;
  if (!verifier) std::vector<std::uint32_t>().swap(pieceDe);

  // 3. Temp.dat: the header with the theme's own title, then each piece once.
  EcrivainAtomique scratch(cible.reel, cible.st);
  const std::string& enTete = pieces.enTete;
  if (EnTetePasse(enTete)) {
    // A UTF-8 theme's byte-order mark stays in front.
    const std::string_view sans = SansMarque(enTete);
    scratch.ecrire(std::string_view(enTete).substr(0, enTete.size() - sans.size()));
    scratch.ecrire(EnTeteTheme);
    scratch.ligne(SansBlancs(sans.substr(EnTeteTheme.size())));
  } else {
    scratch.ligne(enTete); // not a header (the file changed since it was listed): kept as it is
  }
  scratch.ligne(Separateur);
  bool ouverte = false; // the last piece written has no separator
  std::uint64_t fait = 0;
  std::size_t suivante = 0; // the row of the next record given to an entry
  bool faux = false;        // a record given to an entry it is not the record of
  std::string cle;
  const bool lu = RassemblerPieces(cible.fd, bornes, ordre, [&](std::size_t rang, std::string_view octets) {
    if (faux) return;
    if (verifier) {
      while (suivante < nbLignes && pieceDe[ligne(suivante)] == Aucun) ++suivante;
      if (suivante < nbLignes && pieceDe[ligne(suivante)] == ordre[rang]) {
        const auto [id, titre] = ChampsDeLEnregistrement<2>(octets, {TagId, TagTitre});
        EntreeTitreDans(cle, titre, id, encodage);
        faux = entree(ligne(suivante)) != cle;
        ++suivante;
        if (faux) return;
      }
    }
    const unsigned char d = drapeaux[ordre[rang]];
    // Stray lines put right after a piece without a separator would read back as its lines.
    if (ouverte && (d & EstEpave)) scratch.ligne(Separateur);
    EcrirePiece(scratch, octets, (d & EnCrLf) != 0);
    ouverte = !(d & AvecSeparateur);
    if (progression && (++fait % 256 == 0 || fait == ordre.size())) progression(fait, ordre.size());
  }, TailleFenetreTri);
  if (!lu) return Erreur::LectureImpossible;
  if (faux) return Erreur::DocumentIntrouvable;
  return InstallerContenu(dossier, fichier, cible, scratch);
}

} // namespace

Erreur TrierTheme(const fs::path& dossier, std::string_view fichier, std::size_t nombre, const SourceEntrees& entree,
                  const Progression& progression, Encodage encodage) {
  Attente attente;
  const auto ligne = [](std::size_t r) { return r; };
  return Recommencer([&] {
    const Erreur e = TrierUneFois(dossier, fichier, nombre, entree, nombre, ligne, nullptr, progression, encodage,
                                  Appariement::IndexAVerifier);
    return e == Erreur::DocumentIntrouvable ? TrierUneFois(dossier, fichier, nombre, entree, nombre, ligne, nullptr,
                                                           progression, encodage, Appariement::IndexExact)
                                            : e;
  });
}

Erreur TrierTheme(const fs::path& dossier, std::string_view fichier, std::size_t nombre, const SourceEntrees& entree,
                  const std::vector<std::uint32_t>& rangees, const Progression& progression, Encodage encodage) {
  Attente attente;
  // Which entries the rows show, each once.
  std::vector<bool> listees(nombre, false);
  for (const std::uint32_t e : rangees) {
    if (e >= nombre || listees[e]) return Erreur::ValeurInvalide;
    listees[e] = true;
  }
  const auto ligne = [&](std::size_t r) { return rangees[r]; };
  const std::vector<bool>* toutes = rangees.size() == nombre ? nullptr : &listees;
  return Recommencer([&] {
    // Entries that do not follow the file are found again through the exact index: checked in
    // row order, they would be asked for all over the list.
    const Erreur e = TrierUneFois(dossier, fichier, nombre, entree, rangees.size(), ligne, toutes, progression,
                                  encodage, Appariement::EnSuivant);
    return e == Erreur::DocumentIntrouvable ? TrierUneFois(dossier, fichier, nombre, entree, rangees.size(), ligne,
                                                           toutes, progression, encodage, Appariement::IndexExact)
                                            : e;
  });
}

Erreur TrierTheme(const fs::path& dossier, std::string_view fichier, const std::vector<std::string>& entrees,
                  const Progression& progression, Encodage encodage) {
  return TrierTheme(
      dossier, fichier, entrees.size(), [&](std::size_t i) { return std::string_view(entrees[i]); }, progression,
      encodage);
}

struct EntreesDeTitres::Projection : interne::Projection {
  using interne::Projection::Projection;
};

EntreesDeTitres::EntreesDeTitres(const TitresCompacts& titres, LecteurPlages& fichier, Encodage encodage)
    : titres_(titres), fichier_(fichier), encodage_(encodage) {
  if (titres.empty() || !fichier.ouvert()) return;
  // Up to the end of the last title: what the list was made from.
  const std::size_t dernier = titres.size() - 1;
  projection_ = std::make_unique<Projection>(fichier.descripteur(),
                                             static_cast<std::size_t>(titres.position(dernier) + titres.longueur(dernier)));
  if (!projection_->valide()) projection_.reset();
}

EntreesDeTitres::~EntreesDeTitres() = default;

std::string_view EntreesDeTitres::operator()(std::size_t i) {
  const std::uint64_t debut = titres_.position(i), fin = debut + titres_.longueur(i);
  std::string_view titre;
  if (projection_ && debut >= dernier_ && fin <= projection_->taille()) {
    // Forward: through the mapping, forgotten behind.
    titre = std::string_view(projection_->debut() + debut, fin - debut);
    projection_->oublierAvant(static_cast<std::size_t>(debut));
    dernier_ = debut;
  }
  if (titre.data() == nullptr || (projection_ && projection_->coupee())) {
    // Backward, or the file cut short under the mapping: read alone.
    if (!fichier_.lire(debut, fin, titre_)) titre_.clear();
    titre = titre_;
  }
  EntreeTitreDans(entree_, titre, titres_.identifiant(i), encodage_);
  // The last title asked for in order: the mapping leaves the program's memory before the copy.
  if (projection_ && i + 1 == titres_.size()) projection_->oublierTout();
  return entree_;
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
  // Never an existing file.  A folder that cannot be looked into (its status unreadable) stops
  // the drawing at once.
  bool panne = false;
  const std::string base = IdentifiantLibre([&](std::string_view id) {
    struct stat st {};
    if (::lstat((dossier / (std::string(id) + ".txt")).c_str(), &st) == 0) return true;
    panne = errno != ENOENT;
    return false;
  });
  if (panne) {
    r.erreur = Erreur::EcritureImpossible;
    return r;
  }
  r.valeur.fichier = base + ".txt";

  EcrivainAtomique e(dossier, r.valeur.fichier);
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
    // Distinct within the file.
    id = IdentifiantLibre([&](std::string_view candidat) { return pris.count(std::string(candidat)) > 0; });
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
    r.valeur.enregistrements = i;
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
