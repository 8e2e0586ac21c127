// The record found in blocks (LireDocument) against LireDocumentParLignes, the plain line-by-line
// reading that it must answer like: a table of damaged shapes, every place of a record around the
// edge of a block, and random themes of every line end.
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace essais;

namespace {

void Comparer(const DossierTemporaire& d, std::string_view id, const std::string& cas) {
  const orv::Document attendu = orv::LireDocumentParLignes(d(), "t.txt", id);
  const orv::Document lu = orv::LireDocument(d(), "t.txt", id);
  EXPECT_EQ(lu.trouve, attendu.trouve) << cas << " id " << id;
  EXPECT_EQ(lu.ligne, attendu.ligne) << cas << " id " << id;
  EXPECT_EQ(lu.texte, attendu.texte) << cas << " id " << id;
}

} // namespace

TEST(LireDocument, CommeLireDocument) {
  const std::string a = Enregistrement("A1", "Alpha", "texte a", "Anne", "x/y");
  const std::string b = Enregistrement("B2", "Beta", "texte b");
  const struct {
    const char* nom;
    std::string contenu;
  } cas[] = {
      {"vide", ""},
      {"en-tête seul", lignes({"ORV2 T", "-----"})},
      {"en-tête sans fin de ligne", "ORV2 T"},
      {"deux fiches", lignes({"ORV2 T", "-----"}) + a + b},
      {"identifiant en ligne 1", lignes({"[ID]A1", "[TITRE]x", "-----"}) + a},
      {"doublon : la première", lignes({"ORV2 T", "-----"}) + Enregistrement("A1", "Premier") + a},
      {"doublon sans titre", lignes({"ORV2 T", "-----", "[ID]A1", "[TEXTE]seul", "-----"}) + a},
      {"préfixe d'un autre identifiant", lignes({"ORV2 T", "-----", "[ID]A12", "[TITRE]x", "-----", "[ID]A1 ", "-----"}) + a},
      {"identifiant dans une valeur", lignes({"ORV2 T", "-----", "[ID]Z", "[TEXTE][ID]A1", "-----"}) + a},
      {"sans séparateur, fiche suivante", lignes({"ORV2 T", "-----", "[ID]A1", "[TITRE]x", "[ID]B2", "[TITRE]y"})},
      {"lignes égarées", lignes({"ORV2 T", "-----", "perdu", "-----", "[ID]A1", "[TITRE]x", "-----", "après"})},
      {"dernière ligne sans fin", "ORV2 T\r\n-----\r\n[ID]A1\r\n[TITRE]x"},
      {"fin en CR", "ORV2 T\r\n-----\r\n[ID]A1\r\n[TITRE]x\r"},
      {"fins LF", "ORV2 T\n-----\n[ID]A1\n[TITRE]x\n-----\n[ID]B2\n"},
      {"fins CR", "ORV2 T\r-----\r[ID]A1\r[TITRE]x\r-----\r[ID]B2"},
      {"lignes vides", "ORV2 T\r\n\r\n\n\r[ID]A1\r\n\r\n-----\r\n"},
      {"identifiant vide", lignes({"ORV2 T", "-----", "[ID]", "[TITRE]sans", "-----"}) + a},
  };
  for (const auto& c : cas) {
    DossierTemporaire d;
    d.ecrire("t.txt", c.contenu);
    for (const char* id : {"A1", "B2", "A", "", "absent", "A1\r\n[TITRE]x", "A1 "}) Comparer(d, id, c.nom);
  }
  DossierTemporaire d;
  EXPECT_EQ(orv::LireDocument(d(), "absent.txt", "A1").ligne, 0);
}

// A record whose "[ID]" line begins a few bytes on either side of the 1 MB edge of the first
// block, its line end split there or not, with a record of the same identifier after it.
TEST(LireDocument, AuBordDUnBloc) {
  constexpr std::size_t Bord = std::size_t{1} << 20;
  const std::string enTete = lignes({"ORV2 T", "-----"});
  for (int ecart = -24; ecart <= 8; ++ecart) {
    for (const char* fin : {"\r\n", "\n", "\r"}) {
      std::string t = enTete;
      // Stray lines of 99 bytes and their line end, up to the place chosen.
      const std::size_t place = Bord + static_cast<std::size_t>(static_cast<std::ptrdiff_t>(ecart));
      while (t.size() + 101 < place) t += std::string(99, 'x') + "\r\n";
      t += std::string(place - t.size() - std::strlen(fin), 'y') + fin;
      t += std::string("[ID]K9") + fin + "[TITRE]Au bord" + fin + "-----" + fin + Enregistrement("K9", "Second");
      DossierTemporaire d;
      d.ecrire("t.txt", t);
      Comparer(d, "K9", "écart " + std::to_string(ecart));
      Comparer(d, "K", "écart " + std::to_string(ecart));
    }
  }
}

TEST(LireDocument, ThemesAuHasard) {
  std::mt19937 hasard(19);
  const char* fins[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
  const char* ids[] = {"A", "AB", "B", "C7", "ZZ"};
  for (int essai = 0; essai < 40; ++essai) {
    std::string t = "ORV2 Hasard\r\n-----\r\n";
    const int fiches = essai < 4 ? 30000 : 60;
    for (int i = 0; i < fiches; ++i) {
      const auto fin = [&] { return fins[hasard() % 5]; };
      if (hasard() % 7 == 0) t += std::string("perdu") + fin();
      t += std::string("[ID]") + ids[hasard() % 5] + fin();
      t += "[TITRE]t" + std::to_string(i) + fin();
      t += "[TEXTE]" + std::string(hasard() % 80, 'x') + fin();
      if (hasard() % 5 != 0) t += std::string("-----") + fin();
    }
    if (hasard() % 2 == 0) t += "[ID]ZZ";
    DossierTemporaire d;
    d.ecrire("t.txt", t);
    for (const char* id : ids) Comparer(d, id, "essai " + std::to_string(essai));
    Comparer(d, "absent", "essai " + std::to_string(essai));
  }
}
