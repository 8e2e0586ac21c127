// The operations that orv_bench measures, one entry each.
//
// An entry's function runs the operation once on the theme of its Contexte and answers "" when it
// succeeded.  It checks what is cheap to check (the number of entries, the error code) on every
// run; with ctx.verifier it also checks the result in depth, which the verification mode of the
// test suite relies on to catch a broken operation.
#include "bench/Banc.h"
#include "bench/Generateur.h"

#include "store/Procedures.h"
#include "creation/Edition.h"
#include "consultation/Export.h"
#include "consultation/Selection.h"

#include <algorithm>
#include <string>

namespace orv::banc {

namespace {

std::string Nombre(std::size_t n) { return std::to_string(n); }

std::string ErreurStore(Erreur e) {
  return e == Erreur::Aucune ? std::string() : "erreur du magasin n° " + std::to_string(static_cast<int>(e));
}

// --- Readers ----------------------------------------------------------------------------------

// The title list as the windows' lists take it: identifiers, and the titles' places in the file.
std::string ListerTitresComplet(const Contexte& ctx) {
  const auto titres = ListerTitresCompacts(ctx.dossier, ctx.jeu.fichier);
  if (titres.size() != ctx.jeu.nbDocuments) {
    return Nombre(titres.size()) + " titres au lieu de " + Nombre(ctx.jeu.nbDocuments);
  }
  if (ctx.verifier) {
    const auto entrees = ListerTitres(ctx.dossier, ctx.jeu.fichier);
    LecteurPlages fichier(ctx.dossier / ctx.jeu.fichier);
    std::string titre;
    for (std::size_t i = 0; i < titres.size(); ++i) {
      if (!fichier.lire(titres.position(i), titres.position(i) + titres.longueur(i), titre)) return "titre illisible";
      const std::string entree = titres.entree(i, titre, Encodage::Windows1252);
      if (titres.identifiant(i) != ctx.jeu.identifiants[i] || entree != entrees[i] || entree.size() != ColonneTitre + 8)
        return "entrée de titre inattendue : " + entree;
    }
  }
  return {};
}

std::string ListerMotsClesComplet(const Contexte& ctx) {
  const auto mots = ListerMotsCles(ctx.dossier, ctx.jeu.fichier);
  if (mots.size() != ctx.jeu.nbMotsCles) {
    return Nombre(mots.size()) + " mots-clés au lieu de " + Nombre(ctx.jeu.nbMotsCles);
  }
  if (ctx.verifier && ctx.jeu.nbFrequent > 0 && ChercherExact(mots, ctx.jeu.motCleFrequent) < 0) {
    return "le mot-clé fréquent manque à la liste";
  }
  return {};
}

std::string ListerAuteursComplet(const Contexte& ctx) {
  const auto auteurs = ListerAuteurs(ctx.dossier, ctx.jeu.fichier);
  if (auteurs.size() != ctx.jeu.nbAuteurs) {
    return Nombre(auteurs.size()) + " auteurs au lieu de " + Nombre(ctx.jeu.nbAuteurs);
  }
  if (ctx.verifier && std::any_of(auteurs.begin(), auteurs.end(), [](const std::string& a) { return SansBlancs(a).empty(); })) {
    return "un auteur vide est listé";
  }
  return {};
}

std::string LireDernierDocument(const Contexte& ctx) {
  const std::size_t dernier = ctx.jeu.nbDocuments - 1;
  const std::string id(ctx.jeu.identifiants[dernier]);
  const Document d = LireDocument(ctx.dossier, ctx.jeu.fichier, id);
  if (!d.trouve || d.texte.rfind(std::string(TagId) + id + std::string(FinLigne), 0) != 0) {
    return "dernier document introuvable";
  }
  if (d.ligne != ctx.jeu.ligneDocument(dernier)) {
    return "ligne " + std::to_string(d.ligne) + " au lieu de " + std::to_string(ctx.jeu.ligneDocument(dernier));
  }
  if (ctx.verifier) {
    if (ExtraireChamp(TagTexte, d.texte).size() != ctx.jeu.longueurTexte) return "texte du document tronqué";
    if (d.texte.ends_with(FinLigne) || d.texte.find(Separateur) != std::string::npos) {
      return "le document lu déborde de son enregistrement";
    }
  }
  return {};
}

// --- Rewriters (each run on a fresh copy of the theme) ----------------------------------------

// After the removal of record i: one title less, the record gone, its successor one record higher.
std::string VerifierRetrait(const Contexte& ctx, std::size_t i) {
  const auto titres = ListerTitres(ctx.dossier, ctx.jeu.fichier);
  if (titres.size() + 1 != ctx.jeu.nbDocuments) return Nombre(titres.size()) + " titres après le retrait";
  if (LireDocument(ctx.dossier, ctx.jeu.fichier, ctx.jeu.identifiants[i]).trouve) return "le document retiré est encore là";
  if (i + 1 < ctx.jeu.nbDocuments) {
    const Document suivant = LireDocument(ctx.dossier, ctx.jeu.fichier, ctx.jeu.identifiants[i + 1]);
    if (!suivant.trouve || suivant.ligne != ctx.jeu.ligneDocument(i)) return "le document suivant est mal placé";
  }
  if (i > 0 && !LireDocument(ctx.dossier, ctx.jeu.fichier, ctx.jeu.identifiants[i - 1]).trouve) {
    return "le document précédent a disparu";
  }
  return {};
}

std::string Retirer(const Contexte& ctx, std::size_t i) {
  const std::string e = ErreurStore(
      RetirerDocument(ctx.dossier, ctx.jeu.fichier, ctx.jeu.ligneDocument(i), ctx.jeu.identifiants[i]));
  if (!e.empty() || !ctx.verifier) return e;
  return VerifierRetrait(ctx, i);
}

std::string RetirerMilieu(const Contexte& ctx) { return Retirer(ctx, ctx.jeu.nbDocuments / 2); }

std::string RetirerDernier(const Contexte& ctx) { return Retirer(ctx, ctx.jeu.nbDocuments - 1); }

std::string RenommerMotCle(const Contexte& ctx) {
  const std::string e = ErreurStore(RemplacerMotCle(ctx.dossier, ctx.jeu.fichier, ctx.jeu.motCleFrequent,
                                                    ctx.jeu.motCleNouveau));
  if (!e.empty() || !ctx.verifier) return e;
  const auto mots = ListerMotsCles(ctx.dossier, ctx.jeu.fichier);
  if (ChercherExact(mots, ctx.jeu.motCleFrequent) >= 0) return "l’ancien mot-clé est encore là";
  if (ctx.jeu.nbFrequent > 0 && ChercherExact(mots, ctx.jeu.motCleNouveau) < 0) return "le nouveau mot-clé manque";
  if (mots.size() != ctx.jeu.nbMotsCles) return Nombre(mots.size()) + " mots-clés après le renommage";
  if (ListerTitres(ctx.dossier, ctx.jeu.fichier).size() != ctx.jeu.nbDocuments) return "des documents ont disparu";
  return {};
}

} // namespace

// --- Maintenance ------------------------------------------------------------------------------

// The whole theme in an order that owes nothing to the file's: every record fetched from
// elsewhere in the file.
std::string TrierTout(const Contexte& ctx) {
  // The order comes from the title list as the window that sorts holds it, listed before the sort
  // is timed: the compact list, the theme kept open as it was listed, and the entry of each row.
  const TitresCompacts titres = ListerTitresCompacts(ctx.dossier, ctx.jeu.fichier);
  if (titres.size() != ctx.jeu.nbDocuments) return "titres manquants avant le tri";
  LecteurPlages fichier(ctx.dossier / ctx.jeu.fichier);
  std::vector<std::uint32_t> rangees(titres.size());
  for (std::size_t i = 0; i < rangees.size(); ++i) rangees[i] = static_cast<std::uint32_t>(i);
  for (std::size_t i = 0; i + 1 < rangees.size(); i += 2) std::swap(rangees[i], rangees[rangees.size() - 1 - i / 2]);
  std::vector<std::string> attendu;
  if (ctx.verifier) {
    const auto avant = ListerTitres(ctx.dossier, ctx.jeu.fichier);
    for (const std::uint32_t e : rangees) attendu.push_back(avant[e]);
  }
  if (ctx.chrono != nullptr) ctx.chrono->debut();
  EntreesDeTitres entrees(titres, fichier, Encodage::Windows1252);
  if (const auto e = ErreurStore(TrierTheme(ctx.dossier, ctx.jeu.fichier, titres.size(),
                                            [&](std::size_t i) { return entrees(i); }, rangees));
      !e.empty())
    return e;
  if (ctx.verifier && ListerTitres(ctx.dossier, ctx.jeu.fichier) != attendu) return "ordre inattendu après le tri";
  return {};
}

// A generated theme of the same size as the shared one.  Beyond 30,000 records (the stress test
// offers 65,536, but a day's identifiers run short past 50,000), 30,000 longer texts of the
// same volume.
std::string StressTest(const Contexte& ctx) {
  const std::size_t nb = std::min<std::size_t>(ctx.jeu.nbDocuments, 30000);
  const std::size_t longueur = ctx.jeu.longueurTexte * ctx.jeu.nbDocuments / nb;
  const auto r = GenererStressTest(ctx.dossier, static_cast<std::int64_t>(nb), static_cast<std::int64_t>(longueur),
                                   "13/12/2026 12:00");
  if (const auto e = ErreurStore(r.erreur); !e.empty()) return e;
  if (r.valeur.enregistrements != static_cast<std::int64_t>(nb)) return "enregistrements manquants";
  if (ctx.verifier && ListerTitres(ctx.dossier, r.valeur.fichier).size() != nb)
    return "le thème généré ne se relit pas";
  return {};
}

// --- The windows' work on the theme -----------------------------------------------------------

// Four criteria on the text field that no generated text holds: every text of the selection is
// searched to its end, as rg searches every line.  The first selection after the theme is listed,
// within the whole theme as the window holds it.
std::string SelectionTexte(const Contexte& ctx) {
  consultation::EnsembleIdentifiants selection;
  selection.toutLeTheme();
  std::vector<std::string> formes;
  for (const char* critere : CriteresSelection)
    formes.push_back(consultation::FormeRecherche(consultation::ChampTexte, VersCp1252(critere)));
  const auto r = consultation::SelectionnerDocuments(ctx.dossier, ctx.jeu.fichier, selection, consultation::ChampTexte, formes);
  if (const auto e = ErreurStore(r.erreur); !e.empty()) return e;
  if (!r.valeur.empty()) return Nombre(r.valeur.size()) + " documents trouvés au lieu d'aucun";
  return {};
}

// The multiple export of every document, in an order that owes nothing to the file's.  The
// consultation window holds the title list (listed before the export is timed) and takes the
// identifiers of its rows from it when the export is asked for, as here.
std::string ExportTout(const Contexte& ctx) {
  const TitresCompacts titres = ListerTitresCompacts(ctx.dossier, ctx.jeu.fichier);
  if (titres.size() != ctx.jeu.nbDocuments) return "titres manquants avant l'export";
  std::vector<std::uint32_t> rangees(titres.size());
  for (std::size_t i = 0; i < rangees.size(); ++i) rangees[i] = static_cast<std::uint32_t>(i);
  for (std::size_t i = 0; i + 1 < rangees.size(); i += 2) std::swap(rangees[i], rangees[rangees.size() - 1 - i / 2]);
  if (ctx.chrono != nullptr) ctx.chrono->debut();
  // The identifiers as the window gives them: each row's, copied out of the list when asked for.
  std::string tenu;
  const auto identifiant = [&](std::size_t i) {
    tenu.assign(IdentifiantDeEntree(titres.identifiant(rangees[i])));
    return std::string_view(tenu);
  };
  if (const auto e = ErreurStore(consultation::EcrireDocumentsMultiples(ctx.dossier, ctx.jeu.fichier, rangees.size(), identifiant));
      !e.empty())
    return e;
  if (ctx.verifier) {
    const auto sortie = ctx.dossier / FichierDocumentsMultiples;
    std::size_t blocs = 0;
    LecteurLignes lecteur(sortie);
    std::string_view l;
    while (lecteur.lire(l)) blocs += l == std::string_view("--------------------");
    if (blocs != rangees.size()) return Nombre(blocs) + " documents exportés au lieu de " + Nombre(rangees.size());
  }
  return {};
}

// What the editing window reads when it opens from the consultation window on the theme it shows:
// the catalogue, the theme file's fingerprint (the file has not changed since the consultation
// listed it, so that its title and keyword lists are taken, not read), then the first title's
// document, here one from the middle of the file, found in blocks.
std::string OuvertureEdition(const Contexte& ctx) {
  if (CatalogueDesThemes(ctx.dossier).empty()) return "aucun thème";
  if (EmpreinteDe(ctx.dossier / ctx.jeu.fichier).taille < 0) return "thème introuvable";
  const std::size_t i = ctx.jeu.nbDocuments / 2;
  const Document d = LireDocument(ctx.dossier, ctx.jeu.fichier, ctx.jeu.identifiants[i]);
  if (!d.trouve || d.ligne != ctx.jeu.ligneDocument(i)) return "document introuvable";
  return {};
}

// Save of the displayed (middle) document as the editing window does it: the record read when it
// was displayed, the theme's fingerprint (nobody else changed it), the record rewritten at the end,
// the one entry of the title list that changes, and the document displayed again from the file.
std::string EnregistrementEdition(const Contexte& ctx) {
  const std::size_t i = ctx.jeu.nbDocuments / 2;
  const std::string id(ctx.jeu.identifiants[i]);
  const auto doc = LireDocument(ctx.dossier, ctx.jeu.fichier, id);
  if (!doc.trouve) return "document introuvable";
  Fiche fiche = FicheDuTexte(doc.texte);
  fiche[Champ::Titre] = "Titre revu";
  const std::string texte = TexteDeLaFiche(fiche);
  const Empreinte avant = EmpreinteDe(ctx.dossier / ctx.jeu.fichier);
  if (const auto e = ErreurStore(creation::EnregistrerDocument(ctx.dossier, ctx.jeu.fichier, doc.ligne, fiche));
      !e.empty())
    return e;
  if (EmpreinteDe(ctx.dossier / ctx.jeu.fichier) == avant) return "thème inchangé";
  if (IdentifiantDeEntree(EntreeTitre(fiche[Champ::Titre], fiche[Champ::Id])) != id) return "entrée de titre fausse";
  const auto relu = LireDocument(ctx.dossier, ctx.jeu.fichier, id);
  if (relu.texte != texte || relu.ligne != ctx.jeu.ligneDocument(ctx.jeu.nbDocuments - 1)) return "document mal enregistré";
  if (ctx.verifier && ListerTitres(ctx.dossier, ctx.jeu.fichier).size() != ctx.jeu.nbDocuments)
    return "nombre de titres changé";
  return {};
}

// Delete of the displayed (middle) document as the editing window does it: removal, the theme's
// fingerprint noted, the entry taken out of the title list, and the title before it displayed.
std::string SuppressionEdition(const Contexte& ctx) {
  const std::size_t i = ctx.jeu.nbDocuments / 2;
  if (const auto e = Retirer(ctx, i); !e.empty()) return e;
  if (EmpreinteDe(ctx.dossier / ctx.jeu.fichier).taille < 0) return "thème introuvable";
  const Document d = LireDocument(ctx.dossier, ctx.jeu.fichier, ctx.jeu.identifiants[i - 1]);
  if (!d.trouve || d.ligne != ctx.jeu.ligneDocument(i - 1)) return "affichage impossible";
  return {};
}

const std::vector<Operation>& TableOperations() {
  static const std::vector<Operation> table = [] {
    std::vector<Operation> t = {
        {"ListerTitres", {{Reference::GrepC, 1.5}}, Preparation::Partage, ListerTitresComplet},
        {"ListerMotsCles", {{Reference::GrepC, 1.5}}, Preparation::Partage, ListerMotsClesComplet},
        {"ListerAuteurs", {{Reference::GrepC, 1.5}}, Preparation::Partage, ListerAuteursComplet},
        {"LireDocument (dernier)", {{Reference::GrepC, 1.5}}, Preparation::Partage, LireDernierDocument},
        {"RetirerDocument (milieu)", {{Reference::Cp, 4.0}}, Preparation::CopieFraiche, RetirerMilieu},
        {"RetirerDocument (dernier)", {{Reference::Cp, 4.0}}, Preparation::CopieFraiche, RetirerDernier},
        {"RemplacerMotCle", {{Reference::Cp, 4.0}}, Preparation::CopieFraiche, RenommerMotCle},
        {"Sélection texte, 4 critères", {{Reference::GrepC, 2.0}, {Reference::Rg, 1.0}}, Preparation::Partage, SelectionTexte},
        {"Export de toute la sélection", {{Reference::Cp, 3.0}}, Preparation::CopieFraiche, ExportTout},
        {"Édition : ouverture", {{Reference::Cp, 5.0}}, Preparation::Partage, OuvertureEdition},
        {"Édition : enregistrer", {{Reference::Cp, 5.0}}, Preparation::CopieFraiche, EnregistrementEdition},
        {"Édition : supprimer", {{Reference::Cp, 5.0}}, Preparation::CopieFraiche, SuppressionEdition},
        {"TrierTheme (tout)", {{Reference::Cp, 3.0}}, Preparation::CopieFraiche, TrierTout},
        {"GenererStressTest", {{Reference::Cp, 5.0}}, Preparation::DossierVide, StressTest},
    };
    for (auto& op : OperationsEncodages()) t.push_back(std::move(op));
    for (auto& op : OperationsFenetres()) t.push_back(std::move(op));
    return t;
  }();
  return table;
}

} // namespace orv::banc
