// The file side of the editing window's commands, without the window.
#include "creation/Edition.h"
#include "tests/store/Outils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::creation;

using Dossier = essais::DossierTemporaire;

// Reads and writes the whole file as bytes, so the checks below compare exact content, CR LF pairs
// included.
std::string Lire(const fs::path& p) { return essais::lire(p); }
void Ecrire(const fs::path& p, std::string_view s) { essais::ecrire(p, s); }

// A record, its five values given or empty.
std::string Enr(std::string_view id, std::string_view titre, std::string_view texte = "", std::string_view auteur = "",
                std::string_view mots = "") {
  // Builds one whole record, as a theme file holds it, from the five values in the order
  // identifier, title, text, author, keywords.
  return essais::Enregistrement(id, titre, texte, auteur, mots);
}

const std::string EnTete = "ORV2 Essais\r\n-----\r\n";

// Each value gets its tag on a line of its own, joined by CR LF, with no CR LF after the last one.
// Only the last value loses its trailing blanks: "soupe/automne  " becomes "soupe/automne", and "
// " becomes empty, while the title "  titre  " keeps its blanks.
TEST(ComposerDocument, ChaqueValeurSurSaLigneEtBlancsDeFinRetires) {
  struct Cas {
    std::array<std::string, 5> valeurs;
    std::string attendu;
  } cas[] = {
      {{"", "", "", "", ""}, "[ID]\r\n[TITRE]\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]"},
      {{"B0EC3A7F", "Soupe", "Ligne 1\r\nLigne 2", "Carnet", "soupe/automne  "},
       "[ID]B0EC3A7F\r\n[TITRE]Soupe\r\n[TEXTE]Ligne 1|Ligne 2\r\n[AUTEUR]Carnet\r\n[MOTS_CLES]soupe/automne"},
      // A lone CR or LF would end the line in the file: it is a line break like CR LF.
      {{"X", "a\nb", "c\rd", "e\r\n\r\nf", ""}, "[ID]X\r\n[TITRE]a|b\r\n[TEXTE]c|d\r\n[AUTEUR]e||f\r\n[MOTS_CLES]"},
      // Blanks inside and before the last value stay; a "|" typed stays a "|".
      {{"X", "  titre  ", "a|b", "", " "}, "[ID]X\r\n[TITRE]  titre  \r\n[TEXTE]a|b\r\n[AUTEUR]\r\n[MOTS_CLES]"},
  };
  for (const auto& c : cas) EXPECT_EQ(ComposerDocument(c.valeurs), c.attendu);
}

// A tag written inside another value must not be taken for the start of that field: every one of
// the five values is read back by its own tag exactly as given.
TEST(ComposerDocument, UneValeurQuiContientUneEtiquetteSeRelitTelleQuelle) {
  const std::array<std::string, 5> valeurs = {"B0EC0001", "Le [TEXTE] du titre [AUTEUR]", "Voir [AUTEUR]x et [MOTS_CLES]y",
                                              "[TITRE]moi", "a/[ID]b"};
  const std::string texte = ComposerDocument(valeurs);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ExtraireChamp(Champs[static_cast<std::size_t>(i)].tag, texte), valeurs[static_cast<std::size_t>(i)]) << i;
}

// Each CR LF becomes one "|", so the empty line between "b" and "c" gives "||".
TEST(Affichage, LesSautsDeLigneDeviennentDesBarres) {
  EXPECT_EQ(EnValeur("a\r\nb\r\n\r\nc"), "a|b||c");
}

// A keyword is added after a "/" only when it is not already there as a whole entry. The match is
// case-sensitive ("Chat" is added), a longer word does not count ("chateau", "chats"), and an
// empty list gets the word with no leading "/".
TEST(MotsCles, AjoutAuDocument) {
  struct Cas {
    std::string avant, mot, apres;
  } cas[] = {
      {"chateau/chien", "chat", "chateau/chien/chat"},
      {"chien/chat", "chat", "chien/chat"},
      {"chien/chat", "Chat", "chien/chat/Chat"},
      {"", "chat", "chat"},
      {"a/b", "a/b", "a/b"},
      {"chats", "chat", "chats/chat"},
  };
  for (const auto& c : cas) EXPECT_EQ(AjouterMotCleAuDocument(c.avant, c.mot), c.apres) << c.avant << " + " << c.mot;
}

