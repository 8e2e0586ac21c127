// A theme's encoding: the rule that decides it, the catalogue, the listings, the rewrites and the
// exports on a UTF-8 theme, each checked against the same theme in Windows-1252.
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

using namespace essais;
using namespace orv;

namespace {

// A theme with accents in every field, a title longer than the list's column, accented capitals
// that letter case must fold, and a character of the code page above 0x80 (the apostrophe ’).
std::string ThemeAccentue() {
  return cp("ORV2 Recettes d’été") + "\r\n-----\r\n" +
         Enregistrement("A1", cp("Crème brûlée"), cp("Œufs, sucre|cuisson au four"), cp("Hélène"), cp("sucré/été")) +
         Enregistrement("B2", cp("Tarte à l’ÉTÉ " + std::string(80, 'x')), cp("Fraises"), cp("HÉLÈNE"), cp("SUCRÉ/fruits")) +
         Enregistrement("C3", cp("Œuf à la coque"), cp("Trois minutes"), cp("Zoé"), cp("Été/œuf"));
}

} // namespace

TEST(Encodage, LaRegle) {
  const struct { std::string octets; Encodage attendu; } cas[] = {
      {"", Encodage::Windows1252},
      {"ORV2 Notes\r\n", Encodage::Windows1252},
      {"ORV2 \xE9t\xE9\r\n", Encodage::Windows1252},             // Windows-1252 accents
      {"ORV2 \xC3\xA9t\xC3\xA9\r\n", Encodage::Utf8},            // "été" in UTF-8
      {"ORV2 \xE2\x82\xAC \xF0\x9F\x98\x80", Encodage::Utf8},    // euro sign, an emoji
      {"\xEF\xBB\xBFORV2 Notes\r\n", Encodage::Utf8Marque},      // the mark alone decides
      {"\xEF\xBB\xBFORV2 \xE9", Encodage::Utf8Marque},
      {"ORV2 \xC3\xA9 puis \xE9", Encodage::Windows1252},        // one byte not UTF-8: mixed
      {"ORV2 \xC0\xAF", Encodage::Windows1252},                  // overlong form
      {"ORV2 \xED\xA0\x80", Encodage::Windows1252},              // surrogate
      {"ORV2 \xF4\x90\x80\x80", Encodage::Windows1252},          // beyond U+10FFFF
      {"ORV2 \xC3", Encodage::Windows1252},                      // cut short at the end
      {"ORV2 \xEF\xBB\xBF", Encodage::Utf8},                     // a mark elsewhere is a character
      {"ORV2 \xC3\r\n\xA9", Encodage::Windows1252},              // a sequence cut by a line end
      {"\xEF\xBB", Encodage::Windows1252},                       // the mark's beginning only
      {"\xEF\xBB\xBF", Encodage::Utf8Marque},
  };
  DossierTemporaire d;
  for (const auto& c : cas) {
    EXPECT_EQ(EncodageDesOctets(c.octets), c.attendu) << c.octets;
    d.ecrire("t.txt", c.octets);
    EXPECT_EQ(EncodageDuTheme(d / "t.txt"), c.attendu) << c.octets;
    // The theme's first reading decides it by the same rule, from the bytes it reads anyway.
    EXPECT_EQ(LireTheme(d.chemin(), "t.txt").encodage, c.attendu) << c.octets;
    // Given in pieces cut anywhere, the same answer.
    for (std::size_t i = 0; i <= c.octets.size(); ++i)
      for (std::size_t j = i; j <= c.octets.size(); ++j) {
        DetecteurEncodage detecteur;
        detecteur.lire(std::string_view(c.octets).substr(0, i));
        detecteur.lire(std::string_view(c.octets).substr(i, j - i));
        detecteur.lire(std::string_view(c.octets).substr(j));
        EXPECT_EQ(detecteur.encodage(), c.attendu) << c.octets << " " << i << " " << j;
      }
  }
  // A sequence across the reader's pieces, and a bad byte far into a large file.
  std::string grand(65535, 'a');
  d.ecrire("t.txt", grand + "\xC3\xA9" + grand);
  EXPECT_EQ(EncodageDuTheme(d / "t.txt"), Encodage::Utf8);
  d.ecrire("t.txt", grand + "\xC3\xA9" + grand + "\xE9");
  EXPECT_EQ(EncodageDuTheme(d / "t.txt"), Encodage::Windows1252);
  EXPECT_EQ(EncodageDuTheme(d / "absent.txt"), Encodage::Windows1252);
}

