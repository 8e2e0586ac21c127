// Reading theme files: catalogue, listings, records and fields.
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

#include <algorithm>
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
