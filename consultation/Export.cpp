// The two export files: the displayed document, and the documents of the selection read from the
// theme by the store's record reader, so that an export shows each record as a display does.
// Themes are Windows-1252 or UTF-8 (Encodage.h); the export files are UTF-8, the encoding of the desktop's text editor
// that opens them, so that "œ", "€" or a typographic apostrophe shows there as in the window.
#include "consultation/Export.h"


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
  if (!identifiants.empty() && fichierTheme.empty()) return Erreur::LectureImpossible;
  EcrivainAtomique ecrivain(dossier, FichierDocumentsMultiples);
  ecrivain.sansSynchronisation();
  const std::string tirets(20, '-');
  const Erreur lu = DocumentsDansLOrdre(
      dossier / fichierTheme, identifiants.size(), [&](std::size_t i) { return std::string_view(identifiants[i]); },
      [&](std::string_view octets) {
        if (!ecrivain.ok()) return;
        const auto [titre, texte, auteur] = ChampsDeLEnregistrement<3>(octets, {TagTitre, TagTexte, TagAuteur});
        EcrireLigne(ecrivain, titre, encodage);
        EcrireTexte(ecrivain, texte, encodage);
        EcrireLigne(ecrivain, auteur, encodage);
        ecrivain.ligne(tirets);
      });
  if (lu != Erreur::Aucune) return lu;
  if (!ecrivain.ok()) return Erreur::EcritureImpossible;
  return ecrivain.valider();
}

} // namespace orv::consultation
