// Documents by fields: the table of the record's fields, a fiche made into a record's text and
// taken back from it, and read from a theme.
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

using namespace essais;
using namespace orv;

// Checks the tags in order ID, TITRE, TEXTE, AUTEUR, MOTS_CLES, and that only the Texte field is
// flagged multi-line.
TEST(Fiche, LeTableauDesChampsEstLaFormeDeLEnregistrement) {
  const std::string_view tags[] = {"[ID]", "[TITRE]", "[TEXTE]", "[AUTEUR]", "[MOTS_CLES]"};
  for (std::size_t i = 0; i < NombreChamps; ++i) {
    EXPECT_EQ(Champs[i].tag, tags[i]) << i;
    EXPECT_EQ(Champs[i].multiLigne, Champs[i].champ == Champ::Texte) << i;
  }
  EXPECT_EQ(LignesParEnregistrement, 6u);
}

// Fields are joined by CR LF with no line end after the last one. Only the keywords lose trailing
// blanks on reading ("a/b  " gives "a/b"; the title " t " stays). A tag inside a value, such as
// "[AUTEUR]" in the text, does not start a field.
TEST(Fiche, TexteEtRetour) {
  const struct {
    const char* nom;
    Fiche fiche;
    std::string texte;
    Fiche relue; // the fiche the text gives back
  } cas[] = {
      {"exemple", {{"B0EC3A7F", "Soupe de potiron", "Couper.|Cuire.", "Carnet", "soupe/automne"}},
       "[ID]B0EC3A7F\r\n[TITRE]Soupe de potiron\r\n[TEXTE]Couper.|Cuire.\r\n[AUTEUR]Carnet\r\n[MOTS_CLES]soupe/automne",
       {{"B0EC3A7F", "Soupe de potiron", "Couper.|Cuire.", "Carnet", "soupe/automne"}}},
      {"vide", {}, "[ID]\r\n[TITRE]\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]", {}},
      {"blancs des mots clés", {{"A", " t ", "", "", "a/b  "}}, "[ID]A\r\n[TITRE] t \r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]a/b",
       {{"A", " t ", "", "", "a/b"}}},
      {"étiquette dans une valeur", {{"A", "", "voir [AUTEUR]x", "moi", ""}},
       "[ID]A\r\n[TITRE]\r\n[TEXTE]voir [AUTEUR]x\r\n[AUTEUR]moi\r\n[MOTS_CLES]", {{"A", "", "voir [AUTEUR]x", "moi", ""}}},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(TexteDeLaFiche(c.fiche), c.texte) << c.nom;
    EXPECT_EQ(FicheDuTexte(c.texte), c.relue) << c.nom;
  }
  // A text without some fields: they are empty.
  Fiche partielle;
  partielle[Champ::Id] = "Z";
  partielle[Champ::Auteur] = "x";
  // Missing tags leave their fields empty rather than failing the read.
  EXPECT_EQ(FicheDuTexte("[ID]Z\r\n[AUTEUR]x"), partielle);
}

TEST(Fiche, LueDuTheme) {
  DossierTemporaire d;
  d.ecrire("t.txt", "ORV2 T\r\n-----\r\n" + Enregistrement("A", "Un", "a|b", "moi", "k") + Enregistrement("B", "Deux"));
  const FicheLue a = LireFiche(d.chemin(), "t.txt", "A");
  ASSERT_TRUE(a.trouve);
  EXPECT_EQ(a.ligne, 3);
  EXPECT_EQ(a.fiche, (Fiche{{"A", "Un", "a|b", "moi", "k"}}));
  const FicheLue absente = LireFiche(d.chemin(), "t.txt", "C");
  EXPECT_FALSE(absente.trouve);
  // For an identifier not found, the line is the file's last one: 2 header lines plus two records
  // of 6 lines give 14.
  EXPECT_EQ(absente.ligne, 14);
  EXPECT_EQ(absente.fiche, Fiche{});
}
