// The multi-criteria selection's pass over a theme file, without widgets: which documents of the
// current selection have a field holding at least one of the search forms.
#pragma once

#include "Procedures.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orv::consultation {

// The field searched, as the index of the option button beside it.
enum Champ : int { ChampTitre = 0, ChampTexte = 1, ChampAuteur = 2, ChampMotsCles = 3 };

// The line tag of a field (a field out of range counts as the title).
std::string_view TagDuChamp(int champ);

// The identifiers of the current selection.  An identifier is found letter case ignored, as the
// hidden sorted list finds its items; an empty identifier is never found.
class EnsembleIdentifiants {
public:
  void vider() { cles_.clear(); }
  void ajouter(std::string_view identifiant);
  bool contient(std::string_view identifiant) const;
  std::size_t taille() const { return cles_.size(); }

private:
  std::unordered_set<std::string> cles_;
  mutable std::string tampon_;
};

// The search form of a criterion: in the title, text and author fields the normalised text; in the
// keyword field "/" + the criterion trimmed of blanks + "/".
std::string FormeRecherche(int champ, std::string_view critere);

struct ResultatSelection {
  std::vector<std::string> titres; // one EntreeTitre per match, in file order
  Erreur erreur = Erreur::Aucune;  // LectureImpossible when the theme file cannot be read
};

// One pass over the theme: every document of the selection whose field (title, text, author:
// normalised value; keywords: "/" + value + "/") holds at least one of the forms gives an entry
// made of the last title read and the document's identifier.
ResultatSelection SelectionnerDocuments(const fs::path& dossier, std::string_view fichier,
                                        const EnsembleIdentifiants& selection, int champ,
                                        const std::vector<std::string>& formes);

} // namespace orv::consultation