// The first reading lists the titles before the end of the file has decided the encoding: a title
// listed as UTF-8 is listed again when a later byte makes the theme Windows-1252.
TEST(Encodage, LaPremiereLectureDonneLesTitresDeSonEncodage) {
  const std::string titreLong = "\xC3\xA9" + std::string(80, 'x'); // "é" then more than the column
  const std::string debut = "ORV2 T\r\n-----\r\n" + Enregistrement("A", titreLong) + Enregistrement("B", "Ascii");
  const struct { const char* nom; std::string octets; Encodage attendu; } cas[] = {
      {"UTF-8 jusqu'au bout", debut, Encodage::Utf8},
      {"un octet Windows-1252 après les titres", debut + Enregistrement("C", "\xE9t\xE9"), Encodage::Windows1252},
      {"une séquence coupée à la fin", debut + "\xC3", Encodage::Windows1252},
      {"marque", std::string(MarqueUtf8) + debut, Encodage::Utf8Marque},
      {"Windows-1252 d'emblée", "ORV2 \xE9\r\n-----\r\n" + Enregistrement("A", titreLong), Encodage::Windows1252},
  };
  DossierTemporaire d;
  for (const auto& c : cas) {
    d.ecrire("t.txt", c.octets);
    const ThemeLu lu = LireTheme(d.chemin(), "t.txt");
    EXPECT_EQ(lu.encodage, c.attendu) << c.nom;
    EXPECT_EQ(lu.titres, ListerTitres(d.chemin(), "t.txt", c.attendu)) << c.nom;
  }
}

TEST(Encodage, FormeCp1252SansConfusion) {
  // Characters of the code page become their byte; others an escape that no typed text holds.
  EXPECT_EQ(FormeCp1252(Cp1252VersUtf8(cp("Œuf d’été à 5 €")), Encodage::Utf8), cp("Œuf d’été à 5 €"));
  const std::string coche = FormeCp1252("\xE2\x9C\x93", Encodage::Utf8); // U+2713
  EXPECT_EQ(coche.size(), 12u);
  EXPECT_NE(coche, FormeCp1252("\xE2\x9C\x94", Encodage::Utf8));
  EXPECT_EQ(FormeVersUtf8(FormeCp1252("a \xE2\x9C\x93 \xC3\xA9 \xF0\x9F\x98\x80", Encodage::Utf8)),
            "a \xE2\x9C\x93 \xC3\xA9 \xF0\x9F\x98\x80");
  // Ê and Ú share their lead byte; their Windows-1252 forms differ in letter case too.
  EXPECT_FALSE(EgalSansCasse(FormeCp1252("\xC3\x8A", Encodage::Utf8), FormeCp1252("\xC3\x9A", Encodage::Utf8)));
  EXPECT_TRUE(EgalSansCasse(FormeCp1252("\xC3\x89t\xC3\xA9", Encodage::Utf8), FormeCp1252("\xC3\xA9T\xC3\x89", Encodage::Utf8)));
  EXPECT_EQ(Cp1252OuQuestion("\xE2\x9C\x93 \xC3\xA9", Encodage::Utf8), "? \xE9");
}

TEST(Encodage, LeCatalogueListeChaqueEncodage) {
  DossierTemporaire d;
  for (const Encodage e : LesEncodages) {
    const std::string nom = std::string("t") + std::to_string(static_cast<int>(e)) + ".txt";
    d.ecrire(nom, FichierEnEncodage(ThemeAccentue(), e));
  }
  // A title with a character the code page lacks shows "?" there.
  d.ecrire("coche.txt", "\xEF\xBB\xBFORV2 Fait \xE2\x9C\x93\r\n-----\r\n");
  std::vector<std::string> themes = ListerThemes(d.chemin());
  std::sort(themes.begin(), themes.end());
  ASSERT_EQ(themes.size(), 4u);
  EXPECT_EQ(themes[0], EntreeTheme("Fait ?", "coche.txt"));
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(themes[static_cast<std::size_t>(k + 1)],
              EntreeTheme(cp("Recettes d’été"), "t" + std::to_string(k) + ".txt"));
  EXPECT_TRUE(EstUnTheme(d / "coche.txt"));
  // The catalogue itself gives each title in its own encoding, with that encoding: a window can show
  // it whole.
  std::vector<ThemeCatalogue> catalogue = CatalogueDesThemes(d.chemin());
  std::sort(catalogue.begin(), catalogue.end(), [](const auto& a, const auto& b) { return a.fichier < b.fichier; });
  ASSERT_EQ(catalogue.size(), 4u);
  EXPECT_EQ(catalogue[0].fichier, "coche.txt");
  EXPECT_EQ(catalogue[0].titre, "Fait \xE2\x9C\x93");
  EXPECT_EQ(catalogue[0].encodage, Encodage::Utf8Marque);
  for (const Encodage e : LesEncodages) {
    const ThemeCatalogue& t = catalogue[1 + static_cast<std::size_t>(e)];
    EXPECT_EQ(t.titre, EnEncodage(cp("Recettes d’été"), e)) << NomEncodage(e);
    EXPECT_EQ(t.encodage, e) << NomEncodage(e);
  }
}

