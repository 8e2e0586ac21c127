// The two export files: the displayed document, and the documents of the selection read from the
// theme by the store's record reader, so that an export shows each record as a display does.
// Themes are Windows-1252 or UTF-8 (Encodage.h); the export files are UTF-8, the encoding of the desktop's text editor
// that opens them, so that "œ", "€" or a typographic apostrophe shows there as in the window.
#include "consultation/Export.h"

#include <cstdint>
#include <unordered_map>

namespace orv::consultation {

namespace {

// One line of the theme's text, in UTF-8, with its CR LF.
void EcrireLigne(EcrivainAtomique& ecrivain, std::string_view texte, Encodage e) { ecrivain.ligne(VersUtf8(texte, e)); }

void EcrireTexte(EcrivainAtomique& ecrivain, std::string_view texteDuTheme, Encodage e) {
  // Every stored line break mark becomes CR LF ("|" is the same byte in both encodings).
  const std::string utf8 = VersUtf8(texteDuTheme, e);
  const std::string_view texte = utf8;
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

// An export is never written over a theme that stands at its name.
Erreur PasSurUnTheme(const fs::path& dossier, std::string_view fichier) {
  return EstUnTheme(dossier / fichier) ? Erreur::ExportSurUnTheme : Erreur::Aucune;
}

} // namespace

Erreur EcrireDocumentUnique(const fs::path& dossier, std::string_view titre, std::string_view texte,
                            std::string_view auteur, Encodage encodage) {
  if (const Erreur e = PasSurUnTheme(dossier, FichierDocumentUnique); e != Erreur::Aucune) return e;
  EcrivainAtomique ecrivain(dossier, FichierDocumentUnique);
  ecrivain.sansSynchronisation();
  for (std::string_view champ : {titre, texte, auteur}) {
    EcrireLigne(ecrivain, champ, encodage);
    ecrivain.ecrire(FinLigne);
  }
  if (!ecrivain.ok()) return Erreur::EcritureImpossible;
  return ecrivain.valider();
}

Erreur EcrireDocumentsMultiples(const fs::path& dossier, std::string_view fichierTheme,
                                const std::vector<std::string>& identifiants, Encodage encodage) {
  if (const Erreur e = PasSurUnTheme(dossier, FichierDocumentsMultiples); e != Erreur::Aucune) return e;
  // Identifier -> its first record, as LireDocument finds it.
  std::vector<const Piece*> ordre(identifiants.size(), nullptr);
  Decoupage decoupage;
  if (!identifiants.empty()) {
    if (fichierTheme.empty()) return Erreur::LectureImpossible;
    decoupage = DecouperTheme(dossier / fichierTheme);
    if (decoupage.erreur != Erreur::Aucune) return decoupage.erreur;
    std::unordered_map<std::string_view, const Piece*> premiers;
    premiers.reserve(decoupage.valeur.size());
    for (const Piece& p : decoupage.valeur)
      if (p.enregistrement()) premiers.try_emplace(p.identifiant, &p);
    for (std::size_t i = 0; i < identifiants.size(); ++i) {
      const auto it = premiers.find(identifiants[i]);
      if (it != premiers.end()) ordre[i] = it->second;
    }
  }

  EcrivainAtomique ecrivain(dossier, FichierDocumentsMultiples);
  ecrivain.sansSynchronisation();
  if (!identifiants.empty()) {
    LecteurPlages lecteur(dossier / fichierTheme);
    if (!lecteur.ouvert()) return Erreur::LectureImpossible;
    std::string octets;
    const std::string tirets(20, '-');
    for (const Piece* p : ordre) {
      if (!ecrivain.ok()) break;
      if (!p) continue;
      if (!lecteur.lire(p->debut, p->fin, octets)) return Erreur::LectureImpossible;
      const auto [titre, texte, auteur] = ChampsDeLEnregistrement<3>(octets, {TagTitre, TagTexte, TagAuteur});
      EcrireLigne(ecrivain, titre, encodage);
      EcrireTexte(ecrivain, texte, encodage);
      EcrireLigne(ecrivain, auteur, encodage);
      ecrivain.ligne(tirets);
    }
  }
  if (!ecrivain.ok()) return Erreur::EcritureImpossible;
  return ecrivain.valider();
}

} // namespace orv::consultation
