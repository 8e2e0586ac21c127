#include "Export.h"

#include <cstdint>
#include <fstream>
#include <unordered_map>

namespace orv::consultation {

namespace {

bool CommencePar(std::string_view ligne, std::string_view tag) {
  return ligne.size() >= tag.size() && ligne.compare(0, tag.size(), tag) == 0;
}

void EcrireTexte(EcrivainAtomique& ecrivain, std::string_view texte) {
  // Every stored line break mark becomes CR LF.
  std::size_t debut = 0;
  for (;;) {
    const std::size_t p = texte.find('|', debut);
    if (p == std::string_view::npos) break;
    ecrivain.ecrire(texte.substr(debut, p - debut));
    ecrivain.ecrire(FinLigne);
    debut = p + 1;
  }
  ecrivain.ligne(texte.substr(debut));
}

// Reads records again at the byte offsets the scan found, splitting lines as LecteurLignes does
// (LF ends a line, a CR just before it belongs to the line end).
class RelecteurEnregistrements {
public:
  explicit RelecteurEnregistrements(const fs::path& chemin) : flux_(chemin, std::ios::binary) {}
  bool ouvert() const { return flux_.is_open(); }
  bool erreur() const { return flux_.bad(); }

  // The TexteDocument of the record whose "[ID]" line starts at `debut`, as LireDocument gives it.
  bool lire(std::uint64_t debut, std::string& texte) {
    texte.clear();
    if (debut != position_) {
      flux_.clear();
      flux_.seekg(static_cast<std::streamoff>(debut));
      position_ = debut;
    }
    bool premiere = true;
    while (lireLigne()) {
      if (ligne_ == Separateur) break;
      if (!premiere) texte.append(FinLigne);
      texte.append(ligne_);
      premiere = false;
    }
    return !flux_.bad();
  }

private:
  bool lireLigne() {
    if (!std::getline(flux_, ligne_)) return false;
    const bool termine = !flux_.eof();
    position_ += ligne_.size() + (termine ? 1 : 0);
    if (termine && !ligne_.empty() && ligne_.back() == '\r') ligne_.pop_back();
    return true;
  }

  std::ifstream flux_;
  std::string ligne_;
  std::uint64_t position_ = 0;
};

} // namespace

Erreur EcrireDocumentUnique(const fs::path& dossier, std::string_view titre, std::string_view texte,
                            std::string_view auteur) {
  EcrivainAtomique ecrivain(dossier, FichierDocumentUnique);
  ecrivain.sansSynchronisation();
  for (std::string_view champ : {titre, texte, auteur}) {
    ecrivain.ligne(champ);
    ecrivain.ecrire(FinLigne);
  }
  if (!ecrivain.ok()) return Erreur::EcritureImpossible;
  return ecrivain.valider();
}

Erreur EcrireDocumentsMultiples(const fs::path& dossier, std::string_view fichierTheme,
                                const std::vector<std::string>& identifiants) {
  constexpr std::uint64_t Absent = UINT64_MAX;
  std::vector<std::uint64_t> debuts(identifiants.size(), Absent);

  if (!identifiants.empty()) {
    // Identifier -> the places where the list wants it.
    struct Demande {
      std::vector<std::size_t> places;
      bool trouve = false;
    };
    std::unordered_map<std::string, Demande> demandes;
    demandes.reserve(identifiants.size());
    for (std::size_t i = 0; i < identifiants.size(); ++i) demandes[identifiants[i]].places.push_back(i);

    LecteurLignes lecteur(dossier / fichierTheme);
    if (fichierTheme.empty() || !lecteur.ouvert()) return Erreur::LectureImpossible;
    std::size_t restants = demandes.size();
    std::string cle;
    std::string_view ligne;
    while (restants > 0 && lecteur.lire(ligne)) {
      if (!CommencePar(ligne, TagId)) continue;
      cle.assign(ligne.substr(TagId.size()));
      const auto it = demandes.find(cle);
      if (it == demandes.end() || it->second.trouve) continue;
      it->second.trouve = true;
      --restants;
      for (std::size_t place : it->second.places) debuts[place] = lecteur.position();
    }
    if (lecteur.erreur()) return Erreur::LectureImpossible;
  }

  EcrivainAtomique ecrivain(dossier, FichierDocumentsMultiples);
  ecrivain.sansSynchronisation();
  if (!identifiants.empty()) {
    RelecteurEnregistrements relecteur(dossier / fichierTheme);
    if (!relecteur.ouvert()) return Erreur::LectureImpossible;
    std::string texte;
    const std::string tirets(20, '-');
    for (std::size_t i = 0; i < identifiants.size() && ecrivain.ok(); ++i) {
      if (debuts[i] == Absent) continue;
      if (!relecteur.lire(debuts[i], texte)) return Erreur::LectureImpossible;
      ecrivain.ligne(ExtraireChamp(TagTitre, texte));
      EcrireTexte(ecrivain, ExtraireChamp(TagTexte, texte));
      ecrivain.ligne(ExtraireChamp(TagAuteur, texte));
      ecrivain.ligne(tirets);
    }
  }
  if (!ecrivain.ok()) return Erreur::EcritureImpossible;
  return ecrivain.valider();
}

} // namespace orv::consultation
