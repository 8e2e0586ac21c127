// Arbitrary bytes as a theme file, given to every reader and rewriter of the store.
#include "tests/store/fuzz/Commun.h"
#include "consultation/Export.h"
#include "store/Procedures.h"
#include "consultation/Selection.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& d = fuzz::Dossier();
  const std::string_view octets(reinterpret_cast<const char*>(data), size);
  fuzz::Ecrire(d / "t.txt", octets);

  (void)orv::ListerThemes(d);
  const auto titres = orv::ListerTitres(d, "t.txt");
  (void)orv::ListerMotsCles(d, "t.txt");
  (void)orv::ListerAuteurs(d, "t.txt");
  std::vector<std::string> ids;
  for (const auto& t : titres) ids.emplace_back(orv::IdentifiantDeEntree(t));
  // The first reading of a theme decides its encoding by the rule on the whole file, and lists the
  // titles the listing gives in that encoding.
  {
    const orv::ThemeLu lu = orv::LireTheme(d, "t.txt");
    if (lu.encodage != orv::EncodageDesOctets(octets)) std::abort();
    if (lu.titres != orv::ListerTitres(d, "t.txt", lu.encodage)) std::abort();
    (void)orv::CatalogueDesThemes(d);
  }

  // Records and fields.
  const std::string id = ids.empty() ? std::string() : ids.back();
  const auto doc = orv::LireDocument(d, "t.txt", id);
  for (const auto& champ : orv::Champs) {
    (void)orv::NormaliserTexte(orv::ExtraireChamp(champ.tag, doc.texte));
    (void)orv::RemplacerChamp(champ.tag, octets.substr(0, 4096), "x");
  }
  (void)orv::ExtraireChamp(octets.substr(0, 16), octets.substr(0, 4096));
  (void)orv::NomFichierTheme(octets.substr(0, 256));
  (void)orv::LireNombre(octets.substr(0, 64));

  // The selection's scan on every field, with criteria taken from the input, and both exports.
  {
    namespace c = orv::consultation;
    c::EnsembleIdentifiants selection;
    for (const auto& i : ids) selection.ajouter(i);
    const std::string critere(octets.substr(0, std::min<size_t>(octets.size(), 12)));
    for (int champ = 0; champ < 4; ++champ) {
      const std::vector<std::string> formes = {c::FormeRecherche(champ, critere), c::FormeRecherche(champ, "a")};
      // In one part and in two, cut where the input says: the same entries.
      c::EssaiDecoupage(1);
      const auto une = c::SelectionnerDocuments(d, "t.txt", selection, champ, formes);
      c::EssaiDecoupage(2, 1, 1 + (size > 0 ? data[0] * size / 256 : 0));
      if (c::SelectionnerDocuments(d, "t.txt", selection, champ, formes).valeur != une.valeur) std::abort();
      c::EssaiDecoupage();
      (void)c::SelectionnerDocuments(d, "t.txt", selection, champ, formes, orv::Encodage::Utf8);
    }
    (void)c::NormaliserCommeLaSelection(octets.substr(0, 8192));
    // A UTF-8 value normalised from its own bytes, as its Windows-1252 form is.
    const std::string_view valeur = octets.substr(0, 8192);
    if (c::NormaliserCommeLaSelection(valeur, orv::Encodage::Utf8) !=
        orv::NormaliserTexte(orv::FormeCp1252(valeur, orv::Encodage::Utf8)))
      std::abort();
    (void)c::EcrireDocumentsMultiples(d, "t.txt", ids);
    (void)c::EcrireDocumentUnique(d, doc.texte, octets.substr(0, 64), "");
  }

  // The rewriters, each on the file as the previous one left it.
  const auto moitie = octets.substr(0, octets.size() / 2).substr(0, 32);
  (void)orv::RemplacerMotCle(d, "t.txt", moitie.empty() ? std::string_view("a") : moitie, "b/c");
  (void)orv::RetirerDocument(d, "t.txt", doc.ligne, id);
  (void)orv::TrierTheme(d, "t.txt", orv::ListerTitres(d, "t.txt"));
  (void)orv::RemplacerDocument(d, "t.txt", 3, id, "[ID]A\r\n[TITRE]t");
  (void)orv::ListerTitres(d, "t.txt");
  orv::NettoyerFichiersTemporaires(d);
  return 0;
}
