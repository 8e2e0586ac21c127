#include "Export.h"

#include <cstdint>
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

// The value of the first line of the record (its bytes as the file holds them) that begins with the
// tag, as ExtraireChamp finds it in the record's TexteDocument.
std::string_view Champ(std::string_view enregistrement, std::string_view tag) {
  while (!enregistrement.empty()) {
    const auto p = enregistrement.find('\n');
    std::string_view ligne = enregistrement.substr(0, p);
    if (p != std::string_view::npos && !ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    if (CommencePar(ligne, tag)) return ligne.substr(tag.size());
    if (p == std::string_view::npos) break;
    enregistrement.remove_prefix(p + 1);
  }
  return {};
}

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
  // Identifier -> where its first record lies (from its "[ID]" line to its separator), and the
  // places where the list wants it.
  struct Demande {
    bool trouve = false;
    std::uint64_t debut = 0, fin = 0;
  };
  std::unordered_map<std::string, Demande> demandes;
  std::vector<const Demande*> ordre(identifiants.size());
  if (!identifiants.empty()) {
    demandes.reserve(identifiants.size());
    for (std::size_t i = 0; i < identifiants.size(); ++i) ordre[i] = &demandes[identifiants[i]];

    const fs::path chemin = dossier / fichierTheme;
    LecteurLignes lecteur(chemin);
    if (fichierTheme.empty() || !lecteur.ouvert()) return Erreur::LectureImpossible;
    std::size_t restants = demandes.size();
    Demande* enCours = nullptr;
    std::string cle;
    std::string_view ligne;
    while ((restants > 0 || enCours) && lecteur.lire(ligne)) {
      if (enCours && ligne == Separateur) {
        enCours->fin = lecteur.position();
        enCours = nullptr;
        continue;
      }
      if (enCours || !CommencePar(ligne, TagId)) continue;
      cle.assign(ligne.substr(TagId.size()));
      const auto it = demandes.find(cle);
      if (it == demandes.end() || it->second.trouve) continue;
      it->second.trouve = true;
      it->second.debut = lecteur.position();
      enCours = &it->second;
      --restants;
    }
    if (lecteur.erreur()) return Erreur::LectureImpossible;
    if (enCours) {
      // The file ends inside the record.
      std::error_code ec;
      enCours->fin = fs::file_size(chemin, ec);
      if (ec) return Erreur::LectureImpossible;
    }
  }

  EcrivainAtomique ecrivain(dossier, FichierDocumentsMultiples);
  ecrivain.sansSynchronisation();
  if (!identifiants.empty()) {
    LecteurPlages lecteur(dossier / fichierTheme);
    if (!lecteur.ouvert()) return Erreur::LectureImpossible;
    std::string enregistrement;
    const std::string tirets(20, '-');
    for (const Demande* d : ordre) {
      if (!ecrivain.ok()) break;
      if (!d->trouve) continue;
      if (!lecteur.lire(d->debut, d->fin, enregistrement)) return Erreur::LectureImpossible;
      ecrivain.ligne(Champ(enregistrement, TagTitre));
      EcrireTexte(ecrivain, Champ(enregistrement, TagTexte));
      ecrivain.ligne(Champ(enregistrement, TagAuteur));
      ecrivain.ligne(tirets);
    }
  }
  if (!ecrivain.ok()) return Erreur::EcritureImpossible;
  return ecrivain.valider();
}

} // namespace orv::consultation
