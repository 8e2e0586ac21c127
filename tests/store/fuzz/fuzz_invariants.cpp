// Arbitrary bytes as a theme file, then one rewrite chosen by the input (removal, save, append,
// keyword renaming, sort); afterwards every line outside the record acted on is still in the file,
// in the same order for all but the sort, which keeps every line too in another order.  The input
// also draws the theme's encoding: a UTF-8 byte-order mark put in front, or not; the encoding is
// then decided from the file as a window decides it, given to the rewrite, and the mark must stay.
//
// The expected lines come from a plain reading of the format, independent of the store's reader:
// a line ends at CR LF, LF or CR (the tests' reference); a record runs from an "[ID]" line (not the
// first line of the file) to its separator line, or to the next "[ID]" line or the end.
#include "tests/store/Outils.h"
#include "tests/store/fuzz/Commun.h"
#include "store/Procedures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool EstId(const std::vector<std::string>& l, size_t i) { return i > 0 && l[i].rfind("[ID]", 0) == 0; }

// [debut, fin) of the lines of every record.
std::vector<std::pair<size_t, size_t>> Enregistrements(const std::vector<std::string>& l) {
  std::vector<std::pair<size_t, size_t>> r;
  for (size_t i = 0; i < l.size(); ++i) {
    if (!EstId(l, i)) continue;
    size_t j = i + 1;
    while (j < l.size() && !EstId(l, j) && l[j - 1] != "-----") ++j;
    r.emplace_back(i, j);
    i = j - 1;
  }
  return r;
}

void Verifier(bool condition) {
  if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const auto& d = fuzz::Dossier();
  const int operation = data[0] % 5;
  const unsigned choix = data[1] & 0x7F;
  const bool marque = (data[1] & 0x80) != 0;
  const std::string avant = (marque ? std::string(orv::MarqueUtf8) : std::string()) +
                            std::string(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto fichier = d / "t.txt";
  orv::NettoyerFichiersTemporaires(d);
  fuzz::Ecrire(fichier, avant);
  const orv::Encodage encodage = orv::EncodageDuTheme(fichier);
  Verifier(!marque || encodage == orv::Encodage::Utf8Marque);
  // After any rewrite done, the file begins with the mark exactly when it did.
  const auto marqueGardee = [&] { return fuzz::Lire(fichier).starts_with(orv::MarqueUtf8) == avant.starts_with(orv::MarqueUtf8); };

  const std::vector<std::string> lignes = essais::LignesDeReference(avant);
  const auto enregistrements = Enregistrements(lignes);
  const std::string nouveau = "[ID]NOUVEAU1\r\n[TITRE]n\r\n[TEXTE]t|u\r\n[AUTEUR]\r\n[MOTS_CLES]k";
  const std::vector<std::string> lignesNouveau = essais::LignesDeReference(nouveau + "\r\n-----\r\n");

  std::vector<std::string> attendu;
  orv::Erreur e = orv::Erreur::Aucune;
  switch (operation) {
  case 0:   // removal of one record
  case 1: { // save of one record: removal and append in one rewrite
    if (enregistrements.empty()) return 0;
    const auto [debut, fin] = enregistrements[choix % enregistrements.size()];
    const std::string id = lignes[debut].substr(4);
    attendu.assign(lignes.begin(), lignes.begin() + static_cast<long>(debut));
    attendu.insert(attendu.end(), lignes.begin() + static_cast<long>(fin), lignes.end());
    if (operation == 0) {
      e = orv::RetirerDocument(d, "t.txt", static_cast<std::int64_t>(debut + 1), id);
    } else {
      attendu.insert(attendu.end(), lignesNouveau.begin(), lignesNouveau.end());
      e = orv::RemplacerDocument(d, "t.txt", static_cast<std::int64_t>(debut + 1), id, nouveau);
    }
    break;
  }
  case 2: // append; a theme file left empty gets its header back first, its file name as title
    attendu = avant.empty() ? std::vector<std::string>{"ORV2 t", "-----"} : lignes;
    attendu.insert(attendu.end(), lignesNouveau.begin(), lignesNouveau.end());
    e = orv::AjouterDocument(d, "t.txt", nouveau);
    break;
  case 3: { // keyword renaming: one line for each line, only keyword lines change
    e = orv::RemplacerMotCle(d, "t.txt", choix % 2 ? "a" : "k", choix % 4 >= 2 ? "" : "b/c");
    if (e != orv::Erreur::Aucune) break;
    Verifier(marqueGardee());
    const auto apres = essais::LignesDeReference(fuzz::Lire(fichier));
    Verifier(apres.size() == lignes.size());
    for (size_t i = 0; i < lignes.size(); ++i) {
      const bool motsCles = lignes[i].rfind("[MOTS_CLES]", 0) == 0;
      Verifier(motsCles ? apres[i].rfind("[MOTS_CLES]", 0) == 0 : apres[i] == lignes[i]);
    }
    return 0;
  }
  case 4: { // sort: every line but the header kept, separators aside
    auto entrees = orv::ListerTitres(d, "t.txt", encodage);
    std::rotate(entrees.begin(), entrees.begin() + static_cast<long>(entrees.empty() ? 0 : choix % entrees.size()),
                entrees.end());
    e = orv::TrierTheme(d, "t.txt", entrees, {}, encodage);
    if (e != orv::Erreur::Aucune) break;
    Verifier(marqueGardee());
    const auto sansSeparateurs = [](std::vector<std::string> l) {
      if (!l.empty()) l.erase(l.begin());
      l.erase(std::remove(l.begin(), l.end(), "-----"), l.end());
      std::sort(l.begin(), l.end());
      return l;
    };
    const auto apres = essais::LignesDeReference(fuzz::Lire(fichier));
    Verifier(sansSeparateurs(apres) == sansSeparateurs(lignes));
    Verifier(apres.size() >= 2 && apres[1] == "-----");
    return 0;
  }
  }
  if (e != orv::Erreur::Aucune) {
    // A rewrite that could not be done leaves the file exactly as it was.
    Verifier(fuzz::Lire(fichier) == avant);
    return 0;
  }
  Verifier(marqueGardee());
  Verifier(essais::LignesDeReference(fuzz::Lire(fichier)) == attendu);
  return 0;
}
