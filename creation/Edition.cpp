/*
 * Turns box values into record text, merges a keyword into a slash-separated keyword value, and
 * creates, saves and pastes records through the store. A theme's identifiers are gathered once
 * into an IdentifiantsPris, whose terminer must run before contient because lookups are binary
 * searches. CreerNouveauTheme and CollerDocument both give IdentifiantLibre a predicate of taken
 * names, so a drawn replacement passes the same tests that rejected the first name.
 */
#include "creation/Edition.h"

#include <algorithm>
#include <unistd.h>

namespace orv::creation {

std::string ComposerDocument(const std::array<std::string, NombreChamps>& valeurs) {
  Fiche fiche;
  for (std::size_t i = 0; i < NombreChamps; ++i) fiche.valeurs[i] = EnValeur(valeurs[i]);
  return TexteDeLaFiche(fiche);
}

std::string AjouterMotCleAuDocument(std::string_view valeur, std::string_view motCle) {
  // Both sides wrapped in "/" make the search match whole keywords: value "chat/chien" with "chat"
  // stays as is, with "cha" becomes "chat/chien/cha".
  const std::string entoure = "/" + std::string(valeur) + "/";
  const std::string cherche = "/" + std::string(motCle) + "/";
  if (entoure.find(cherche) != std::string::npos) return std::string(valeur);
  std::string t(valeur);
  t.push_back('/');
  t.append(motCle);
  // An empty value gives "/" plus the keyword; dropping that slash leaves just the keyword.
  if (!t.empty() && t.front() == '/') t.erase(0, 1);
  return t;
}

std::uint64_t IdentifiantsPris::Hache(std::string_view identifiant) {
  return static_cast<std::uint64_t>(std::hash<std::string_view>{}(identifiant));
}

void IdentifiantsPris::terminer() {
  std::sort(hachages_.begin(), hachages_.end());
  // Duplicates are dropped after sorting; contient relies on this order.
  hachages_.erase(std::unique(hachages_.begin(), hachages_.end()), hachages_.end());
}

bool IdentifiantsPris::contient(std::string_view identifiant) const {
  return std::binary_search(hachages_.begin(), hachages_.end(), Hache(identifiant));
}

IdentifiantsPris IdentifiantsDuTheme(const fs::path& dossier, std::string_view fichier) {
  IdentifiantsPris ids;
  // A file name that fails the check gives an empty set, without reading.
  if (!NomFichierSur(fichier)) return ids;
  LecteurLignes lecteur(dossier / fichier);
  std::string_view l;
  while (lecteur.lire(l))
    if (l.starts_with(TagId)) ids.ajouter(l.substr(TagId.size()));
  ids.terminer();
  return ids;
}

// Example: "A\r\nB\nC" becomes "A B C".
std::string TitrePourEnTete(std::string_view titre) {
  std::string t;
  t.reserve(titre.size());
  for (std::size_t i = 0; i < titre.size(); ++i) {
    const char c = titre[i];
    if (c == '\r' && i + 1 < titre.size() && titre[i + 1] == '\n') continue; // CR LF: one blank
    t.push_back(c == '\r' || c == '\n' ? ' ' : c);
  }
  return t;
}

NouveauTheme CreerNouveauTheme(const fs::path& dossier, std::string_view titre) {
  NouveauTheme r;
  const std::string enTete = TitrePourEnTete(titre);
  // The longest name the folder's file system takes.
  const long longueurMax = ::pathconf(dossier.c_str(), _PC_NAME_MAX);
  // A non-positive answer from pathconf (an error, or no limit) falls back to 255.
  const std::size_t max = longueurMax > 0 ? static_cast<std::size_t>(longueurMax) : 255;
  std::string base = NomFichierTheme(titre);
  // A name already taken, kept for the program's own files, or too long for the file system is
  // replaced by an identifier.
  const auto pris = [&](std::string_view b) {
    const std::string nom = std::string(b) + ".txt";
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link at that name also counts as taken.
    return nom.size() > max || NomReserve(nom) || FichierExiste(dossier / nom) ||
           fs::exists(fs::symlink_status(dossier / nom, ec));
  };
  for (int essai = 0; essai < 256; ++essai) {
    if (pris(base)) base = IdentifiantLibre(pris);
    const std::string nom = base + ".txt";
    const Erreur e = CreerTheme(dossier, nom, enTete);
    // Only these two results draw another identifier and retry, up to 256 tries; any other result,
    // success included, ends at once.
    if (e == Erreur::FichierExistant || e == Erreur::NomInvalide) {
      // Taken meanwhile by another program, or refused by the file system.
      base = IdentifiantLibre(pris);
      continue;
    }
    r.erreur = e;
    if (e == Erreur::Aucune) r.valeur = nom;
    return r;
  }
  r.erreur = Erreur::FichierExistant;
  return r;
}

Erreur EnregistrerDocument(const fs::path& dossier, std::string_view fichier, std::int64_t ligne, const Fiche& fiche) {
  const std::string texte = TexteDeLaFiche(fiche);
  if (ligne > 0) return RemplacerDocument(dossier, fichier, ligne, fiche[Champ::Id], texte);
  return AjouterDocument(dossier, fichier, texte);
}

Collage CollerDocument(const fs::path& dossier, std::string_view fichier, Fiche fiche,
                       const std::function<bool(std::string_view)>& pris) {
  Collage r;
  r.valeur = fiche[Champ::Id];
  const IdentifiantsPris duTheme = IdentifiantsDuTheme(dossier, fichier);
  // pris may be empty and is tested before being called.
  const auto occupe = [&](std::string_view id) { return (pris && pris(id)) || duTheme.contient(id); };
  if (occupe(r.valeur)) {
    r.valeur = IdentifiantLibre(occupe);
    fiche[Champ::Id] = r.valeur;
  }
  r.erreur = AjouterDocument(dossier, fichier, TexteDeLaFiche(fiche));
  return r;
}

} // namespace orv::creation
