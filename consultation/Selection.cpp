#include "Selection.h"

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
    if (champ == ChampMotsCles) {
      valeur.assign("/");
      valeur.append(reste);
      valeur.push_back('/');
    } else {
      NormaliserTexte(reste, valeur);
    }
    for (const std::string& forme : formes) {
      if (valeur.find(forme) != std::string::npos) {
        r.titres.push_back(EntreeTitre(titre, identifiant));
        break;
      }
    }
  }
  if (lecteur.erreur()) {
    r.titres.clear();
    r.erreur = Erreur::LectureImpossible;
  }
  return r;
}

} // namespace orv::consultation
