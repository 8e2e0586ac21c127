#include "creation/Edition.h"

#include <unistd.h>

namespace orv::creation {

std::string EnValeur(std::string_view texte) {
  std::string v;
  v.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c == '\r') {
      if (i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
      v.push_back('|');
    } else if (c == '\n') {
      v.push_back('|');
    } else {
      v.push_back(c);
    }
  }
  return v;
}

std::string ComposerDocument(const std::array<std::string, 5>& valeurs) {
  std::string t;
  std::size_t taille = 0;
  for (const auto& v : valeurs) taille += v.size() + 16;
  t.reserve(taille);
  for (std::size_t i = 0; i < 5; ++i) {
    if (i > 0) t.append(FinLigne);
    t.append(TagsChamps[i]);
    t.append(EnValeur(valeurs[i]));
  }
  const std::string_view net = SansBlancs(t);
  return std::string(net);
}

std::string AjouterMotCleAuDocument(std::string_view valeur, std::string_view motCle) {
  const std::string entoure = "/" + std::string(valeur) + "/";
  const std::string cherche = "/" + std::string(motCle) + "/";
  if (entoure.find(cherche) != std::string::npos) return std::string(valeur);
  std::string t(valeur);
  t.push_back('/');
  t.append(motCle);
  if (!t.empty() && t.front() == '/') t.erase(0, 1);
  return t;
}

std::unordered_set<std::string> IdentifiantsDuTheme(const fs::path& dossier, std::string_view fichier) {
  std::unordered_set<std::string> ids;
  if (!NomFichierSur(fichier)) return ids;
  LecteurLignes lecteur(dossier / fichier);
  std::string_view l;
  while (lecteur.lire(l))
    if (l.starts_with(TagId)) ids.emplace(l.substr(TagId.size()));
  return ids;
}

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
  const std::size_t max = longueurMax > 0 ? static_cast<std::size_t>(longueurMax) : 255;
  std::string base = NomFichierTheme(titre);
  // A name already taken, kept for the program's own files, or too long for the file system is
  // replaced by an identifier.
  const auto pris = [&](std::string_view b) {
    const std::string nom = std::string(b) + ".txt";
    std::error_code ec;
    return nom.size() > max || NomReserve(nom) || FichierExiste(dossier / nom) ||
           fs::exists(fs::symlink_status(dossier / nom, ec));
  };
  for (int essai = 0; essai < 256; ++essai) {
    if (pris(base)) base = IdentifiantLibre(pris);
    const std::string nom = base + ".txt";
    const Erreur e = CreerTheme(dossier, nom, enTete);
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

Erreur EnregistrerDocument(const fs::path& dossier, std::string_view fichier, std::int64_t ligne,
                           std::string_view identifiant, std::string_view texteDocument) {
  if (ligne > 0) return RemplacerDocument(dossier, fichier, ligne, identifiant, texteDocument);
  return AjouterDocument(dossier, fichier, texteDocument);
}

Collage CollerDocument(const fs::path& dossier, std::string_view fichier, std::string_view texteDocument,
                       const std::function<bool(std::string_view)>& pris) {
  Collage r;
  r.valeur = ExtraireChamp(TagId, texteDocument);
  const std::unordered_set<std::string> duTheme = IdentifiantsDuTheme(dossier, fichier);
  const auto occupe = [&](std::string_view id) { return (pris && pris(id)) || duTheme.count(std::string(id)) > 0; };
  std::string texte(texteDocument);
  if (occupe(r.valeur)) {
    r.valeur = IdentifiantLibre(occupe);
    texte = RemplacerChamp(TagId, texteDocument, r.valeur);
    if (texte.size() >= 2 && texte.compare(texte.size() - 2, 2, FinLigne) == 0) texte.resize(texte.size() - 2);
  }
  r.erreur = AjouterDocument(dossier, fichier, texte);
  return r;
}

} // namespace orv::creation
