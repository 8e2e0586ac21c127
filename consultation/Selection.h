// The multi-criteria selection's pass over a theme file, without widgets: which documents of the
// current selection have a field holding at least one of the search forms.
#pragma once

#include "store/Procedures.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orv::consultation {

// The field searched, as the index of the option button beside it.
enum Champ : int { ChampTitre = 0, ChampTexte = 1, ChampAuteur = 2, ChampMotsCles = 3 };

// The line tag of a field (a field out of range counts as the title).
std::string_view TagDuChamp(int champ);

// The identifiers of the current selection, in their Windows-1252 form (FormeCp1252: a UTF-8
// theme's identifiers are looked up so).  An identifier is found letter case ignored; an empty
// identifier is never found.  The window keeps its selection here and nowhere else: a million
// identifiers sorted into a hidden list cost more than the listing of the theme itself.  The scan looks one up
// per record, between long texts that have pushed the set out of the processor's caches: an
// identifier of up to 15 characters (all those the program makes) sits in the slot its hash
// points to, so that a lookup reads one place in memory; and a bitmap small enough to stay in the
// cache answers first whether the identifier can be in the set at all.
//
// The whole theme (toutLeTheme: after a theme is listed, before any selection) is a state of its
// own that holds no identifier: every document the theme's title list lists, as the file is read
// by the pass that asks (SelectionnerDocuments).  A million identifiers put in a set after each
// listing cost more time and memory than the pass they serve.
class EnsembleIdentifiants {
public:
  // Empty, and no longer the whole theme.
  void vider();
  // The whole theme, with no identifier held.
  void toutLeTheme();
  bool estToutLeTheme() const { return tout_; }
  // Nothing changes in the whole-theme state, which holds every identifier already.
  void ajouter(std::string_view identifiant);
  // In the whole-theme state: whether a title list can hold the identifier (DeLaListe).
  bool contient(std::string_view identifiant) const;
  // Whether a title list can hold the identifier: it is not empty and holds no blank (an entry's
  // identifier is what follows its last blank).
  static bool DeLaListe(std::string_view identifiant) {
    // A byte loop: identifiers are a dozen bytes, where a call to memchr costs more.
    for (const char c : identifiant)
      if (c == ' ') return false;
    return !identifiant.empty();
  }
  // False when the identifier is certainly not in the set; true when it may be, contient() then
  // tells.  Also starts bringing its slot into the cache for that contient().
  bool peutContenir(std::string_view identifiant) const;
  // The identifiers held: none in the whole-theme state.
  std::size_t taille() const { return nbCourts_ + longs_.size(); }
  // Every identifier held once, folded to lower case, in no particular order.
  std::vector<std::string> elements() const;

private:
  static constexpr std::size_t LongueurCourte = 15;
  struct Case {
    unsigned char longueur = 0; // 0: free
    char octets[LongueurCourte] = {};
  };
  static bool Plier(std::string_view identifiant, Case& c);
  static std::uint64_t Hacher(const Case& c);
  // Folds a long identifier into the thread's buffer (Replie()) and hashes it: the set is read
  // by both parts of a pass at once.
  static std::uint64_t HacherLong(std::string_view identifiant);
  std::size_t place(const Case& c, std::uint64_t h) const;
  void marquer(std::uint64_t h);
  bool marque(std::uint64_t h) const;
  void agrandir();

  std::vector<Case> cases_; // a power of two, at most half full
  std::size_t nbCourts_ = 0;
  std::unordered_set<std::string> longs_;
  std::vector<std::uint64_t> filtre_; // one bit per hash value, four bits per slot
  bool tout_ = false;
};

// The search form of a criterion: in the title, text and author fields the normalised text; in the
// keyword field "/" + the criterion trimmed of blanks + "/".
std::string FormeRecherche(int champ, std::string_view critere);

// One EntreeTitre per match, in file order; LectureImpossible when the theme file cannot be read.
using ResultatSelection = Resultat<std::vector<std::string>>;

// Whether the normalised form of a value (NormaliserTexte) holds at least one of a set of forms:
// the test of the title, text and author fields.  The value is normalised piece by piece into a
// buffer kept between calls, and the search stops at the first form found.  A value of a UTF-8
// theme is normalised as its Windows-1252 form (FormeCp1252) is, without that form being made.
class ChercheurFormes {
public:
  explicit ChercheurFormes(const std::vector<std::string>& formes, Encodage encodage = Encodage::Windows1252);
  ~ChercheurFormes();
  ChercheurFormes(const ChercheurFormes&) = delete;
  ChercheurFormes& operator=(const ChercheurFormes&) = delete;

  bool trouve(std::string_view valeur);

private:
  struct Etat;
  std::unique_ptr<Etat> etat_;
};

// One pass over the theme: every document of the selection whose field (title, text, author:
// normalised value; keywords: "/" + value + "/") holds at least one of the forms gives an entry
// made of the last title read and the document's identifier.  The entries are in the theme's
// encoding; the forms are made from the Windows-1252 form of the criteria (FormeCp1252), against
// which a UTF-8 theme's values are searched.  Within the whole theme (EnsembleIdentifiants::
// toutLeTheme) a record belongs when the theme's title list, listed from the file as it is now,
// holds its identifier: it has a title line, or another record of its identifier has one.
ResultatSelection SelectionnerDocuments(const fs::path& dossier, std::string_view fichier,
                                        const EnsembleIdentifiants& selection, int champ,
                                        const std::vector<std::string>& formes,
                                        Encodage encodage = Encodage::Windows1252);
// A theme of at least this many bytes is read in two parts at once, the second from the first
// record that begins past its middle, when the processor has two cores.
inline constexpr std::uint64_t TailleDecoupage = std::uint64_t{4} << 20;
// Test hook: the pass is made in `parties` parts (1 or 2; 0: as the processor allows) for a theme
// of at least `seuil` bytes (0: TailleDecoupage), the second looking for its first record from
// byte `depuis` (0: the middle).  EssaiDecoupage() restores all three.
void EssaiDecoupage(int parties = 0, std::uint64_t seuil = 0, std::uint64_t depuis = 0);

// The normalised value as ChercheurFormes builds it: the same bytes as NormaliserTexte's (of the
// Windows-1252 form of a UTF-8 theme's value).
std::string NormaliserCommeLaSelection(std::string_view valeur, Encodage encodage = Encodage::Windows1252);

// The code that normalises and searches the values: portable, or written for the vector
// instructions of x86-64 processors (AVX2; AVX-512 with VBMI2), chosen at run time from what the
// processor offers.  All of them give the same answers.
enum class CodeVectoriel { Portable = 0, Avx2 = 1, Avx512 = 2 };
// The best code this processor runs.
CodeVectoriel CodeDisponible();
// Test hook: the matcher runs at most this code (CodeDisponible() lifts the limit).
void EssaiLimiterCode(CodeVectoriel plafond);

} // namespace orv::consultation