TEST(Encodage, ListesCommeEnWindows1252) {
  DossierTemporaire d;
  d.ecrire("w.txt", ThemeAccentue());
  const auto titres = ListerTitres(d.chemin(), "w.txt");
  const auto mots = ListerMotsCles(d.chemin(), "w.txt");
  const auto auteurs = ListerAuteurs(d.chemin(), "w.txt");
  ASSERT_EQ(mots.size(), 4u); // sucré, été, fruits, œuf: SUCRÉ and Été fold
  ASSERT_EQ(auteurs.size(), 2u);
  for (const Encodage e : LesEncodages) {
    d.ecrire("u.txt", FichierEnEncodage(ThemeAccentue(), e));
    EXPECT_EQ(ListerTitres(d.chemin(), "u.txt", e), EnEncodage(titres, e)) << NomEncodage(e);
    const ThemeLu lu = LireTheme(d.chemin(), "u.txt");
    EXPECT_EQ(lu.encodage, e) << NomEncodage(e);
    EXPECT_EQ(lu.titres, EnEncodage(titres, e)) << NomEncodage(e);
    EXPECT_EQ(ListerMotsCles(d.chemin(), "u.txt", e), EnEncodage(mots, e)) << NomEncodage(e);
    EXPECT_EQ(ListerAuteurs(d.chemin(), "u.txt", e), EnEncodage(auteurs, e)) << NomEncodage(e);
    const Document doc = LireDocument(d.chemin(), "u.txt", "B2");
    EXPECT_EQ(doc.texte, EnEncodage(LireDocument(d.chemin(), "w.txt", "B2").texte, e));
  }
}

TEST(Encodage, ReecrituresCommeEnWindows1252) {
  // Each rewrite, given the theme's text in its encoding, leaves the file the Windows-1252 one
  // would be, in the same encoding: never a byte of the other, the mark kept.
  struct Cas {
    const char* nom;
    std::function<Erreur(const fs::path&, const std::string&, Encodage)> faire;
  };
  const Cas cas[] = {
      {"mot clé renommé",
       [](const fs::path& d, const std::string& f, Encodage e) {
         return RemplacerMotCle(d, f, EnEncodage(cp("sucré"), e), EnEncodage(cp("sucré/été"), e));
       }},
      {"mot clé retiré",
       [](const fs::path& d, const std::string& f, Encodage e) { return RemplacerMotCle(d, f, EnEncodage(cp("Été"), e), {}); }},
      {"document ajouté",
       [](const fs::path& d, const std::string& f, Encodage e) {
         return AjouterDocument(d, f, EnEncodage(cp("[ID]D4\r\n[TITRE]Île flottante\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]"), e));
       }},
      {"document remplacé",
       [](const fs::path& d, const std::string& f, Encodage e) {
         const Document doc = LireDocument(d, f, "A1");
         return RemplacerDocument(d, f, doc.ligne, "A1", RemplacerChamp("[TITRE]", doc.texte, EnEncodage(cp("Crème à point"), e)));
       }},
      {"thème trié",
       [](const fs::path& d, const std::string& f, Encodage e) {
         auto entrees = ListerTitres(d, f, e);
         std::reverse(entrees.begin(), entrees.end());
         return TrierTheme(d, f, entrees, {}, e);
       }},
  };
  for (const Cas& c : cas) {
    DossierTemporaire d;
    d.ecrire("w.txt", ThemeAccentue());
    ASSERT_EQ(c.faire(d.chemin(), "w.txt", Encodage::Windows1252), Erreur::Aucune) << c.nom;
    const std::string attendu = d.lire("w.txt");
    ASSERT_NE(attendu, ThemeAccentue()) << c.nom;
    for (const Encodage e : LesEncodages) {
      d.ecrire("u.txt", FichierEnEncodage(ThemeAccentue(), e));
      ASSERT_EQ(c.faire(d.chemin(), "u.txt", e), Erreur::Aucune) << c.nom << " " << NomEncodage(e);
      EXPECT_EQ(d.lire("u.txt"), FichierEnEncodage(attendu, e)) << c.nom << " " << NomEncodage(e);
      EXPECT_EQ(EncodageDuTheme(d / "u.txt"), e) << c.nom;
    }
  }
}

