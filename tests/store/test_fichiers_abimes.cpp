// Damaged and strange theme files: every reader and rewriter copes, nothing crashes, and what can
// be read is read.
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

using namespace essais;
namespace fs = std::filesystem;

namespace {

struct Cas {
  const char* nom;
  std::string contenu;
  std::size_t titres; // entries ListerTitres must give
};

// Each record has the keywords "k/l", so RemplacerMotCle(…, "k", "m") below always has something
// to change in a readable record.
std::string Rec(int i) {
  return essais::Enregistrement("R" + std::to_string(i), "t" + std::to_string(i), "x", "a", "k/l");
}

std::vector<Cas> TousLesCas() {
  std::string beaucoup = lignes({"ORV2 Beaucoup", "-----"});
  for (int i = 0; i < 40000; ++i) beaucoup += Rec(i);
  // Expected counts: a record cut inside a field still counts once its [TITRE] is read, and a
  // header alone gives none. The explicit length 42 keeps the embedded NUL bytes in the string.
  return {
      {"vide", "", 0},
      {"en-tête seul", "ORV2 x", 0},
      {"sans fin de ligne", "ORV2 x\r\n-----\r\n[ID]A\r\n[TITRE]a\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]\r\n-----", 1},
      {"lignes LF", "ORV2 x\n-----\n[ID]A\n[TITRE]a\n[TEXTE]\n[AUTEUR]\n[MOTS_CLES]m\n-----\n", 1},
      {"CR seul", "ORV2 x\r-----\r[ID]A\r[TITRE]a\r\n[TEXTE]b\rc\r\n", 1},
      {"enregistrement coupé", "ORV2 x\r\n-----\r\n[ID]A\r\n[TITRE]a\r\n[TEX", 1},
      {"octets nuls", std::string("ORV2 x\0y\r\n-----\r\n[ID]A\0\r\n[TITRE]a\0b\r\n[TEXTE]\0\r\n-----\r\n", 42), 1},
      {"UTF-8", "ORV2 Th\xC3\xA8me\r\n-----\r\n[ID]A\r\n[TITRE]\xC3\xA9t\xC3\xA9\r\n[TEXTE]\xE2\x82\xAC\r\n[AUTEUR]\r\n[MOTS_CLES]\xC3\xA9t\xC3\xA9\r\n-----\r\n", 1},
      {"ligne de 100 Mo", "ORV2 x\r\n-----\r\n[ID]A\r\n[TITRE]a\r\n[TEXTE]" + std::string(100u << 20, 'z') + "\r\n[AUTEUR]\r\n[MOTS_CLES]\r\n-----\r\n", 1},
      {"40000 enregistrements", beaucoup, 40000},
  };
}

} // namespace

// For each damaged file, every reader runs, and only the title count is checked. Then each rewrite
// runs and must keep that count, and a removal must take away exactly one record or none.
TEST(FichiersAbimes, ChaqueLecteurEtChaqueReecriture) {
  for (const auto& c : TousLesCas()) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire d;
    ecrire(d / "t.txt", c.contenu);
    (void)orv::ListerThemes(d());
    const auto titres = orv::ListerTitres(d(), "t.txt");
    EXPECT_EQ(titres.size(), c.titres);
    (void)orv::ListerMotsCles(d(), "t.txt");
    (void)orv::ListerAuteurs(d(), "t.txt");
    std::vector<std::string> ids;
    // The identifiers are read back from the title entries, so only records that the listing sees
    // are used afterwards.
    for (const auto& t : titres) ids.emplace_back(orv::IdentifiantDeEntree(t));
    if (!ids.empty()) {
      const auto doc = orv::LireDocument(d(), "t.txt", ids.back());
      EXPECT_TRUE(doc.trouve);
      EXPECT_FALSE(orv::ExtraireChamp("[ID]", doc.texte).empty());
      (void)orv::NormaliserTexte(orv::ExtraireChamp("[TEXTE]", doc.texte));
    }
    // Rewrites keep every record the file holds.
    ASSERT_EQ(orv::RemplacerMotCle(d(), "t.txt", "k", "m"), orv::Erreur::Aucune);
    EXPECT_EQ(orv::ListerTitres(d(), "t.txt").size(), c.titres);
    // The order passed to TrierTheme is the listing taken before the keyword rewrite, which must
    // still match the file's records.
    ASSERT_EQ(orv::TrierTheme(d(), "t.txt", titres), orv::Erreur::Aucune);
    EXPECT_EQ(orv::ListerTitres(d(), "t.txt").size(), c.titres);
    // Removal takes a whole record or nothing.
    if (!ids.empty()) {
      const auto doc = orv::LireDocument(d(), "t.txt", ids.front());
      // The line comes from LireDocument of the first id. DocumentIntrouvable is allowed for
      // shapes the removal refuses, but then the count must not change.
      const auto e = orv::RetirerDocument(d(), "t.txt", doc.ligne, ids.front());
      ASSERT_TRUE(e == orv::Erreur::Aucune || e == orv::Erreur::DocumentIntrouvable);
      EXPECT_EQ(orv::ListerTitres(d(), "t.txt").size(), c.titres - (e == orv::Erreur::Aucune ? 1 : 0));
    }
    // Clears whatever temporary files the rewrites left in the folder before it is dropped.
    orv::NettoyerFichiersTemporaires(d());
  }
}

TEST(FichiersAbimes, UnAutreProgrammeAChangeLeFichier) {
  DossierTemporaire d;
  std::string contenu = lignes({"ORV2 x", "-----"});
  for (int i = 0; i < 5; ++i) contenu += Rec(i);
  ecrire(d / "t.txt", contenu);
  const auto doc = orv::LireDocument(d(), "t.txt", "R3");
  ASSERT_EQ(doc.ligne, 21);
  // Shortened: the displayed record is gone; nothing else is touched.
  const std::string court = lignes({"ORV2 x", "-----"}) + Rec(0) + Rec(1);
  ecrire(d / "t.txt", court);
  EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", doc.ligne, "R3"), orv::Erreur::DocumentIntrouvable);
  EXPECT_EQ(lire(d / "t.txt"), court);
  // Rewritten with the record elsewhere: that record, and only it, goes.
  ecrire(d / "t.txt", lignes({"ORV2 x", "-----"}) + Rec(3) + Rec(0));
  EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", doc.ligne, "R3"), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), lignes({"ORV2 x", "-----"}) + Rec(0));
  // Deleted.
  fs::remove(d / "t.txt");
  // With the file gone, each writer reports LectureImpossible and none of them creates the file
  // again.
  EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", doc.ligne, "R3"), orv::Erreur::LectureImpossible);
  EXPECT_EQ(orv::RemplacerMotCle(d(), "t.txt", "k", "m"), orv::Erreur::LectureImpossible);
  EXPECT_EQ(orv::TrierTheme(d(), "t.txt", {}), orv::Erreur::LectureImpossible);
  EXPECT_EQ(orv::AjouterDocument(d(), "t.txt", "[ID]Z"), orv::Erreur::LectureImpossible);
  EXPECT_FALSE(fs::exists(d / "t.txt"));
  EXPECT_TRUE(orv::ListerTitres(d(), "t.txt").empty());
  EXPECT_FALSE(orv::LireDocument(d(), "t.txt", "R3").trouve);
}
