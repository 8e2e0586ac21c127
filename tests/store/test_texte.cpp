// Identifiers, file names, normalisation, list entries and letter case.
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

#include <set>

using namespace essais;

// Each title maps to its file name: blanks become underscores, and marks drop from è, ë, à and ç.
// É and ù vanish with "&", "'", "?", "!", "/" and ".", while brackets and the backslash stay.
TEST(NomFichierTheme, Exemples) {
  const struct { const char* titre; const char* nom; } cas[] = {
      {"Recettes de saison", "Recettes_de_saison"},
      {"Poèmes d'été", "Poemes_dete"},
      {"Noël à Paris", "Noel_a_Paris"},
      {"Élèves & Cie", "leves__Cie"},
      {"Où ? Là !", "O__La_"},
      {"Maths [niveau 2]", "Maths_[niveau_2]"},
      {"Ab", "Ab"},
      {"      ", "______"},
      {"Garçon/../x", "Garconx"},
      {"a\\b", "a\\b"},
  };
  for (const auto& c : cas) EXPECT_EQ(orv::NomFichierTheme(cp(c.titre)), c.nom) << c.titre;
}

// "A" is one character, and the other titles strip to nothing, so each gets eight upper-case hex
// digits in place of a name; "Ab" above shows that two characters are enough.
TEST(NomFichierTheme, TropCourtDonneUnIdentifiant) {
  for (const char* titre : {"A", "«?!»", "", "É"}) {
    const auto nom = orv::NomFichierTheme(cp(titre));
    EXPECT_EQ(nom.size(), 8u) << titre;
    EXPECT_EQ(nom.find_first_not_of("0123456789ABCDEF"), std::string::npos) << titre;
  }
}

// Apostrophes, hyphens, blanks and a CR LF pair each turn into one space, and runs of them
// collapse. Commas, "|" and lone control characters vanish, as do ç, ù, the ligatures and ÿ.
// Capitals are lowered and the result is framed by single spaces.
TEST(NormaliserTexte, Exemples) {
  const struct { const char* texte; const char* forme; } cas[] = {
      {"L'Été arrive", " l été arrive "},
      {"Jean-Pierre,\r\nDupont", " jean pierre dupont "},
      {"Bonjour,  le Monde !", " bonjour le monde "},
      {"Ça, c'est où ?", " a c est o "},
      {"Garçon", " garon "},
      {"Mot1,mot2", " mot1mot2 "},
      {"Île-de-France", " île de france "},
      {"", " "},
      {"     ", " "},
      {"Noël|Paris", " noëlparis "},
      {"rock'n'roll", " rock n roll "},
      {"aujourd'hui", " aujourd hui "},
      {"a\rb\nc\tD", " abcd "},
      {"ŒUVRE œuvre ÿ Ÿ", " uvre uvre "},
      {"ÀÂÉÈÊËÎÔÛÜ", " àâéèêëîôûü "},
  };
  for (const auto& c : cas) EXPECT_EQ(orv::NormaliserTexte(cp(c.texte)), cp(c.forme)) << c.texte;
}

// Because of the framing spaces, a find matches whole words only. " chat " is not inside " les
// chats dorment ", and "chat.noir" becomes " chatnoir " once the dot is dropped.
TEST(NormaliserTexte, MotsEntiersSeulement) {
  const auto chat = orv::NormaliserTexte("chat");
  EXPECT_NE(orv::NormaliserTexte("le chat dort").find(chat), std::string::npos);
  EXPECT_EQ(orv::NormaliserTexte("les chats dorment").find(chat), std::string::npos);
  EXPECT_EQ(orv::NormaliserTexte("chat.noir").find(chat), std::string::npos);
}

// Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2 and 14.5 gives 14.
TEST(Identifiant, ArrondiAuPairLePlusProche) {
  const struct { float produit; int chiffre; } cas[] = {
      {0.0f, 0}, {0.5f, 0}, {0.51f, 1}, {1.5f, 2}, {2.5f, 2}, {7.49f, 7}, {14.5f, 14}, {14.6f, 15}, {14.99f, 15}};
  for (const auto& c : cas) EXPECT_EQ(orv::ChiffreAleatoire(c.produit), c.chiffre) << c.produit;
}

TEST(Identifiant, JoursDuCalendrier) {
  // 45292 is 0xB0EC, the prefix expected below; 65535 is the largest 16-bit value.
  EXPECT_EQ(orv::JourDuCalendrier(2024, 1, 1), 45292);
  EXPECT_EQ(orv::JourDuCalendrier(1911, 3, 19), 4096);
  EXPECT_EQ(orv::JourDuCalendrier(2079, 6, 4), 65535);
}

TEST(Identifiant, FormeEtDate) {
  for (int i = 0; i < 500; ++i) {
    const auto id = orv::NouvelIdentifiant(45292);
    ASSERT_EQ(id.size(), 8u);
    // The first four hex digits are the day number passed in.
    EXPECT_EQ(id.substr(0, 4), "B0EC");
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
  }
  const auto aujourdhui = orv::NouvelIdentifiant();
  EXPECT_EQ(aujourdhui.size(), 8u);
  // With no argument the identifier uses today's day number.
  EXPECT_EQ(aujourdhui.substr(0, 4), orv::NouvelIdentifiant(orv::JourDuCalendrier()).substr(0, 4));
}

