// The bench's row on a UTF-8 theme: the text selection of the Windows-1252 row, on the same theme
// written in UTF-8.  Its targets are twice that row's against the same baselines: the UTF-8 path
// may cost at most twice the Windows-1252 one.
#include "bench/Banc.h"

#include "consultation/Selection.h"
#include "store/Procedures.h"

#include <string>

namespace orv::banc {

namespace {

constexpr std::string_view FichierUtf8 = "banc-utf8.txt";

// The selection on the theme in UTF-8: the copy is made first, outside the time measured.
std::string SelectionTexteUtf8(const Contexte& ctx) {
  {
    LecteurLignes lecteur(ctx.dossier / ctx.jeu.fichier);
    EcrivainAtomique ecrivain(ctx.dossier, FichierUtf8);
    ecrivain.sansSynchronisation();
    std::string_view l;
    while (lecteur.lire(l)) ecrivain.ligne(Cp1252VersUtf8(l));
    if (lecteur.erreur() || !ecrivain.ok() || ecrivain.valider() != Erreur::Aucune)
      return "copie en UTF-8 impossible";
  }
  const Encodage encodage = EncodageDuTheme(ctx.dossier / FichierUtf8);
  if (encodage != Encodage::Utf8) return "la copie en UTF-8 n'est pas lue comme telle";
  consultation::EnsembleIdentifiants selection; // the whole theme, as the window holds it
  selection.toutLeTheme();
  std::vector<std::string> formes;
  for (const char* critere : CriteresSelection)
    formes.push_back(consultation::FormeRecherche(consultation::ChampTexte, FormeCp1252(critere, encodage)));
  ctx.chrono->debut();
  const auto r = consultation::SelectionnerDocuments(ctx.dossier, FichierUtf8, selection, consultation::ChampTexte,
                                                     formes, encodage);
  ctx.chrono->fin();
  if (r.erreur != Erreur::Aucune) return "sélection impossible sur le thème UTF-8";
  if (!r.valeur.empty()) return std::to_string(r.valeur.size()) + " documents trouvés au lieu d'aucun";
  return {};
}

} // namespace

std::vector<Operation> OperationsEncodages() {
  return {{"Sélection texte, thème UTF-8", {{Reference::GrepC, 4.0}, {Reference::Rg, 2.0}}, Preparation::CopieFraiche,
           SelectionTexteUtf8}};
}

} // namespace orv::banc
