// The selection's pass over a theme, the set of identifiers it keeps, and the matcher of forms
// over the normalisation and search of Vectoriel.h.
#include "consultation/Selection.h"

#include "consultation/Vectoriel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>
#include <system_error>
#include <thread>
#include <unordered_set>


namespace orv::consultation {

using vectoriel::Code;
using vectoriel::CodeEnService;
using vectoriel::Forme;
using vectoriel::Marge;
using vectoriel::Morceau;
using vectoriel::Preparer;

namespace {

// MinusculeCp1252 as a table, for the identifier of every record.
struct TableMinuscules {
  std::array<char, 256> m{};
  TableMinuscules() {
    for (int b = 0; b < 256; ++b) m[static_cast<std::size_t>(b)] = MinusculeCp1252(static_cast<char>(b));
  }
};

const TableMinuscules& Minuscules() {
  static const TableMinuscules t;
  return t;
}

void Replier(std::string_view s, std::string& r) {
  const auto& m = Minuscules().m;
  r.resize(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) r[i] = m[static_cast<unsigned char>(s[i])];
}

// The folded long identifier of the thread (the set is read by two threads at once).
std::string& Replie() {
  thread_local std::string r;
  return r;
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

void EnsembleIdentifiants::vider() {
  // The memory goes too: a set of a million identifiers is tens of megabytes.
  std::vector<Case>().swap(cases_);
  nbCourts_ = 0;
  std::unordered_set<std::string>().swap(longs_);
  std::vector<std::uint64_t>().swap(filtre_);
  tout_ = false;
}

void EnsembleIdentifiants::toutLeTheme() {
  vider();
  tout_ = true;
}

// The identifier folded to lower case into a slot; false when it is too long for one.
bool EnsembleIdentifiants::Plier(std::string_view identifiant, Case& c) {
  if (identifiant.size() > LongueurCourte) return false;
  const auto& m = Minuscules().m;
  c.longueur = static_cast<unsigned char>(identifiant.size());
  for (std::size_t i = 0; i < identifiant.size(); ++i) c.octets[i] = m[static_cast<unsigned char>(identifiant[i])];
  return true;
}

std::uint64_t EnsembleIdentifiants::Hacher(const Case& c) {
  std::uint64_t a = 0, b = 0;
  std::memcpy(&a, c.octets, 8);
  std::memcpy(&b, c.octets + 8, LongueurCourte - 8);
  // Every byte moves every bit (the finaliser of splitmix64): identifiers that share their first
  // characters, as those of one day do, must not share their slots.
  return Melanger(a ^ (b * PasSplitmix) ^ c.longueur);
}

std::uint64_t EnsembleIdentifiants::HacherLong(std::string_view identifiant) {
  Replier(identifiant, Replie());
  return Melanger(std::hash<std::string>{}(Replie()));
}

// The slot holding the identifier, or the free slot where it would go.
std::size_t EnsembleIdentifiants::place(const Case& c, std::uint64_t h) const {
  const std::size_t masque = cases_.size() - 1;
  for (std::size_t i = static_cast<std::size_t>(h) & masque;; i = (i + 1) & masque) {
    const Case& d = cases_[i];
    if (d.longueur == 0 || (d.longueur == c.longueur && std::memcmp(d.octets, c.octets, c.longueur) == 0)) return i;
  }
}

// The bitmap uses the high bits of the hash, the slot its low bits.
void EnsembleIdentifiants::marquer(std::uint64_t h) {
  const std::uint64_t bit = (h >> 40) & (filtre_.size() * 64 - 1);
  filtre_[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

bool EnsembleIdentifiants::marque(std::uint64_t h) const {
  if (filtre_.empty()) return false;
  const std::uint64_t bit = (h >> 40) & (filtre_.size() * 64 - 1);
  return (filtre_[bit / 64] >> (bit % 64)) & 1;
}

void EnsembleIdentifiants::agrandir() {
  std::vector<Case> anciennes(std::max<std::size_t>(64, cases_.size() * 2));
  anciennes.swap(cases_);
  filtre_.assign(cases_.size() * 4 / 64, 0);
  for (const Case& c : anciennes)
    if (c.longueur != 0) {
      const std::uint64_t h = Hacher(c);
      cases_[place(c, h)] = c;
      marquer(h);
    }
  for (const std::string& l : longs_) marquer(HacherLong(l));
}

void EnsembleIdentifiants::ajouter(std::string_view identifiant) {
  if (identifiant.empty() || tout_) return;
  if (filtre_.empty()) agrandir();
  Case c;
  if (!Plier(identifiant, c)) {
    const std::uint64_t h = HacherLong(identifiant);
    if (longs_.insert(Replie()).second) marquer(h);
    return;
  }
  if (2 * (nbCourts_ + 1) > cases_.size()) agrandir();
  const std::uint64_t h = Hacher(c);
  Case& d = cases_[place(c, h)];
  if (d.longueur == 0) {
    d = c;
    ++nbCourts_;
    marquer(h);
  }
}

bool EnsembleIdentifiants::peutContenir(std::string_view identifiant) const {
  if (tout_) return DeLaListe(identifiant);
  if (identifiant.empty() || filtre_.empty()) return false;
  Case c;
  if (!Plier(identifiant, c)) return marque(HacherLong(identifiant));
  const std::uint64_t h = Hacher(c);
  if (!marque(h)) return false;
  __builtin_prefetch(&cases_[static_cast<std::size_t>(h) & (cases_.size() - 1)]);
  return true;
}

bool EnsembleIdentifiants::contient(std::string_view identifiant) const {
  if (tout_) return DeLaListe(identifiant);
  if (identifiant.empty() || filtre_.empty()) return false;
  Case c;
  if (!Plier(identifiant, c)) {
    if (longs_.empty()) return false;
    Replier(identifiant, Replie());
    return longs_.count(Replie()) != 0;
  }
  return cases_[place(c, Hacher(c))].longueur != 0;
}

std::vector<std::string> EnsembleIdentifiants::elements() const {
  std::vector<std::string> v(longs_.begin(), longs_.end());
  v.reserve(taille());
  for (const Case& c : cases_)
    if (c.longueur != 0) v.emplace_back(c.octets, c.longueur);
  return v;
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


// ---------------------------------------------------------------------------------------------
// The matcher
// ---------------------------------------------------------------------------------------------

struct ChercheurFormes::Etat {
  std::vector<Forme> formes;
  bool toujours = false;  // a form occurs in every normalised value
  bool tousBlancs = true; // every form begins with a blank
  std::size_t plusCourte = 0, plusLongue = 0;
  Code code{};
  Encodage encodage = Encodage::Windows1252;
  std::vector<char> tampon, formeCp1252;
  std::string secours;

  // Room for the normalised value of n bytes: the leading and trailing blanks, the margin of the
  // vector code, and the loads of the longest form past the end.  (A UTF-8 value normalises to
  // no more bytes than it has characters.)
  char* preparer(std::size_t n) {
    const std::size_t taille = n + 2 + plusLongue + Marge;
    if (tampon.size() < taille) tampon.resize(std::max(taille, tampon.size() * 2));
    return tampon.data();
  }

  bool parNormaliserTexte(std::string_view v) {
    NormaliserTexte(FormeCp1252(v, encodage, formeCp1252), secours);
    for (const Forme& f : formes)
      if (secours.find(f.octets) != std::string::npos) return true;
    return false;
  }

  // The value normalised a piece at a time, each piece searched as soon as the forms that begin
  // in it lie within the bytes already final.  A UTF-8 value is cut between characters only.
  bool trouve(std::string_view v) {
    const bool utf8 = EnUtf8(encodage);
    const vectoriel::FonctionNormaliser normaliser = utf8 ? code.normaliserUtf8 : code.normaliser;
    char* const buf = preparer(v.size());
    char* out = buf;
    *out++ = ' ';
    std::uint64_t apresMot = 0, sauts = 0;
    std::size_t cherche = 0; // positions before this one are searched
    for (std::size_t pos = 0; pos < v.size();) {
      std::size_t fin = std::min(v.size(), pos + Morceau);
      if (utf8) fin = vectoriel::CoupureUtf8(v, fin);
      out = normaliser(v.data() + pos, fin - pos, out, apresMot, sauts);
      pos = fin;
      if (sauts) return parNormaliserTexte(v);
      // The last piece is searched once, below, up to the last place of the shortest form (a
      // longer form does not fit there, which the search checks): a value of one piece, as most
      // are, costs one search.
      if (pos == v.size()) break;
      const std::size_t n = static_cast<std::size_t>(out - buf);
      if (n >= plusLongue && n - plusLongue + 1 > cherche) {
        const std::size_t fin = n - plusLongue + 1;
        if (code.chercher(buf, cherche, fin, n, formes, tousBlancs)) return true;
        cherche = fin;
      }
    }
    if (apresMot) *out++ = ' ';
    const std::size_t n = static_cast<std::size_t>(out - buf);
    if (n < plusCourte || n - plusCourte + 1 <= cherche) return false;
    return code.chercher(buf, cherche, n - plusCourte + 1, n, formes, tousBlancs);
  }
};

ChercheurFormes::ChercheurFormes(const std::vector<std::string>& formes, Encodage encodage)
    : etat_(std::make_unique<Etat>()) {
  etat_->code = CodeEnService();
  etat_->encodage = encodage;
  for (const std::string& f : formes) {
    // An empty form occurs everywhere, and so does a single blank in a normalised value.
    if (f.empty() || f == " ") etat_->toujours = true;
    if (f.empty()) continue;
    etat_->formes.push_back(Preparer(f));
    etat_->tousBlancs = etat_->tousBlancs && f[0] == ' ';
  }
  if (etat_->formes.empty()) return;
  etat_->plusCourte = etat_->plusLongue = etat_->formes.front().octets.size();
  for (const Forme& f : etat_->formes) {
    etat_->plusCourte = std::min(etat_->plusCourte, f.octets.size());
    etat_->plusLongue = std::max(etat_->plusLongue, f.octets.size());
  }
}

ChercheurFormes::~ChercheurFormes() = default;

bool ChercheurFormes::trouve(std::string_view valeur) {
  Etat& e = *etat_;
  if (e.toujours) return true;
  if (e.formes.empty()) return false;
  return e.trouve(valeur);
}

std::string NormaliserCommeLaSelection(std::string_view valeur, Encodage encodage) {
  std::vector<char> tampon(valeur.size() + 2 + Marge);
  char* const buf = tampon.data();
  char* out = buf;
  *out++ = ' ';
  std::uint64_t apresMot = 0, sauts = 0;
  const Code code = CodeEnService();
  out = (EnUtf8(encodage) ? code.normaliserUtf8 : code.normaliser)(valeur.data(), valeur.size(), out, apresMot, sauts);
  if (sauts) return NormaliserTexte(FormeCp1252(valeur, encodage));
  if (apresMot) *out++ = ' ';
  return std::string(buf, out);
}

CodeVectoriel CodeDisponible() { return vectoriel::Materiel(); }

void EssaiLimiterCode(CodeVectoriel c) { vectoriel::Limiter(c); }

namespace {

std::atomic<int> partiesEssai{0};
std::atomic<std::uint64_t> seuilEssai{0}, depuisEssai{0};

// The kind of a line, from its tag: one test of its first bytes, then a comparison of known length
// (which the compiler makes inline), for every line of the theme.
enum class Genre : unsigned char { Autre, Id, Titre, Texte, Auteur, MotsCles };

bool Commence(std::string_view ligne, std::string_view tag) {
  return ligne.size() >= tag.size() && std::memcmp(ligne.data(), tag.data(), tag.size()) == 0;
}

Genre GenreDeLigne(std::string_view l) {
  if (l.size() < TagId.size() || l[0] != '[') return Genre::Autre;
  switch (l[1]) {
  case 'I': return Commence(l, TagId) ? Genre::Id : Genre::Autre;
  case 'T':
    if (Commence(l, TagTitre)) return Genre::Titre;
    return Commence(l, TagTexte) ? Genre::Texte : Genre::Autre;
  case 'A': return Commence(l, TagAuteur) ? Genre::Auteur : Genre::Autre;
  case 'M': return Commence(l, TagMotsCles) ? Genre::MotsCles : Genre::Autre;
  default: return Genre::Autre;
  }
}

Genre GenreDuChamp(int champ) {
  switch (champ) {
  case ChampTexte: return Genre::Texte;
  case ChampAuteur: return Genre::Auteur;
  case ChampMotsCles: return Genre::MotsCles;
  default: return Genre::Titre;
  }
}

// What the pass asks.
struct Demande {
  const EnsembleIdentifiants& selection;
  int champ;
  std::string_view tag;
  const std::vector<std::string>& formes;
  Encodage encodage;
};

// What one part of the pass finds.  The entries made before the part read a title of its own are
// under the last title read before the part (a record without a title takes the title read
// before it): the second part learns it from the first when both are done.
struct Partie {
  std::vector<std::string> entrees;
  std::vector<std::pair<std::size_t, std::string>> sansTitre; // entry, identifier
  std::string titre;                                          // the last title read, at the end
  // The whole theme: the entries of records that have no title line (a damaged file), with their
  // identifiers (the set's form).  The title list holds such an identifier only when a record of
  // the same identifier has a title: SelectionnerDocuments asks the file once at the end.
  std::vector<std::pair<std::size_t, std::string>> sansTitreDansLeTheme;
  bool erreur = false;
};

// The lines of a part, the first one given when it is already read, up to the line that begins at
// `fin` (excluded).  `titreConnu`: the part is the first, whose title starts empty.
void Parcourir(LecteurLignes& lecteur, std::uint64_t fin, const std::string_view* premiere, const Demande& d,
               bool titreConnu, Partie& partie) {
  ChercheurFormes chercheur(d.champ == ChampMotsCles ? std::vector<std::string>{} : d.formes, d.encodage);
  std::string identifiant, valeur, formeId;
  std::string& titre = partie.titre;
  std::vector<char> forme;
  // The identifier as the set holds it: its Windows-1252 form (the same bytes in such a theme).
  std::string_view cle;
  // Whether the current record belongs to the selection: at its "[ID]" line the set's bitmap
  // tells whether it can; the exact answer is read only when a line needs it, and for the
  // searched line after the value is tested, so that the memory read started at the "[ID]" line
  // has the time of the test to arrive.  A title read before the answer waits in `titreEnAttente`.
  enum class Appartenance { Inconnue, Dedans, Dehors };
  Appartenance appartenance = Appartenance::Dehors; // before the first "[ID]" line: never found
  std::string titreEnAttente;
  bool enAttente = false;
  auto dedans = [&] {
    if (appartenance == Appartenance::Inconnue) {
      appartenance = d.selection.contient(cle) ? Appartenance::Dedans : Appartenance::Dehors;
      if (enAttente && appartenance == Appartenance::Dedans) {
        titre.swap(titreEnAttente);
        titreConnu = true;
      }
      enAttente = false;
    }
    return appartenance == Appartenance::Dedans;
  };
  // The whole theme: a record belongs when the title list lists it, that is, when its identifier
  // can be an entry's (EnsembleIdentifiants::contient) and it has a title line.  The entries made
  // before the record's title line is read wait in `enSuspens` (from that index on); a record
  // that ends without one leaves them doubtful (Partie::sansTitreDansLeTheme).
  const bool toutLeTheme = d.selection.estToutLeTheme();
  bool titreDuRecord = false;
  std::size_t enSuspens = std::numeric_limits<std::size_t>::max();
  auto finDuRecord = [&] {
    if (titreDuRecord || enSuspens == std::numeric_limits<std::size_t>::max()) return;
    for (std::size_t i = enSuspens; i < partie.entrees.size(); ++i)
      partie.sansTitreDansLeTheme.emplace_back(i, std::string(cle));
  };
  const Genre cherche = GenreDuChamp(d.champ);
  auto traiter = [&](std::string_view ligne) {
    const Genre genre = GenreDeLigne(ligne);
    if (genre == Genre::Id) {
      if (enAttente) dedans(); // the record's title, when it belongs to the selection
      if (toutLeTheme) finDuRecord();
      identifiant.assign(ligne.substr(TagId.size()));
      cle = identifiant;
      if (EnUtf8(d.encodage)) {
        FormeCp1252(identifiant, d.encodage, formeId);
        cle = formeId;
      }
      // The identifier only changes on "[ID]" lines: one answer per record is the answer of one
      // lookup per line.
      if (toutLeTheme) {
        appartenance = EnsembleIdentifiants::DeLaListe(cle) ? Appartenance::Dedans : Appartenance::Dehors;
        titreDuRecord = false;
        enSuspens = std::numeric_limits<std::size_t>::max();
      } else {
        appartenance = d.selection.peutContenir(cle) ? Appartenance::Inconnue : Appartenance::Dehors;
      }
    }
    if (appartenance == Appartenance::Dehors) return;
    if (genre == Genre::Titre) {
      const std::string_view t = CouperCaracteres(ligne.substr(TagTitre.size()), LongueurTitreListe, d.encodage);
      if (appartenance == Appartenance::Dedans) {
        titre.assign(t);
        titreConnu = true;
        titreDuRecord = true;
      } else {
        titreEnAttente.assign(t);
        enAttente = true;
      }
    }
    if (genre != cherche) return;
    bool trouve = false;
    if (d.champ == ChampMotsCles) {
      // A UTF-8 theme's value is searched in its Windows-1252 form, as the forms are made (the
      // matcher normalises a UTF-8 value into the bytes of that form's normalisation itself).
      const std::string_view reste = FormeCp1252(ligne.substr(d.tag.size()), d.encodage, forme);
      valeur.assign("/");
      valeur.append(reste);
      valeur.push_back('/');
      for (const std::string& f : d.formes)
        if (valeur.find(f) != std::string::npos) {
          trouve = true;
          break;
        }
    } else {
      trouve = chercheur.trouve(ligne.substr(d.tag.size()));
    }
    if (dedans() && trouve) {
      if (toutLeTheme && !titreDuRecord) enSuspens = std::min(enSuspens, partie.entrees.size());
      if (!titreConnu) partie.sansTitre.emplace_back(partie.entrees.size(), identifiant);
      partie.entrees.push_back(titreConnu ? EntreeTitre(titre, identifiant, d.encodage) : std::string());
    }
  };
  // One call of traiter, which the compiler then puts in the loop.
  std::string_view ligne;
  bool encore = premiere != nullptr;
  if (encore) ligne = *premiere;
  else encore = lecteur.lire(ligne) && lecteur.position() < fin;
  while (encore) {
    traiter(ligne);
    encore = lecteur.lire(ligne) && lecteur.position() < fin;
  }
  if (enAttente) dedans(); // the title of the last record, which the next part may need
  if (toutLeTheme) finDuRecord();
  partie.erreur = lecteur.erreur();
}

// The identifiers among `douteux` (folded to lower case) that the theme's title list holds: those
// of "[TITRE]" lines, each the text after the last blank of its record's identifier, in its
// Windows-1252 form.  False when the file cannot be read.
bool GarderCeuxDeLaListe(const fs::path& chemin, Encodage encodage, std::unordered_set<std::string>& douteux,
                         std::unordered_set<std::string>& listes) {
  LecteurLignes lecteur(chemin);
  if (!lecteur.ouvert()) return false;
  std::string identifiant, replie;
  std::vector<char> forme;
  std::string_view ligne;
  while (lecteur.lire(ligne)) {
    if (ligne.starts_with(TagId)) {
      identifiant.assign(ligne.substr(TagId.size()));
    } else if (ligne.starts_with(TagTitre)) {
      Replier(FormeCp1252(IdentifiantDeEntree(identifiant), encodage, forme), replie);
      if (douteux.count(replie) != 0) listes.insert(replie);
    }
  }
  return !lecteur.erreur();
}

} // namespace

void EssaiDecoupage(int parties, std::uint64_t seuil, std::uint64_t depuis) {
  partiesEssai.store(parties);
  seuilEssai.store(seuil);
  depuisEssai.store(depuis);
}

ResultatSelection SelectionnerDocuments(const fs::path& dossier, std::string_view fichier,
                                        const EnsembleIdentifiants& selection, int champ,
                                        const std::vector<std::string>& formes, Encodage encodage) {
  ResultatSelection r;
  // One pass over the whole theme, the largest the program makes: through a mapping.
  LecteurLignes lecteur(dossier / fichier, Acces::Projection);
  if (fichier.empty() || !lecteur.ouvert()) {
    r.erreur = Erreur::LectureImpossible;
    return r;
  }
  const Demande demande{selection, champ, TagDuChamp(champ), formes, encodage};
  Partie premiere, seconde;

  // A large theme in two parts at once: the second begins at the first "[ID]" line past the
  // middle, a record's first line, and the first ends there.  A line starts after a line end
  // (CR LF, LF or CR): the second reader starts one byte before the middle and drops the piece of
  // line it starts in, so that a line end there is seen whole.
  int parties = partiesEssai.load();
  if (parties == 0) parties = std::thread::hardware_concurrency() >= 2 ? 2 : 1;
  const std::uint64_t seuil = seuilEssai.load() != 0 ? seuilEssai.load() : TailleDecoupage;
  std::error_code ec;
  const std::uint64_t taille = fs::file_size(dossier / fichier, ec);
  std::unique_ptr<LecteurLignes> second;
  std::uint64_t coupure = std::numeric_limits<std::uint64_t>::max();
  std::string_view debutSecond;
  if (parties >= 2 && !ec && taille >= seuil && taille >= 2) {
    const std::uint64_t depuis = depuisEssai.load() != 0 ? std::min(depuisEssai.load(), taille - 1) : taille / 2;
    second = std::make_unique<LecteurLignes>(lecteur, depuis - 1);
    std::string_view ligne;
    bool trouve = false;
    if (second->ouvert() && second->lire(ligne))
      while (second->lire(ligne))
        if (ligne.starts_with(TagId)) {
          trouve = true;
          break;
        }
    if (trouve) {
      coupure = second->position();
      debutSecond = ligne;
    } else {
      second.reset(); // no record begins past the middle, or the second reader failed: one part
    }
  }
  if (!second) {
    Parcourir(lecteur, std::numeric_limits<std::uint64_t>::max(), nullptr, demande, true, premiere);
  } else {
    std::exception_ptr echec;
    auto secondePartie = [&] {
      try {
        Parcourir(*second, std::numeric_limits<std::uint64_t>::max(), &debutSecond, demande, false, seconde);
      } catch (...) {
        echec = std::current_exception();
      }
    };
    {
      std::jthread fil;
      try {
        fil = std::jthread(secondePartie);
      } catch (const std::system_error&) {
        // No thread to be had: the second part after the first, on this one.
      }
      Parcourir(lecteur, coupure, nullptr, demande, true, premiere);
      if (!fil.joinable()) secondePartie();
    }
    if (echec) std::rethrow_exception(echec);
    for (auto& [i, identifiant] : seconde.sansTitre)
      seconde.entrees[i] = EntreeTitre(premiere.titre, identifiant, encodage);
  }
  if (premiere.erreur || seconde.erreur) {
    r.erreur = Erreur::LectureImpossible;
    return r;
  }
  const std::size_t decalage = premiere.entrees.size();
  r.valeur = std::move(premiere.entrees);
  r.valeur.insert(r.valeur.end(), std::make_move_iterator(seconde.entrees.begin()),
                  std::make_move_iterator(seconde.entrees.end()));
  // Records without a title line (a damaged file) in the whole theme: kept when the title list
  // holds their identifier all the same, from another record.
  for (auto& [i, cle] : seconde.sansTitreDansLeTheme) premiere.sansTitreDansLeTheme.emplace_back(i + decalage, std::move(cle));
  if (!premiere.sansTitreDansLeTheme.empty()) {
    std::unordered_set<std::string> douteux, listes;
    std::string replie;
    for (const auto& [i, cle] : premiere.sansTitreDansLeTheme) {
      Replier(cle, replie);
      douteux.insert(replie);
    }
    if (!GarderCeuxDeLaListe(dossier / fichier, encodage, douteux, listes)) {
      r.valeur.clear();
      r.erreur = Erreur::LectureImpossible;
      return r;
    }
    std::vector<bool> retiree(r.valeur.size(), false);
    for (const auto& [i, cle] : premiere.sansTitreDansLeTheme) {
      Replier(cle, replie);
      retiree[i] = listes.count(replie) == 0;
    }
    std::vector<std::string> gardees;
    gardees.reserve(r.valeur.size());
    for (std::size_t i = 0; i < r.valeur.size(); ++i)
      if (!retiree[i]) gardees.push_back(std::move(r.valeur[i]));
    r.valeur = std::move(gardees);
  }
  return r;
}

} // namespace orv::consultation