TEST(Identifiant, DistinctsDansUneMemeLectureDHorloge) {
  // A reseed from the same clock reading must not start the same sequence again.
  orv::essai::FigerHorloge(43200.25);
  std::set<std::string> vus;
  for (int i = 0; i < 200; ++i) vus.insert(orv::NouvelIdentifiant(45292));
  // The clock is released before the check, so the frozen reading does not outlast this test.
  orv::essai::FigerHorloge(-1);
  // A few collisions are tolerated: at least 181 of the 200 identifiers must differ.
  EXPECT_GT(vus.size(), 180u);
}

TEST(Identifiant, ZeroEtFMoitieMoinsFrequents) {
  int compte[16] = {};
  const int tirages = 300000;
  // After scaling by 15 and rounding half to even, 0 and 15 each own half-width intervals, so each
  // gets 1/30 of the draws and every other digit gets 1/15.
  for (int i = 0; i < tirages; ++i) ++compte[orv::ChiffreAleatoire(orv::Aleatoire() * 15.0f)];
  EXPECT_NEAR(compte[0] / double(tirages), 1.0 / 30, 0.004);
  EXPECT_NEAR(compte[15] / double(tirages), 1.0 / 30, 0.004);
  for (int d = 1; d <= 14; ++d) EXPECT_NEAR(compte[d] / double(tirages), 1.0 / 15, 0.005) << d;
}

TEST(Entrees, FormesDesEntrees) {
  const auto theme = orv::EntreeTheme("Recettes de saison", "Recettes_de_saison.txt");
  // The title is padded to 75 columns, then comes "|" and the file: 18 + 57 + 1 + 22 = 98.
  EXPECT_EQ(theme.size(), 98u);
  EXPECT_EQ(theme, "Recettes de saison" + std::string(57, ' ') + "|Recettes_de_saison.txt");
  EXPECT_EQ(orv::FichierDeEntree(theme), "Recettes_de_saison.txt");
  EXPECT_EQ(orv::TitreDeEntree(theme), "Recettes de saison");

  EXPECT_EQ(orv::EntreeTheme("", "v.txt"), std::string(75, ' ') + "|v.txt");
  EXPECT_EQ(orv::EntreeTheme(std::string(75, 'x'), "a.txt"), std::string(75, 'x') + "|a.txt");
  EXPECT_EQ(orv::EntreeTheme(std::string(74, 'x'), "a.txt"), std::string(74, 'x') + " |a.txt");
  // Longer than the column: cut, never dropped.
  EXPECT_EQ(orv::EntreeTheme("  " + std::string(80, 'y') + "  ", "a.txt"), std::string(75, 'y') + "|a.txt");
  // A title holding "|": only the last one counts.
  const auto barre = orv::EntreeTheme("a|b", "c.txt");
  EXPECT_EQ(orv::FichierDeEntree(barre), "c.txt");
  EXPECT_EQ(orv::TitreDeEntree(barre), "a|b");

  // A title entry is the title padded to 75 columns plus the 8-character identifier, 83 in all.
  const auto titre = orv::EntreeTitre("Soupe de potiron", "B0EC3A7F");
  EXPECT_EQ(titre, "Soupe de potiron" + std::string(59, ' ') + "B0EC3A7F");
  EXPECT_EQ(titre.size(), 83u);
  EXPECT_EQ(orv::IdentifiantDeEntree(titre), "B0EC3A7F");
  // A long title is cut to 74 columns so that a space still separates it from the identifier.
  EXPECT_EQ(orv::EntreeTitre(std::string(80, 't'), "B0EC3A7F"), std::string(74, 't') + " B0EC3A7F");
  EXPECT_EQ(orv::EntreeTitre("", "B0EC3A7F"), std::string(75, ' ') + "B0EC3A7F");
  EXPECT_EQ(orv::IdentifiantDeEntree(orv::EntreeTitre("sans id", "")), "");
}

// A match must be the whole text, ignoring case even on accented capitals but not accents; the
// empty text is never found, and a miss gives -1.
TEST(Casse, ChercherExactIgnoreLaCasseAccentsCompris) {
  const std::vector<std::string> liste = {"Paris", "", cp("élève"), cp("Œuvre")};
  EXPECT_EQ(orv::ChercherExact(liste, "PARIS"), 0);
  EXPECT_EQ(orv::ChercherExact(liste, "Pari"), -1);
  EXPECT_EQ(orv::ChercherExact(liste, ""), -1);
  EXPECT_EQ(orv::ChercherExact(liste, cp("ÉLÈVE")), 2);
  EXPECT_EQ(orv::ChercherExact(liste, cp("œUVRE")), 3);
  EXPECT_EQ(orv::ChercherExact(liste, "eleve"), -1);
  EXPECT_EQ(orv::ChercherExact({}, "x"), -1);
}
