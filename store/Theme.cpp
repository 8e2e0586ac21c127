// A theme read once when a window takes it, and documents exchanged by fields: the record's tagged
// text is built and taken apart here, from the table of the fields, and nowhere in the windows.
#include "store/Theme.h"

#include "store/Attente.h"
#include "store/Fichiers.h"
#include "store/Texte.h"

#include <algorithm>

namespace orv {

ThemeLu LireTheme(const fs::path& dossier, std::string_view fichier) {
  Attente attente;
  ThemeLu lu;
  // Until the bytes decide, the entries are made as for UTF-8, which the end of the file may still
  // refute; a title of ASCII alone has the same entry in both encodings, the others are kept to be
  // made again then.
  struct Provisoire {
    std::size_t index;
    std::string titre, identifiant;
  };
  std::vector<Provisoire> provisoires;
  DetecteurEncodage detecteur;
  LecteurLignes lecteur(dossier / fichier);
  std::string id;
  std::string_view ligne;
  while (lecteur.lire(ligne)) {
    // Every line end is ASCII, as this one: it ends a sequence the same way.
    detecteur.lire(ligne);
    detecteur.lire("\n");
    if (ligne.starts_with(TagId)) {
      id.assign(ligne.substr(TagId.size()));
    } else if (ligne.starts_with(TagTitre)) {
      const std::string_view titre = ligne.substr(TagTitre.size());
      const bool decide = detecteur.decide();
      lu.titres.push_back(EntreeTitre(titre, id, decide ? detecteur.encodage() : Encodage::Utf8));
      if (!decide && std::any_of(titre.begin(), titre.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        provisoires.push_back({lu.titres.size() - 1, std::string(titre), id});
    }
  }
  // A file that cannot be read to its end reads as Windows-1252, as it always was.
  lu.encodage = lecteur.erreur() ? Encodage::Windows1252 : detecteur.encodage();
  if (!EnUtf8(lu.encodage))
    for (const Provisoire& p : provisoires) lu.titres[p.index] = EntreeTitre(p.titre, p.identifiant, lu.encodage);
  return lu;
}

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

Fiche FicheDuTexte(std::string_view texteDocument) {
  Fiche f;
  for (std::size_t i = 0; i < NombreChamps; ++i) f.valeurs[i] = ExtraireChamp(Champs[i].tag, texteDocument);
  return f;
}

std::string TexteDeLaFiche(const Fiche& fiche) {
  std::string t;
  std::size_t taille = 0;
  for (const auto& v : fiche.valeurs) taille += v.size() + 16;
  t.reserve(taille);
  for (std::size_t i = 0; i < NombreChamps; ++i) {
    if (i > 0) t.append(FinLigne);
    t.append(Champs[i].tag);
    t.append(fiche.valeurs[i]);
  }
  return std::string(SansBlancs(t));
}

FicheLue LireFiche(const fs::path& dossier, std::string_view fichier, std::string_view identifiant) {
  const Document doc = LireDocument(dossier, fichier, identifiant);
  return {FicheDuTexte(doc.texte), doc.ligne, doc.trouve};
}

} // namespace orv