// The conversion's fast paths (ASCII sixteen bytes at a time, the Latin-1 letters in place, a table
// for the rest of the code page) against a plain decoding, on random text with every kind of
// character, bad bytes and sequences cut at the end included.
TEST(Encodage, FormeCp1252CommeUnDecodageSimple) {
  const auto reference = [](std::string_view s) {
    std::string r;
    for (std::size_t i = 0; i < s.size();) {
      const auto b = static_cast<unsigned char>(s[i]);
      const int n = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
      char32_t c = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
      bool ok = n >= 0 && i + static_cast<std::size_t>(n) < s.size();
      for (int k = 1; ok && k <= n; ++k) {
        const auto o = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        ok = (o & 0xC0) == 0x80;
        c = (c << 6) | (o & 0x3F);
      }
      // Overlong forms, surrogates and values beyond U+10FFFF are not characters either.
      const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
      ok = ok && c >= minimum[n < 0 ? 0 : n] && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
      if (!ok) {
        r.push_back(s[i++]);
        continue;
      }
      i += static_cast<std::size_t>(n) + 1;
      int octet = -1;
      for (int x = 0; x < 256 && octet < 0; ++x)
        if (CaractereCp1252(static_cast<unsigned char>(x)) == c && !(x >= 0x80 && x <= 0x9F && c < 0x100 && c != static_cast<char32_t>(x)))
          octet = x;
      if (octet >= 0) {
        r.push_back(static_cast<char>(octet));
      } else {
        r.push_back('\x81');
        for (int k = 10; k >= 0; --k) r.push_back("\x8D\x8F\x90\x9D"[(c >> (2 * k)) & 3]);
      }
    }
    return r;
  };
  const std::string morceaux[] = {"a", "bcdefghijklmnopqrstuvwxyz012345", " ", "\xC3\xA9", "\xC3\x89", "\xC2\xA0", "\xC2\xBF",
                                  "\xC2\x80", "\xC2\x81", "\xC5\x93", "\xE2\x80\x99", "\xE2\x82\xAC", "\xE2\x84\xA2",
                                  "\xE2\x9C\x93", "\xF0\x9F\x98\x80", "\xC3", "\xE2\x82", "\x80", "\xFF", "\xC0\xAF",
                                  "\xED\xA0\x80", "\xC4\x80", "\xCB\x86", "\xE0\xA4\x85"};
  std::uint64_t etat = 7;
  for (int essai = 0; essai < 3000; ++essai) {
    std::string s;
    const int n = static_cast<int>((etat = Melanger(etat + PasSplitmix)) % 40);
    for (int k = 0; k < n; ++k) s += morceaux[(etat = Melanger(etat + PasSplitmix)) % std::size(morceaux)];
    EXPECT_EQ(FormeCp1252(s, Encodage::Utf8), reference(s)) << s;
    std::vector<char> tampon;
    EXPECT_EQ(FormeCp1252(s, Encodage::Utf8, tampon), reference(s)) << s;
  }
  // French text alone (the blocks converted sixteen bytes at once), pairs across the blocks'
  // edges, and now and then a character that sends a block back to the slow path.
  const std::string latins[] = {"a", "bc", "def", " ", "\xC3\xA9", "\xC3\x80", "\xC3\xBF", "\xC2\xA0", "\xC2\xBF",
                                "\xC2\x9F", "\xE2\x80\x99", "\xC3"};
  for (int essai = 0; essai < 3000; ++essai) {
    std::string s;
    const int n = static_cast<int>((etat = Melanger(etat + PasSplitmix)) % 90);
    for (int k = 0; k < n; ++k) {
      const auto tirage = (etat = Melanger(etat + PasSplitmix)) % 100;
      s += latins[tirage < 97 ? tirage % 9 : 9 + tirage % 3];
    }
    EXPECT_EQ(FormeCp1252(s, Encodage::Utf8), reference(s)) << s;
  }
}

// The conversion of an export to UTF-8, which copies runs of ASCII eight bytes at a time, against a
// plain one character at a time: every byte of the code page, at every place around the blocks'
// edges, in runs of every length.
TEST(Encodage, VersUtf8CommeUneConversionSimple) {
  const auto simple = [](std::string_view octets) {
    std::string r;
    for (const char c : octets) {
      const char16_t u = CaractereCp1252(static_cast<unsigned char>(c));
      if (u < 0x80) {
        r.push_back(static_cast<char>(u));
      } else if (u < 0x800) {
        r += {static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F))};
      } else {
        r += {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
              static_cast<char>(0x80 | (u & 0x3F))};
      }
    }
    return r;
  };
  for (int octet = 0; octet < 256; ++octet)
    for (std::size_t avant = 0; avant < 20; ++avant) {
      const std::string texte = std::string(avant, 'a') + static_cast<char>(octet) + std::string(19 - avant, 'b') +
                                static_cast<char>(octet);
      ASSERT_EQ(Cp1252VersUtf8(texte), simple(texte)) << octet << " " << avant;
    }
  EXPECT_EQ(Cp1252VersUtf8(""), "");
  EXPECT_EQ(Cp1252VersUtf8(cp("Œuf d’été à 5 € ") + std::string(40, 'x')), "Œuf d’été à 5 € " + std::string(40, 'x'));
}
