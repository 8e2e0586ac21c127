// Reading theme files: catalogue, listings, records and fields.
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sys/stat.h>

using namespace essais;

namespace {

// The two-document example theme.
std::string Recettes() {
  return lignes({"ORV2 Recettes de saison", "-----", "[ID]B0EC3A7F", "[TITRE]Soupe de potiron",
                 "[TEXTE]Couper le potiron en cubes.|Cuire vingt minutes.", "[AUTEUR]Carnet de cuisine",
                 "[MOTS_CLES]soupe/automne", "-----", "[ID]B0EC91D2", "[TITRE]Tarte aux pommes",
                 cp("[TEXTE]Étaler la pâte, disposer les pommes en rosace."), "[AUTEUR]", "[MOTS_CLES]", "-----"});
}

std::vector<std::string> Trie(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

} // namespace

TEST(ListerThemes, EnTeteEtExtension) {
  DossierTemporaire d;
  ecrire(d / "a.txt", lignes({"ORV2 Alpha", "-----"}));
  ecrire(d / "B.TXT", lignes({"orv2 Beta", "-----"}));
  ecrire(d / "c.txt", lignes({"Liste de courses"}));
  ecrire(d / "d.txt", lignes({"ORV2Histoire"}));
  ecrire(d / "e.txt", "ORV2\r\n");
  ecrire(d / "f.txt", "");
  ecrire(d / "g.dat", lignes({"ORV2 Pas un theme"}));
  ecrire(d / ".cache.txt", lignes({"ORV2 Cache"}));
  ecrire(d / "h.txt", "orv2   Histoire  "); // no line end at all
  ecrire(d / "vide.txt", "ORV2 \r\n");
  ecrire(d / "long.txt", "ORV2 " + std::string(90, 'L') + "\r\n");
  ecrire(d / "lf.txt", "ORV2 Unix\n-----\n");
  std::filesystem::create_directory(d / "dossier.txt");
  ::mkfifo((d / "tube.txt").c_str(), 0644);

  const auto themes = Trie(orv::ListerThemes(d()));
  const std::vector<std::string> attendu = Trie({
      orv::EntreeTheme("Alpha", "a.txt"),
      orv::EntreeTheme("Beta", "B.TXT"),
      orv::EntreeTheme("Histoire", "h.txt"),
      std::string(75, ' ') + "|vide.txt",
      std::string(75, 'L') + "|long.txt",
      orv::EntreeTheme("Unix", "lf.txt"),
  });
  EXPECT_EQ(themes, attendu);
}

TEST(ListerThemes, DossierAbsent) { EXPECT_TRUE(orv::ListerThemes("/nonexistent/orv").empty()); }

TEST(ListerTitres, EntreesDansLOrdreDuFichier) {
  DossierTemporaire d;
  ecrire(d / "t.txt", Recettes());
  EXPECT_EQ(orv::ListerTitres(d(), "t.txt"),
            (std::vector<std::string>{orv::EntreeTitre("Soupe de potiron", "B0EC3A7F"),
                                      orv::EntreeTitre("Tarte aux pommes", "B0EC91D2")}));
}

TEST(ListerTitres, CasLimites) {
  DossierTemporaire d;
  // A title before any [ID]; an empty title; an [ID] followed later by its title; LF-only lines.
  ecrire(d / "t.txt", "ORV2 x\r\n-----\r\n[TITRE]Orphelin\r\n[ID]AAAA0001\r\n[TITRE]\r\n-----\n[ID]AAAA0002\n"
                      "[TEXTE]blabla\n[TITRE]" + std::string(80, 'z') + "\n");
  EXPECT_EQ(orv::ListerTitres(d(), "t.txt"),
            (std::vector<std::string>{"Orphelin" + std::string(67, ' '), std::string(75, ' ') + "AAAA0001",
                                      std::string(74, 'z') + " AAAA0002"}));
  EXPECT_TRUE(orv::ListerTitres(d(), "absent.txt").empty());
}

TEST(ListerMotsCles, DistinctsSansCasseVidesGardes) {
  DossierTemporaire d;
  ecrire(d / "t.txt", lignes({"ORV2 x", "-----", "[MOTS_CLES]Paris/lyon", "[MOTS_CLES]paris/Lyon/Marseille",
                              "[MOTS_CLES]", "[MOTS_CLES]a/", "[MOTS_CLES]a//b", cp("[MOTS_CLES]ÉTÉ/été"),
                              "[mots_cles]ignore"}));
  EXPECT_EQ(orv::ListerMotsCles(d(), "t.txt"),
            (std::vector<std::string>{"Paris", "lyon", "Marseille", "a", "", "", "b", cp("ÉTÉ")}));
}

TEST(ListerAuteurs, NonBlancsDistincts) {
  DossierTemporaire d;
  ecrire(d / "t.txt", lignes({"ORV2 x", "-----", "[AUTEUR]", "[AUTEUR]   ", "[AUTEUR]Dupont", "[AUTEUR] Dupont",
                              "[AUTEUR]DUPONT", cp("[AUTEUR]Émile"), cp("[AUTEUR]émile")}));
  EXPECT_EQ(orv::ListerAuteurs(d(), "t.txt"), (std::vector<std::string>{"Dupont", " Dupont", cp("Émile")}));
}

// One pass gives both lists as the two listings give them, also when values come back many times
// in other letter cases among other lines.
TEST(ListerMotsClesEtAuteurs, CommeLesDeuxListes) {
  DossierTemporaire d;
  std::string theme = lignes({"ORV2 x", "-----"});
  for (int i = 0; i < 300; ++i)
    theme += lignes({"[ID]" + std::to_string(i),
                     i % 7 == 0 ? "[MOTS_CLES]Vin/VIN" : cp("[MOTS_CLES]vin/été/Été/") + std::to_string(i % 13),
                     i % 5 == 0   ? std::string("[AUTEUR]Dupont")
                     : i % 3 == 0 ? std::string("[AUTEUR]DUPONT")
                                  : cp("[AUTEUR]Émile ") + std::to_string(i % 4),
                     "[AUTRE]Zola"});
  ecrire(d / "t.txt", theme);
  const orv::MotsClesEtAuteurs listes = orv::ListerMotsClesEtAuteurs(d(), "t.txt");
  EXPECT_EQ(listes.motsCles, orv::ListerMotsCles(d(), "t.txt"));
  EXPECT_EQ(listes.auteurs, orv::ListerAuteurs(d(), "t.txt"));
  EXPECT_EQ(listes.motsCles, (std::vector<std::string>{"Vin", cp("été"), "1", "2", "3", "4", "5", "6", "8", "9", "10",
                                                        "11", "12", "0", "7"}));
  EXPECT_EQ(listes.auteurs, (std::vector<std::string>{"Dupont", cp("Émile 1"), cp("Émile 2"), cp("Émile 0"), cp("Émile 3")}));
}

TEST(LireDocument, TrouveEtNumeroDeLigne) {
  DossierTemporaire d;
  ecrire(d / "t.txt", Recettes());
  const auto doc = orv::LireDocument(d(), "t.txt", "B0EC91D2");
  EXPECT_TRUE(doc.trouve);
  EXPECT_EQ(doc.ligne, 9);
  EXPECT_EQ(doc.texte, "[ID]B0EC91D2\r\n[TITRE]Tarte aux pommes\r\n" +
                           cp("[TEXTE]Étaler la pâte, disposer les pommes en rosace.") + "\r\n[AUTEUR]\r\n[MOTS_CLES]");
  const auto absent = orv::LireDocument(d(), "t.txt", "B0EC91D");
  EXPECT_FALSE(absent.trouve);
  EXPECT_EQ(absent.texte, "");
  EXPECT_EQ(absent.ligne, 14);
  EXPECT_EQ(orv::LireDocument(d(), "absent.txt", "B0EC91D2").texte, "");
}

TEST(LireDocument, PremierDeDeuxIdentiquesEtFichierCoupe) {
  DossierTemporaire d;
  ecrire(d / "t.txt", "ORV2 x\r\n-----\r\n[ID]A\r\n[TITRE]un\r\n-----\r\n[ID]A\r\n[TITRE]deux\r\n-----\r\n"
                      "[ID]B\r\n[TITRE]coupé\r\n[TEXTE]fin sans");
  EXPECT_EQ(orv::LireDocument(d(), "t.txt", "A").texte, "[ID]A\r\n[TITRE]un");
  // The file ends inside the record: what was read up to the end.
  EXPECT_EQ(orv::LireDocument(d(), "t.txt", "B").texte, "[ID]B\r\n[TITRE]coupé\r\n[TEXTE]fin sans");
}

TEST(LireDocument, TresLongueLigneEtOctetsNuls) {
  DossierTemporaire d;
  const std::string texte(3 << 20, 'x'); // longer than the reader's buffer
  std::string nul("a\0b", 3);
  ecrire(d / "t.txt", lignes({"ORV2 x", "-----", "[ID]A", "[TITRE]t", "[TEXTE]" + texte, "[AUTEUR]" + nul,
                              "[MOTS_CLES]", "-----"}));
  const auto doc = orv::LireDocument(d(), "t.txt", "A");
  EXPECT_EQ(orv::ExtraireChamp("[TEXTE]", doc.texte), texte);
  EXPECT_EQ(orv::ExtraireChamp("[AUTEUR]", doc.texte), nul);
}

TEST(Champs, Extraire) {
  const std::string doc = "[ID]B0EC3A7F\r\n[TITRE]Titre [TEXTE] dedans\r\n[TEXTE]a|b [AUTEUR]x\r\n[AUTEUR]Moi\r\n[MOTS_CLES]m";
  const struct { const char* tag; const char* valeur; } cas[] = {
      {"[TEXTE]", "a|b [AUTEUR]x"}, {"TEXTE", "a|b [AUTEUR]x"}, {" TEXTE ", "a|b [AUTEUR]x"},
      {"[TITRE]", "Titre [TEXTE] dedans"}, {"[AUTEUR]", "Moi"}, {"[MOTS_CLES]", "m"},
      {"[ID]", "B0EC3A7F"}, {"[NOTE]", ""},
  };
  for (const auto& c : cas) EXPECT_EQ(orv::ExtraireChamp(c.tag, doc), c.valeur) << c.tag;
}

TEST(Champs, Remplacer) {
  const std::string doc = "[ID]B0EC3A7F\r\n[TITRE]t [ID]x\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]";
  EXPECT_EQ(orv::RemplacerChamp("[ID]", doc, "B0EC5E21"),
            "[ID]B0EC5E21\r\n[TITRE]t [ID]x\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]\r\n");
  EXPECT_EQ(orv::RemplacerChamp("[MOTS_CLES]", doc, "a/b"),
            "[ID]B0EC3A7F\r\n[TITRE]t [ID]x\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]a/b\r\n");
  EXPECT_EQ(orv::RemplacerChamp("[NOTE]", doc, "x"), doc + "\r\n[NOTE]x\r\n");
}

TEST(FichierExiste, Cas) {
  DossierTemporaire d;
  ecrire(d / "f.txt", "x");
  EXPECT_TRUE(orv::FichierExiste(d / "f.txt"));
  EXPECT_FALSE(orv::FichierExiste(d()));
  EXPECT_FALSE(orv::FichierExiste(""));
  EXPECT_FALSE(orv::FichierExiste(d / "absent.txt"));
}

TEST(Attente, LesLonguesLecturesAppellentLeCrochet) {
  DossierTemporaire d;
  ecrire(d / "t.txt", Recettes());
  int debuts = 0, fins = 0;
  orv::DefinirCrochetsAttente({[&] { ++debuts; }, [&] { ++fins; }});
  (void)orv::ListerTitres(d(), "t.txt");
  (void)orv::ListerMotsCles(d(), "t.txt");
  (void)orv::ListerAuteurs(d(), "t.txt");
  (void)orv::LireDocument(d(), "t.txt", "B0EC91D2");
  (void)orv::ListerThemes(d());
  (void)orv::ExtraireChamp("[ID]", "[ID]x");
  EXPECT_EQ(debuts, 4);
  EXPECT_EQ(fins, 4);
  orv::DefinirCrochetsAttente({});
}

// ---------------------------------------------------------------------------------------------
// The listings' one pass, against the plain reading
// ---------------------------------------------------------------------------------------------

namespace {

// The plain form of the listings: the whole file split into its lines (CR LF, a lone LF or a lone
// CR ends one), each compared with the tags, the keywords and authors kept distinct by a search
// through those kept.
struct Reference {
  std::vector<std::string> titres, motsCles, auteurs;
};

Reference ReferenceDe(const std::string& octets, orv::Encodage e) {
  std::vector<std::string> lignesLues;
  std::string ligne;
  for (std::size_t i = 0; i < octets.size(); ++i) {
    if (octets[i] == '\r' || octets[i] == '\n') {
      lignesLues.push_back(ligne);
      ligne.clear();
      if (octets[i] == '\r' && i + 1 < octets.size() && octets[i + 1] == '\n') ++i;
    } else {
      ligne.push_back(octets[i]);
    }
  }
  if (!ligne.empty()) lignesLues.push_back(ligne);
  auto pli = [&](std::string_view t) {
    std::string f = orv::FormeCp1252(t, e);
    for (char& c : f) c = orv::MinusculeCp1252(c);
    return f;
  };
  auto garder = [&](std::vector<std::string>& liste, std::set<std::string>& plis, std::string_view t) {
    if (!t.empty() && !plis.insert(pli(t)).second) return;
    liste.emplace_back(t);
  };
  Reference r;
  std::set<std::string> plisMots, plisAuteurs;
  std::string id;
  for (const std::string& l : lignesLues) {
    const std::string_view v(l);
    if (v.starts_with("[ID]")) {
      id = l.substr(4);
    } else if (v.starts_with("[TITRE]")) {
      r.titres.push_back(orv::EntreeTitre(orv::CouperCaracteres(v.substr(7), orv::LongueurTitreListe, e), id, e));
    } else if (v.starts_with("[AUTEUR]")) {
      if (!orv::SansBlancs(v.substr(8)).empty()) garder(r.auteurs, plisAuteurs, v.substr(8));
    } else if (v.starts_with("[MOTS_CLES]") && v.size() > 11) {
      std::string_view reste = v.substr(11);
      for (auto p = reste.find('/'); p != std::string_view::npos; p = reste.find('/')) {
        garder(r.motsCles, plisMots, reste.substr(0, p));
        reste.remove_prefix(p + 1);
      }
      garder(r.motsCles, plisMots, reste);
    }
  }
  return r;
}

// Every listing of the theme `octets` against the reference; `cas` names the case.
void ComparerListings(const std::string& octets, orv::Encodage e, const std::string& cas) {
  DossierTemporaire d;
  ecrire(d / "t.txt", octets);
  const Reference attendu = ReferenceDe(octets, e);
  EXPECT_EQ(orv::ListerTitres(d(), "t.txt", e), attendu.titres) << cas;
  EXPECT_EQ(orv::ListerMotsCles(d(), "t.txt", e), attendu.motsCles) << cas;
  EXPECT_EQ(orv::ListerAuteurs(d(), "t.txt", e), attendu.auteurs) << cas;
  const orv::MotsClesEtAuteurs deux = orv::ListerMotsClesEtAuteurs(d(), "t.txt", e);
  EXPECT_EQ(deux.motsCles, attendu.motsCles) << cas;
  EXPECT_EQ(deux.auteurs, attendu.auteurs) << cas;

  // The compact listing, with the two lists from its own pass: each entry read back from its place.
  orv::MotsClesEtAuteurs listes;
  std::vector<std::string> vus;
  const orv::TitresCompacts compacts = orv::ListerTitresCompacts(
      d(), "t.txt", e, [&](std::string_view titre, std::string_view id) { vus.push_back(orv::EntreeTitre(titre, id, e)); },
      &listes);
  std::vector<std::string> relus;
  for (std::size_t i = 0; i < compacts.size(); ++i)
    relus.push_back(compacts.entree(i, std::string_view(octets).substr(compacts.position(i), compacts.longueur(i)), e));
  EXPECT_EQ(relus, attendu.titres) << cas;
  EXPECT_EQ(vus, attendu.titres) << cas;
  EXPECT_EQ(listes.motsCles, attendu.motsCles) << cas;
  EXPECT_EQ(listes.auteurs, attendu.auteurs) << cas;
}

} // namespace

// Odd and damaged files: every kind of line end, in every place the reading's blocks and buffer
// can cut them (a CR LF across two reads of 1 MB, a line longer than the buffer), tags cut short or
// in other letter cases, no line end at the end; in both encodings.
TEST(ListerTitresCompacts, UneLectureCommeLaLecturePlaine) {
  const std::size_t Mo = 1 << 20;
  struct Cas {
    const char* nom;
    std::string octets;
  };
  const std::string titre = cp("[TITRE]Été à Noël, œuvre n°") + std::string(90, 'x');
  std::vector<Cas> cas = {
      {"vide", ""},
      {"sans fin de ligne", "[ID]A1\r\n[TITRE]Seul"},
      {"crochet seul", "[\r\n[\n[T\r[I\r\n[ID]\r\n[TITRE]\r\n[AUTEUR]\r\n[MOTS_CLES]\r\n[MOTS_CLES]/\r\n"},
      {"casse des balises", "[id]X\r\n[titre]Y\r\n[ID]Z\r\n[TITRE]Y\r\n[auteur]A\r\n[mots_cles]m\r\n"},
      {"CR seuls", "[ID]A\r[TITRE]Un\r[AUTEUR]Jean\r[MOTS_CLES]a/b\r\r[ID]B\r[TITRE]Deux\r"},
      {"LF seuls", "[ID]A\n[TITRE]Un\n\n[AUTEUR]jean\n[MOTS_CLES]A/c\n[ID]B\n[TITRE]Deux"},
      {"LF CR", "[ID]A\n\r[TITRE]Un\n\r[MOTS_CLES]x\n\r"},
      {"titre avant tout ID", "[TITRE]Orphelin\r\n[ID]A\r\n[TITRE]" + std::string(80, 'z') + "\r\n"},
      {"accents", titre + "\r\n[AUTEUR]" + cp("Émile") + "\r\n[AUTEUR]" + cp("ÉMILE") + "\r\n[MOTS_CLES]" +
                      cp("été/ÉTÉ/Noël") + "\r\n"},
  };
  // Line ends around the reads' bounds: the CR of a CR LF as the last byte of a read, then the
  // same shifted by a byte either way; a tagged line that starts just after the bound.
  for (int decalage = -2; decalage <= 2; ++decalage) {
    std::string o = "ORV2 x\r\n";
    o += "[TEXTE]" + std::string(Mo - o.size() - 7 - 1 + static_cast<std::size_t>(decalage + 2) - 2, 't');
    o += "\r\n[ID]B\r\n[TITRE]Apres\r\n[MOTS_CLES]borne\r\n";
    cas.push_back({"borne de lecture", o});
  }
  cas.push_back({"ligne plus longue que le tampon", "[ID]L\r\n[TITRE]" + std::string(3 * Mo, 'l') +
                                                         "\r\n[ID]M\r\n[TITRE]Court\r\n[AUTEUR]" +
                                                         std::string(Mo + 5, 'a') + "\r\n"});
  // Many records with many distinct keywords and authors (more than the memory of recent ones
  // holds), coming back in other letter cases, with line ends drawn at random.
  std::string beaucoup = "ORV2 x\r\n-----\r\n";
  unsigned graine = 12345;
  auto tirer = [&](unsigned n) {
    graine = graine * 1103515245u + 12345u;
    return (graine >> 8) % n;
  };
  const char* fins[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
  for (int i = 0; i < 20000; ++i) {
    auto fin = [&] { return std::string(fins[tirer(5)]); };
    const unsigned m = tirer(6000);
    beaucoup += "[ID]" + std::to_string(i) + fin() + "[TITRE]" + cp("Récit n°") + std::to_string(tirer(100000)) + fin();
    beaucoup += "[AUTEUR]" + std::string(tirer(3) == 0 ? "DUPONT " : "Dupont ") + std::to_string(tirer(5000)) + fin();
    beaucoup += "[MOTS_CLES]" + std::string(m % 2 ? "Mot" : "mot") + std::to_string(m) + "/" + cp("été") + fin();
    beaucoup += "-----" + fin();
  }
  cas.push_back({"beaucoup de fiches", beaucoup});
  // A theme large enough for the keywords and authors to be listed by a thread of their own.
  std::string grand = beaucoup;
  while (grand.size() < 9 * Mo) grand += beaucoup.substr(15) + cp("[MOTS_CLES]Été/") + std::to_string(grand.size()) + "\r\n";
  cas.push_back({"grand thème", grand});
  for (const Cas& c : cas)
    for (orv::Encodage e : LesEncodages) {
      std::string octets = EnEncodage(c.octets, e);
      if (e == orv::Encodage::Utf8Marque) octets = std::string(orv::MarqueUtf8) + octets;
      ComparerListings(octets, e, std::string(c.nom) + " / " + NomEncodage(e));
    }
}
