// The cutting of a theme file into its header, its records and the stray lines between them.
#include "store/Interne.h"

#include <array>

namespace orv {


LecteurEnregistrements::LecteurEnregistrements(const fs::path& chemin, Acces acces) : lignes_(chemin, acces) {}

void LecteurEnregistrements::terminer(std::uint64_t fin) {
  piece_.fin = fin;
  if (piece_.enregistrement()) piece_.entier = piece_.entier && piece_.lignes == static_cast<std::int64_t>(LignesParEnregistrement) && piece_.separateur;
  termine_ = true;
}

bool LecteurEnregistrements::lire(std::string_view& ligne) {
  LecteurLignes& l = lignes_;
  debut_ = false;
  if (!l.lire(ligne)) {
    if (!termine_) terminer(l.positionSuivante());
    return false;
  }
  const std::int64_t n = l.numero();
  const bool id = n > 1 && ligne.starts_with(TagId);
  // Line 2 belongs to the header only when it is its separator.
  const bool finEnTete = n == 2 && piece_.genre == Piece::Genre::EnTete && !termine_ && ligne != Separateur;
  if (n == 1 || id || termine_ || finEnTete) {
    if (!termine_) terminer(l.position());
    precedente_ = std::move(piece_);
    piece_ = Piece{};
    piece_.genre = n == 1 ? Piece::Genre::EnTete : (id ? Piece::Genre::Enregistrement : Piece::Genre::Epave);
    if (id) piece_.identifiant.assign(ligne.substr(TagId.size()));
    piece_.debut = l.position();
    piece_.premiereLigne = n;
    piece_.entier = id;
    termine_ = false;
    debut_ = true;
  }
  // A record is whole when its lines come in the order of the format.
  const std::int64_t k = piece_.lignes++;
  piece_.crlf = piece_.crlf && l.finCrLf();
  if (piece_.enregistrement() && k >= 1 && k < static_cast<std::int64_t>(NombreChamps) &&
      !ligne.starts_with(Champs[static_cast<std::size_t>(k)].tag))
    piece_.entier = false;
  if (ligne == Separateur && (piece_.genre != Piece::Genre::EnTete || n == 2)) {
    piece_.separateur = true;
    terminer(l.positionSuivante());
  } else if (piece_.genre == Piece::Genre::EnTete && n == 1) {
    // The header goes on with line 2 only if that line is a separator; decided when it is read.
    piece_.fin = l.positionSuivante();
  }
  return true;
}

Decoupage DecouperTheme(const fs::path& chemin) {
  Decoupage d;
  // A whole pass over the theme: through a mapping.
  LecteurEnregistrements lecteur(chemin, Acces::Projection);
  if (!lecteur.ouvert()) {
    d.erreur = Erreur::LectureImpossible;
    return d;
  }
  std::string_view ligne;
  while (lecteur.lire(ligne))
    if (lecteur.debutDePiece() && lecteur.numero() > 1) d.valeur.push_back(lecteur.precedente());
  if (lecteur.erreur()) {
    d.erreur = Erreur::LectureImpossible;
    d.valeur.clear();
    return d;
  }
  if (lecteur.numero() > 0) d.valeur.push_back(lecteur.piece());
  return d;
}

Erreur DocumentsDansLOrdre(const fs::path& chemin, std::size_t nombre,
                          const std::function<std::string_view(std::size_t)>& identifiant,
                          const RendreDocument& rendre) {
  using interne::IndexDeTextes;
  constexpr std::uint32_t Aucun = IndexDeTextes::Aucun;
  if (nombre == 0) return Erreur::Aucune;
  const Descripteur fd(interne::OuvrirTheme(chemin));
  if (!fd.ouvert()) return Erreur::LectureImpossible;
  // Per identifier: the piece of its first record (found at the identifier's first place in the
  // list, then given to every place that repeats it).
  IndexDeTextes index(nombre, identifiant, true);
  std::vector<std::uint32_t> pieceDe(nombre, Aucun);
  interne::Bornes bornes;
  {
    // A whole pass over the theme, read as it was opened: through a mapping.
    LecteurEnregistrements lecteur(fs::path("/proc/self/fd") / std::to_string(static_cast<int>(fd)), Acces::Projection);
    if (!lecteur.ouvert()) return Erreur::LectureImpossible;
    // The records' identifiers are looked up a few at a time, in the order of the file: the index's
    // cases, scattered over memory, are asked for together and then read.
    constexpr std::size_t Lot = 16;
    struct EnAttente {
      std::string identifiant;
      std::uint64_t hachage = 0;
      std::uint32_t piece = 0;
    };
    std::array<EnAttente, Lot> lot;
    std::size_t enAttente = 0;
    const auto chercherLeLot = [&] {
      for (std::size_t k = 0; k < enAttente; ++k) {
        const std::uint32_t i = index.chercher(lot[k].identifiant, lot[k].hachage);
        if (i != Aucun && pieceDe[i] == Aucun) pieceDe[i] = lot[k].piece;
      }
      enAttente = 0;
    };
    std::string_view ligne;
    while (lecteur.lire(ligne)) {
      if (!lecteur.debutDePiece()) continue;
      const Piece& p = lecteur.piece();
      if (p.enregistrement()) {
        EnAttente& a = lot[enAttente++];
        a.identifiant.assign(p.identifiant);
        a.hachage = index.annoncer(a.identifiant);
        a.piece = static_cast<std::uint32_t>(bornes.size());
        if (enAttente == Lot) chercherLeLot();
      }
      bornes.push_back(p.debut);
    }
    chercherLeLot();
    if (lecteur.erreur()) return Erreur::LectureImpossible;
    if (bornes.empty()) return Erreur::Aucune;
    bornes.push_back(lecteur.piece().fin);
  }
  std::vector<std::uint32_t> ordre;
  {
    // The places that repeat an identifier come after its first place, in its chain.
    std::vector<bool> repetition(nombre, false);
    for (std::size_t i = 0; i < nombre; ++i)
      if (index.suivant(static_cast<std::uint32_t>(i)) != Aucun) repetition[index.suivant(static_cast<std::uint32_t>(i))] = true;
    for (std::size_t i = 0; i < nombre; ++i) {
      if (repetition[i]) continue;
      for (std::uint32_t j = index.suivant(static_cast<std::uint32_t>(i)); j != Aucun; j = index.suivant(j)) pieceDe[j] = pieceDe[i];
    }
    index.vider();
    for (const std::uint32_t p : pieceDe)
      if (p != Aucun) ordre.push_back(p);
  }
  std::vector<std::uint32_t>().swap(pieceDe);
  const bool lu = interne::RassemblerPieces(
      fd, bornes, ordre, [&](std::size_t, std::string_view octets) { rendre(octets); }, std::size_t{16} << 20);
  return lu ? Erreur::Aucune : Erreur::LectureImpossible;
}

std::string_view ChampDeLEnregistrement(std::string_view octets, std::string_view tag) {
  return ChampsDeLEnregistrement<1>(octets, {tag})[0];
}

} // namespace orv