TEST(Identifiants, UnIdentifiantPrisEstTireDeNouveau) {
  std::vector<std::string> tirages = {"B0EC0001", "B0EC0002", "B0EC0003"};
  std::size_t k = 0;
  // k stops at the last draw, so any extra draw returns "B0EC0003" again instead of reading past
  // the end of the vector.
  const auto tirer = [&] { return tirages[std::min(k++, tirages.size() - 1)]; };
  const std::set<std::string> pris = {"B0EC0001", "B0EC0002"};
  // The first two draws are reported taken by the predicate, so the third, "B0EC0003", is the one
  // returned.
  EXPECT_EQ(IdentifiantLibre([&](std::string_view id) { return pris.count(std::string(id)) > 0; }, tirer), "B0EC0003");
}

TEST(Identifiants, ToujoursLeMemeTirageDonneQuandMemeUnIdentifiantLibre) {
  // The prefix is the first four characters of a fresh identifier; every identifier taken below
  // shares it.
  const std::string aujourdhui = NouvelIdentifiant().substr(0, 4);
  std::set<std::string> pris;
  for (int k = 0; k < 300; ++k) {
    char c[5];
    // "%04X" gives four uppercase hex digits, e.g. k = 299 gives "012B"; c has room for these and
    // the terminating zero.
    std::snprintf(c, sizeof c, "%04X", k);
    pris.insert(aujourdhui + c);
  }
  // The draw always returns a taken identifier, yet the result must still be eight characters
  // long, free, and keep the same prefix.
  const std::string id = IdentifiantLibre([&](std::string_view i) { return pris.count(std::string(i)) > 0; },
                                          [&] { return aujourdhui + "0000"; });
  EXPECT_EQ(id.size(), 8u);
  EXPECT_EQ(pris.count(id), 0u);
  EXPECT_EQ(id.substr(0, 4), aujourdhui);
}

TEST(Identifiants, CeuxDuFichier) {
  Dossier d;
  // The identifiers come from the [ID] lines: an empty one counts, and so does a last [ID] line
  // with no separator after it.
  Ecrire(d.chemin() / "t.txt", EnTete + Enr("A1", "Un") + Enr("", "Deux") + "[ID]Z9\r\n");
  const IdentifiantsPris ids = IdentifiantsDuTheme(d.chemin(), "t.txt");
  for (const char* id : {"A1", "", "Z9"}) EXPECT_TRUE(ids.contient(id)) << id;
  // Membership is by exact whole value: no prefix, no trailing blank, no title value and no tag
  // text matches.
  for (const char* id : {"A", "A1 ", "Z", "Un", "[ID]A1"}) EXPECT_FALSE(ids.contient(id)) << id;
  EXPECT_TRUE(IdentifiantsDuTheme(d.chemin(), "absent.txt").empty());
}

TEST(NouveauTheme, NomDuTitreEnTeteExactEtNomPrisRemplaceParUnIdentifiant) {
  Dossier d;
  const NouveauTheme a = CreerNouveauTheme(d.chemin(), "Recettes de saison");
  ASSERT_EQ(a.erreur, Erreur::Aucune);
  // Blanks in the title become "_" in the file name, while the header keeps the title as typed.
  EXPECT_EQ(a.valeur, "Recettes_de_saison.txt");
  EXPECT_EQ(Lire(d.chemin() / a.valeur), "ORV2 Recettes de saison\r\n-----\r\n");

  const NouveauTheme b = CreerNouveauTheme(d.chemin(), "Recettes de saison");
  ASSERT_EQ(b.erreur, Erreur::Aucune);
  // A taken name is replaced by eight hex digits and ".txt", twelve characters in all.
  // find_first_not_of returning 8 shows the first eight are hex, and the existing file is left as
  // it was.
  ASSERT_EQ(b.valeur.size(), 12u);
  EXPECT_EQ(b.valeur.substr(8), ".txt");
  EXPECT_EQ(b.valeur.find_first_not_of("0123456789ABCDEF"), 8u);
  EXPECT_EQ(Lire(d.chemin() / b.valeur), "ORV2 Recettes de saison\r\n-----\r\n");
  EXPECT_EQ(Lire(d.chemin() / a.valeur), "ORV2 Recettes de saison\r\n-----\r\n");

  // A folder of that name is taken too.
  fs::create_directory(d.chemin() / "Dossier_pris.txt");
  // A directory holding the name counts as taken, just as a file does.
  const NouveauTheme c = CreerNouveauTheme(d.chemin(), "Dossier pris");
  ASSERT_EQ(c.erreur, Erreur::Aucune);
  EXPECT_NE(c.valeur, "Dossier_pris.txt");
}

// The export files' names (in any letter case) and names too long for the file system are never
// given to a theme: an identifier names it instead.
TEST(NouveauTheme, NomsDesExportsEtNomsTropLongsRemplacesParUnIdentifiant) {
  // Each title gets its own folder. The header keeps the whole title even when the name is an
  // identifier, the 300-character one included.
  for (const std::string& titre : {std::string("Sortie document unique"), std::string("SORTIE documents multiples"), std::string(300, 'x')}) {
    Dossier d;
    const NouveauTheme a = CreerNouveauTheme(d.chemin(), titre);
    ASSERT_EQ(a.erreur, Erreur::Aucune) << titre;
    EXPECT_EQ(a.valeur.size(), 12u) << titre;
    EXPECT_EQ(Lire(d.chemin() / a.valeur), "ORV2 " + titre + "\r\n-----\r\n");
  }
}

TEST(NouveauTheme, LeTitreResteSurUneLigneEtLesBlancsSontGardes) {
  Dossier d;
  // CR LF and a lone LF each become one blank: "  Deux\r\nlignes\n " is written as "  Deux lignes
  // ", with the blanks around it kept.
  const NouveauTheme a = CreerNouveauTheme(d.chemin(), "  Deux\r\nlignes\n ");
  ASSERT_EQ(a.erreur, Erreur::Aucune);
  EXPECT_EQ(Lire(d.chemin() / a.valeur), "ORV2   Deux lignes  \r\n-----\r\n");
}

TEST(NouveauTheme, UneEcritureQuiEchoueNeLaisseAucunFichier) {
  Dossier d;
  // Makes the file work fail at its second step. It is reset with 0 before the checks, as in every
  // test here, so later tests are not affected.
  essai::EchouerAuPas(2);
  const NouveauTheme a = CreerNouveauTheme(d.chemin(), "Recettes de saison");
  essai::EchouerAuPas(0);
  EXPECT_NE(a.erreur, Erreur::Aucune);
  EXPECT_TRUE(d.fichiers().empty());
}

TEST(Enregistrement, NouveauAjouteEtStockeRemplaceLeBonEnregistrement) {
  Dossier d;
  Ecrire(d.chemin() / "t.txt", EnTete + Enr("A", "Un") + Enr("B", "Deux") + Enr("C", "Trois"));
  const std::string nouveau = "[ID]N\r\n[TITRE]Neuf\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]";
  ASSERT_EQ(EnregistrerDocument(d.chemin(), "t.txt", 0, FicheDuTexte(nouveau)), Erreur::Aucune);
  EXPECT_EQ(Lire(d.chemin() / "t.txt"), EnTete + Enr("A", "Un") + Enr("B", "Deux") + Enr("C", "Trois") + Enr("N", "Neuf"));

  // B's record is at line 9; an edit moves it to the end and keeps the previous version as backup.
  const std::string avant = Lire(d.chemin() / "t.txt");
  const std::string b2 = "[ID]B\r\n[TITRE]Deux bis\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]";
  ASSERT_EQ(EnregistrerDocument(d.chemin(), "t.txt", 9, FicheDuTexte(b2)), Erreur::Aucune);
  EXPECT_EQ(Lire(d.chemin() / "t.txt"), EnTete + Enr("A", "Un") + Enr("C", "Trois") + Enr("N", "Neuf") + Enr("B", "Deux bis"));
  EXPECT_EQ(Lire(d.chemin() / "t.old"), avant);
}

TEST(Enregistrement, UneLigneQuiNeDesigneplusLeDocumentNeRetireQueLeDocumentLuiMeme) {
  Dossier d;
  // The window read C at line 15; another record was put before it since.
  Ecrire(d.chemin() / "t.txt", EnTete + Enr("A", "Un") + Enr("X", "Intrus") + Enr("B", "Deux") + Enr("C", "Trois"));
  const std::string c2 = "[ID]C\r\n[TITRE]Trois bis\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]";
  ASSERT_EQ(EnregistrerDocument(d.chemin(), "t.txt", 15, FicheDuTexte(c2)), Erreur::Aucune);
  EXPECT_EQ(Lire(d.chemin() / "t.txt"), EnTete + Enr("A", "Un") + Enr("X", "Intrus") + Enr("B", "Deux") + Enr("C", "Trois bis"));
}

TEST(Enregistrement, UnEchecLaisseLeThemeTelQuel) {
  Dossier d;
  const std::string contenu = EnTete + Enr("A", "Un") + Enr("B", "Deux");
  Ecrire(d.chemin() / "t.txt", contenu);
  const std::string b2 = "[ID]B\r\n[TITRE]Deux bis\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]";
  int echecs = 0;
  for (int pas = 1; pas <= 4; ++pas) {
    // Rewritten on each pass, since the backup step's failure still changes the file.
    Ecrire(d.chemin() / "t.txt", contenu);
    essai::EchouerAuPas(pas);
    const Erreur e = EnregistrerDocument(d.chemin(), "t.txt", 9, FicheDuTexte(b2));
    essai::EchouerAuPas(0);
    // Only the backup step fails this way, and the save itself is done. The other three steps must
    // leave the file byte for byte as before, hence three failures.
    if (e == Erreur::SansSauvegarde) {
      // The step of the backup: the save is done, and says that it has no backup.
      EXPECT_EQ(Lire(d.chemin() / "t.txt"), EnTete + Enr("A", "Un") + Enr("B", "Deux bis")) << pas;
      continue;
    }
    ++echecs;
    EXPECT_NE(e, Erreur::Aucune) << pas;
    EXPECT_EQ(Lire(d.chemin() / "t.txt"), contenu) << pas;
  }
  EXPECT_EQ(echecs, 3);
  // The theme's folder does not exist, so the file cannot be read before anything is written.
  EXPECT_EQ(EnregistrerDocument(d.chemin() / "absent", "t.txt", 0, FicheDuTexte(b2)), Erreur::LectureImpossible);
}

TEST(Collage, IdentifiantGardeSiLibreSinonRemplace) {
  Dossier d;
  Ecrire(d.chemin() / "t.txt", EnTete + Enr("A", "Un"));
  const std::string presse = "[ID]B\r\n[TITRE]Deux\r\n[TEXTE]x|y\r\n[AUTEUR]moi\r\n[MOTS_CLES]m";
  const auto rien = [](std::string_view) { return false; };

  // "B" is free both in the file and for the predicate, so it is kept and returned in valeur.
  Collage c = CollerDocument(d.chemin(), "t.txt", FicheDuTexte(presse), rien);
  ASSERT_EQ(c.erreur, Erreur::Aucune);
  EXPECT_EQ(c.valeur, "B");
  EXPECT_EQ(Lire(d.chemin() / "t.txt"), EnTete + Enr("A", "Un") + Enr("B", "Deux", "x|y", "moi", "m"));

  // Pasted again: the file holds B now.
  c = CollerDocument(d.chemin(), "t.txt", FicheDuTexte(presse), rien);
  ASSERT_EQ(c.erreur, Erreur::Aucune);
  // The file now holds "B", so a new eight-character identifier is drawn and the pasted values are
  // kept unchanged.
  EXPECT_NE(c.valeur, "B");
  EXPECT_EQ(c.valeur.size(), 8u);
  EXPECT_EQ(Lire(d.chemin() / "t.txt"),
            EnTete + Enr("A", "Un") + Enr("B", "Deux", "x|y", "moi", "m") + Enr(c.valeur, "Deux", "x|y", "moi", "m"));

  // The title list holds it (a new document not saved yet): replaced as well.
  const std::string presseZ = "[ID]Z\r\n[TITRE]Z\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]";
  // The predicate reports "Z" as taken even though the file lacks it, and that alone makes the
  // paste replace it.
  c = CollerDocument(d.chemin(), "t.txt", FicheDuTexte(presseZ), [](std::string_view id) { return id == "Z"; });
  EXPECT_NE(c.valeur, "Z");
}

TEST(Collage, UnEchecLaisseLeThemeTelQuel) {
  Dossier d;
  const std::string contenu = EnTete + Enr("A", "Un");
  Ecrire(d.chemin() / "t.txt", contenu);
  // Failing at the second step must leave the theme exactly as it was, with no partial record
  // appended.
  essai::EchouerAuPas(2);
  const Collage c = CollerDocument(d.chemin(), "t.txt", FicheDuTexte("[ID]B\r\n[TITRE]Deux\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]"),
                                   [](std::string_view) { return false; });
  essai::EchouerAuPas(0);
  EXPECT_NE(c.erreur, Erreur::Aucune);
  EXPECT_EQ(Lire(d.chemin() / "t.txt"), contenu);
}

} // namespace
