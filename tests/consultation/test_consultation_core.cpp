// The selection's pass and the export writers without widgets, each checked against the
// straightforward reading they stand for: the selection against a scan that looks every line's
// identifier up in a list, the one-pass multiple export against one LireDocument per entry.
#include "consultation/Export.h"
#include "tests/store/Outils.h"
#include "consultation/Selection.h"
#include "consultation/Vectoriel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::consultation;
using namespace std::string_literals;

namespace {

using Dossier = essais::DossierTemporaire;
using essais::Enregistrement;

// The multiple export as one record read per entry (its encoding is checked through the window).
std::string ExportDeReference(const fs::path& dossier, const std::string& fichier, const std::vector<std::string>& ids) {
  std::string r;
  for (const std::string& id : ids) {
    const Document d = LireDocument(dossier, fichier, id);
    if (d.texte.empty()) continue;
    std::string texte = ExtraireChamp("[TEXTE]", d.texte);
    std::string converti;
    for (char c : texte) {
      if (c == '|')
        converti += "\r\n";
      else
        converti += c;
    }
    r += Cp1252VersUtf8(ExtraireChamp("[TITRE]", d.texte) + "\r\n" + converti + "\r\n" +
                        ExtraireChamp("[AUTEUR]", d.texte) + "\r\n") +
         std::string(20, '-') + "\r\n";
  }
  return r;
}

// The selection's scan looking each line's identifier up in the list itself.
std::vector<std::string> SelectionDeReference(const fs::path& chemin, const std::vector<std::string>& liste, int champ,
                                              const std::vector<std::string>& formes) {
  std::vector<std::string> r;
  LecteurLignes l(chemin);
  std::string id, titre;
  std::string_view ligne;
  const std::string tag(TagDuChamp(champ));
  while (l.lire(ligne)) {
    const std::string s(ligne);
    if (s.rfind("[ID]", 0) == 0) id = s.substr(4);
    if (ChercherExact(liste, id) == -1) continue;
    if (s.rfind("[TITRE]", 0) == 0) titre = s.substr(7, 74);
    if (s.rfind(tag, 0) != 0) continue;
    const std::string valeur = champ == ChampMotsCles ? "/" + s.substr(tag.size()) + "/" : NormaliserTexte(s.substr(tag.size()));
    for (const std::string& f : formes)
      if (valeur.find(f) != std::string::npos) {
        r.push_back(EntreeTitre(titre, id));
        break;
      }
  }
  return r;
}

// What the window's selection held after a theme was listed, before the whole theme became a
// state of the set: the identifier of every entry of the theme's title list (the text after its
// last blank).
std::vector<std::string> ListeDuTheme(const fs::path& chemin) {
  std::vector<std::string> ids;
  for (const std::string& e : ListerTitres(chemin.parent_path(), chemin.filename().string()))
    ids.emplace_back(IdentifiantDeEntree(e));
  return ids;
}

EnsembleIdentifiants ToutLeTheme() {
  EnsembleIdentifiants e;
  e.toutLeTheme();
  return e;
}

// The checks of the vector code run once for each code (portable, AVX2, AVX-512): each must give
// the reference's answers.  A code the processor does not run is reported as skipped.  The passes
// over themes run in one part, then in two parts at once (whatever the theme's size, cut at its
// middle), which must change nothing.
struct Essai {
  CodeVectoriel code;
  int parties;
};

class ParCode : public ::testing::TestWithParam<Essai> {
protected:
  void SetUp() override {
    if (static_cast<int>(GetParam().code) > static_cast<int>(CodeDisponible()))
      GTEST_SKIP() << "ce processeur n'exécute pas ce code";
    EssaiLimiterCode(GetParam().code);
    EssaiDecoupage(GetParam().parties, 1);
  }
  void TearDown() override {
    EssaiLimiterCode(CodeDisponible());
    EssaiDecoupage();
  }
};

// Random Windows-1252 text drawn mostly from the bytes that matter to the normalisation: letters
// of both cases, accented letters kept and dropped, the three separators, runs of blanks, dropped
// punctuation, the line break "|", and now and then any byte at all.
std::string TexteAleatoire(std::mt19937& alea, std::size_t longueur) {
  static const std::string frequents = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                       "     '-.,;|\xE9\xE8\xEA\xE0\xE2\xEE\xF4\xFB\xFC\xEB\xC9\xC8\xC0\xDC"
                                       "\xE7\xC7\xF9\xEF\xF6\x9C\x8C\x92\xAB\xBB\t\r";
  std::string t;
  t.reserve(longueur);
  for (std::size_t i = 0; i < longueur; ++i) {
    const unsigned tirage = alea() % 100;
    if (tirage < 2) t.push_back(static_cast<char>(alea() % 256));
    else if (tirage < 30) t.push_back("etaoinsrlu"[alea() % 10]);
    else t.push_back(frequents[alea() % frequents.size()]);
  }
  return t;
}

} // namespace

// The exports' conversion to UTF-8 pinned to the plain form (VersUtf8, then every "|" made CR LF)
// on random texts of every byte, with runs of ASCII longer and shorter than a block of sixteen.
TEST(Export, ConversionCommeVersUtf8) {
  std::mt19937 hasard(19);
  for (int essai = 0; essai < 3000; ++essai) {
    std::string texte(hasard() % 70, '\0');
    // Any byte; the code page's own letters (0x80 to 0x9F) and "|"; ASCII alone; letters from 0xA0
    // up among ASCII, and the same with now and then a letter of the code page's own.
    const int genre = essai % 5;
    for (char& c : texte) {
      const unsigned r = hasard() % 256;
      c = static_cast<char>(genre == 0   ? r
                            : genre == 1 ? (r < 16 ? 0x80 + r : r < 32 ? '|' : 'a' + r % 26)
                            : genre == 2 ? 'a' + r % 26
                            : genre == 3 ? (r < 96 ? 0xA0 + r : 'a' + r % 26)
                                         : (r < 2 ? 0x9C : r < 96 ? 0xA0 + r : 'a' + r % 26));
    }
    for (const Encodage e : essais::LesEncodages)
      for (const bool barres : {false, true}) {
        std::string attendu;
        for (const char c : VersUtf8(texte, e)) {
          if (barres && c == '|') attendu += "\r\n";
          else attendu += c;
        }
        std::string sortie = "déjà";
        AjouterEnUtf8(sortie, texte, e, barres);
        ASSERT_EQ(sortie, "déjà" + attendu) << essai;
      }
  }
}

TEST(ExportMultiple, MemesOctetsQueLaLectureParDocument) {
  Dossier d;
  const std::string theme =
      "ORV2 Essai\r\n-----\r\n" + Enregistrement("X1", "Titre un|barre", "a|b||c|", "Au|teur", "k") +
      "[ID]X2\r\n[TITRE]Deux\n[TEXTE]ligne finie par LF seul\r\n[AUTEUR]\r\n[MOTS_CLES]\r\n-----\r\n" +
      Enregistrement("X1", "Doublon", "jamais lu", "x", "") + "[ID]x3\r\n[TITRE]casse\r\n[TEXTE]sans auteur\r\n-----\r\n" +
      Enregistrement("", "identifiant vide", "e", "z", "") +
      // A text holding another field's tag, a lone CR inside a value.
      Enregistrement("X5", "Étaler la pâte", "voir [AUTEUR]faux\rici", "Moi", "") +
      "[ID]X4\r\n[TITRE]Fin coupee\r\n[TEXTE]sans separateur\r";
  d.ecrire("t.txt", theme);
  const std::vector<std::vector<std::string>> listes = {
      {"X4", "X1", "ZZ", "X2", "X1", "x3", "X3", "", "X5", "X2"},
      {},
      {"absent"},
      {"X5"},
  };
  for (const auto& ids : listes) {
    ASSERT_EQ(EcrireDocumentsMultiples(d.chemin(), "t.txt", ids), Erreur::Aucune);
    const std::string reference = ExportDeReference(d.chemin(), "t.txt", ids);
    EXPECT_EQ(d.lire(std::string(FichierDocumentsMultiples)), reference);
    // The same theme in UTF-8 exports the same bytes.
    for (const Encodage e : essais::LesEncodages) {
      d.ecrire("u.txt", essais::FichierEnEncodage(theme, e));
      ASSERT_EQ(EcrireDocumentsMultiples(d.chemin(), "u.txt", ids, e), Erreur::Aucune);
      EXPECT_EQ(d.lire(std::string(FichierDocumentsMultiples)), reference) << essais::NomEncodage(e);
    }
  }
}

TEST(ExportMultiple, MemesOctetsSurUnThemeMelange) {
  Dossier d;
  std::mt19937 alea(12345);
  std::vector<std::string> ids;
  std::string theme = "ORV2 Grand\r\n-----\r\n";
  for (int i = 0; i < 400; ++i) {
    const std::string id = "B0EC" + std::to_string(1000 + static_cast<int>(alea() % 350)); // some twice
    ids.push_back(id);
    std::string texte(static_cast<std::size_t>(alea() % 9000), 'x');
    for (std::size_t k = 0; k < texte.size(); k += 97) texte[k] = '|';
    theme += Enregistrement(id, "Titre " + std::to_string(i), texte, "A" + std::to_string(i), "");
  }
  d.ecrire("g.txt", theme);
  std::vector<std::string> liste = ids;
  liste.push_back("B0ECFFFF");
  std::shuffle(liste.begin(), liste.end(), alea);
  ASSERT_EQ(EcrireDocumentsMultiples(d.chemin(), "g.txt", liste), Erreur::Aucune);
  EXPECT_EQ(d.lire(std::string(FichierDocumentsMultiples)), ExportDeReference(d.chemin(), "g.txt", liste));
  // File order too (the records are then read one after the other).
  ASSERT_EQ(EcrireDocumentsMultiples(d.chemin(), "g.txt", ids), Erreur::Aucune);
  EXPECT_EQ(d.lire(std::string(FichierDocumentsMultiples)), ExportDeReference(d.chemin(), "g.txt", ids));
}

TEST(ExportMultiple, ThemeIllisibleOuEcritureRateeLaissentLAncienFichier) {
  Dossier d;
  d.ecrire("t.txt", "ORV2 T\r\n-----\r\n" + Enregistrement("A", "t", "x", "a", ""));
  d.ecrire(std::string(FichierDocumentsMultiples), "ancien");
  EXPECT_EQ(EcrireDocumentsMultiples(d.chemin(), "disparu.txt", {"A"}), Erreur::LectureImpossible);
  EXPECT_EQ(d.lire(std::string(FichierDocumentsMultiples)), "ancien");

  for (int pas = 1; pas <= 4; ++pas) {
    essai::EchouerAuPas(pas);
    const Erreur e = EcrireDocumentsMultiples(d.chemin(), "t.txt", {"A"});
    essai::EchouerAuPas(0);
    if (e == Erreur::Aucune) {
      d.ecrire(std::string(FichierDocumentsMultiples), "ancien");
      continue;
    }
    EXPECT_EQ(d.lire(std::string(FichierDocumentsMultiples)), "ancien") << "pas " << pas;
    EXPECT_EQ(d.nombreFichiers(), 2u) << "a temporary file was left, step " << pas;
  }
  essai::EchouerAuPas(1);
  EXPECT_NE(EcrireDocumentUnique(d.chemin(), "t", "x", "a"), Erreur::Aucune);
  essai::EchouerAuPas(0);
  EXPECT_FALSE(d.existe(std::string(FichierDocumentUnique)));
}

// An export never replaces a theme that stands at its name, in any encoding, with a byte-order
// mark or not, nor writes into a folder there.
TEST(Export, UnThemeOuUnDossierALaPlaceDuFichier) {
  for (const Encodage e : essais::LesEncodages) {
    Dossier d;
    const std::string theme =
        essais::FichierEnEncodage("orv2 Sortie \xE9t\xE9\r\n-----\r\n" + Enregistrement("A", "t", "x", "a", ""), e);
    d.ecrire(std::string(FichierDocumentUnique), theme);
    d.ecrire(std::string(FichierDocumentsMultiples), theme);
    d.ecrire("t.txt", theme);
    EXPECT_EQ(EcrireDocumentUnique(d.chemin(), "t", "x", "a", e), Erreur::ExportSurUnTheme) << essais::NomEncodage(e);
    EXPECT_EQ(EcrireDocumentsMultiples(d.chemin(), "t.txt", {"A"}, e), Erreur::ExportSurUnTheme) << essais::NomEncodage(e);
    EXPECT_EQ(d.lire(std::string(FichierDocumentUnique)), theme);
    EXPECT_EQ(d.lire(std::string(FichierDocumentsMultiples)), theme);
  }
  Dossier e;
  fs::create_directories(e.chemin() / std::string(FichierDocumentUnique) / "dedans");
  EXPECT_EQ(EcrireDocumentUnique(e.chemin(), "t", "x", "a"), Erreur::DossierALaPlace);
}

TEST(ExportUnique, SixLignesEtLesSautsDesBoites) {
  Dossier d;
  ASSERT_EQ(EcrireDocumentUnique(d.chemin(), "Titre\r\nsuite", "Ligne 1\r\nLigne 2", ""), Erreur::Aucune);
  EXPECT_EQ(d.lire(std::string(FichierDocumentUnique)), "Titre\r\nsuite\r\n\r\nLigne 1\r\nLigne 2\r\n\r\n\r\n\r\n");
  ASSERT_EQ(EcrireDocumentUnique(d.chemin(), "", "", ""), Erreur::Aucune);
  EXPECT_EQ(d.lire(std::string(FichierDocumentUnique)), "\r\n\r\n\r\n\r\n\r\n\r\n");
  // A UTF-8 theme's text is written as it is; a Windows-1252 one converted.
  for (const Encodage e : essais::LesEncodages) {
    ASSERT_EQ(EcrireDocumentUnique(d.chemin(), essais::EnEncodage("\x9Cuf \xE0 5 \x80", e), "", "", e), Erreur::Aucune);
    EXPECT_EQ(d.lire(std::string(FichierDocumentUnique)), "\xC5\x93uf \xC3\xA0 5 \xE2\x82\xAC\r\n\r\n\r\n\r\n\r\n\r\n");
  }
}

TEST(Selection, FormesDeRecherche) {
  EXPECT_EQ(FormeRecherche(ChampTitre, "Chat"), " chat ");
  EXPECT_EQ(FormeRecherche(ChampTexte, "Nuit d'\xE9t\xE9"), " nuit d \xE9t\xE9 ");
  EXPECT_EQ(FormeRecherche(ChampAuteur, "   "), " ");
  EXPECT_EQ(FormeRecherche(ChampMotsCles, "  moyen \xE2ge "), "/moyen \xE2ge/");
  EXPECT_EQ(FormeRecherche(ChampMotsCles, "   "), "//");
}

TEST_P(ParCode, CommeLaRechercheDansLaListe) {
  Dossier d;
  const std::string theme =
      "ORV2 S\r\n-----\r\n[TITRE]avant tout identifiant\r\n[TEXTE]chat\r\n-----\r\n" +
      Enregistrement("A", "Le chat noir", "Un chat dort.", "Anne", "animaux/nuit") +
      Enregistrement("b", "La souris", "Le chat chasse la souris.", "Paul", "animaux") +
      Enregistrement("C", "Ch\xE2teaux", "Visite des ch\xE2teaux.|chat", "Anne", "histoire") +
      Enregistrement("D", "Nuit d'\xE9t\xE9", "Une nuit|chaude.", "Marc", "nuit/\xE9t\xE9/") +
      "[ID]E\r\n[TITRE]Sans auteur\r\n[TEXTE]x\r\n[MOTS_CLES]\r\n-----\r\n" +
      Enregistrement("F", std::string(90, 'T'), "long titre", "Anne", "") +
      // Records out of the usual shape: a title that a record outside the selection reads must
      // not become the title of the next selected record that has none; a second title, a title
      // after the searched line, a second searched line.
      Enregistrement("G", "Titre de G", "chat de G", "Anne", "") +
      "[ID]H\r\n[TEXTE]chat sans titre\r\n[AUTEUR]Anne\r\n-----\r\n" +
      "[ID]I\r\n[TITRE]Premier\r\n[TITRE]Second\r\n[TEXTE]un chat\r\n[TITRE]Tardif\r\n[TEXTE]chat encore\r\n"
      "[AUTEUR]Anne\r\n[AUTEUR]Paul\r\n-----\r\n" +
      "[ID]\r\n[TITRE]identifiant vide\r\n[TEXTE]chat\r\n-----\r\n" +
      "[ID]J\r\n[TITRE]Fin sans texte";
  d.ecrire("s.txt", theme);
  struct Cas {
    std::vector<std::string> selection;
    int champ;
    std::vector<std::string> criteres;
  };
  const std::vector<std::string> tous = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
  const std::vector<Cas> cas = {
      {tous, ChampTexte, {"chat", "souris"}},
      {{"a", "B"}, ChampMotsCles, {"nuit"}},
      {tous, ChampMotsCles, {"Nuit"}},
      {tous, ChampMotsCles, {"   "}},
      {tous, ChampAuteur, {"anne", "", "   "}},
      {{"A", "C", "D", "F"}, ChampTitre, {"nuit", "t"}},
      {{"C", "D"}, ChampTexte, {"nuit chaude", "chateaux chat"}},
      {{"", "E"}, ChampAuteur, {" "}},
      {{"F", "H", "i"}, ChampTexte, {"chat"}},
      {{"h", "I"}, ChampAuteur, {"paul", "anne"}},
      {{"G", "I", "J"}, ChampTitre, {"tardif", "titre", "fin"}},
      {{"D", "E", "H"}, ChampTexte, {"x", "chat sans"}},
      // Accented capitals against lower case, and a keyword with an accent.
      {tous, ChampTitre, {"NUIT D'\xC9T\xC9", "CH\xC2TEAUX"}},
      {tous, ChampTexte, {"VISITE DES CH\xC2TEAUX"}},
      {tous, ChampMotsCles, {"\xE9t\xE9"}},
  };
  for (const Cas& c : cas) {
    EnsembleIdentifiants ens;
    for (const std::string& id : c.selection) ens.ajouter(id);
    std::vector<std::string> formes;
    for (const std::string& cr : c.criteres)
      if (!cr.empty()) formes.push_back(FormeRecherche(c.champ, cr));
    const ResultatSelection r = SelectionnerDocuments(d.chemin(), "s.txt", ens, c.champ, formes);
    EXPECT_EQ(r.erreur, Erreur::Aucune);
    const auto reference = SelectionDeReference(d.chemin() / "s.txt", c.selection, c.champ, formes);
    EXPECT_EQ(r.valeur, reference) << "champ " << c.champ << " " << c.criteres.front();
    // The same theme in UTF-8 finds the same documents, its entries in UTF-8; the criteria and
    // identifiers are brought to their Windows-1252 form as the window does.
    for (const Encodage e : essais::LesEncodages) {
      d.ecrire("u.txt", essais::FichierEnEncodage(theme, e));
      EnsembleIdentifiants ensU;
      for (const std::string& id : c.selection) ensU.ajouter(FormeCp1252(essais::EnEncodage(id, e), e));
      std::vector<std::string> formesU;
      for (const std::string& cr : c.criteres)
        if (!cr.empty()) formesU.push_back(FormeRecherche(c.champ, FormeCp1252(essais::EnEncodage(cr, e), e)));
      EXPECT_EQ(SelectionnerDocuments(d.chemin(), "u.txt", ensU, c.champ, formesU, e).valeur,
                essais::EnEncodage(reference, e))
          << essais::NomEncodage(e) << " champ " << c.champ << " " << c.criteres.front();
    }
  }
  // The whole theme, as the title list lists it: not H (no title line), nor the record whose
  // identifier is empty, nor the lines before the first record, in both encodings.
  const std::vector<std::string> liste = ListeDuTheme(d.chemin() / "s.txt");
  for (const Cas& c : cas) {
    std::vector<std::string> formes;
    for (const std::string& cr : c.criteres)
      if (!cr.empty()) formes.push_back(FormeRecherche(c.champ, cr));
    const auto reference = SelectionDeReference(d.chemin() / "s.txt", liste, c.champ, formes);
    EXPECT_EQ(SelectionnerDocuments(d.chemin(), "s.txt", ToutLeTheme(), c.champ, formes).valeur, reference)
        << "tout le thème, champ " << c.champ << " " << c.criteres.front();
    for (const Encodage e : essais::LesEncodages) {
      d.ecrire("u.txt", essais::FichierEnEncodage(theme, e));
      std::vector<std::string> formesU;
      for (const std::string& cr : c.criteres)
        if (!cr.empty()) formesU.push_back(FormeRecherche(c.champ, FormeCp1252(essais::EnEncodage(cr, e), e)));
      EXPECT_EQ(SelectionnerDocuments(d.chemin(), "u.txt", ToutLeTheme(), c.champ, formesU, e).valeur,
                essais::EnEncodage(reference, e))
          << "tout le thème, " << essais::NomEncodage(e) << " champ " << c.champ << " " << c.criteres.front();
    }
  }
  EXPECT_EQ(SelectionnerDocuments(d.chemin(), "parti.txt", ToutLeTheme(), ChampTexte, {" x "}).erreur,
            Erreur::LectureImpossible);

  // By hand: the worked example's first selection (A and B in file order), and H, which has no
  // title of its own, under the title of F, the last selected record that had one.
  EnsembleIdentifiants ens;
  for (const char* id : {"A", "B", "C", "D", "F", "H"}) ens.ajouter(id);
  const ResultatSelection r =
      SelectionnerDocuments(d.chemin(), "s.txt", ens, ChampTexte, {FormeRecherche(1, "Chat"), FormeRecherche(1, "souris")});
  ASSERT_EQ(r.valeur.size(), 3u); // not C: its "ch\xE2teaux.|chat" reads " ch\xE2teauxchat "
  EXPECT_EQ(r.valeur[0], EntreeTitre("Le chat noir", "A"));
  EXPECT_EQ(r.valeur[1], EntreeTitre("La souris", "b"));
  EXPECT_EQ(r.valeur[2], EntreeTitre(std::string(90, 'T'), "H"));

  EXPECT_EQ(SelectionnerDocuments(d.chemin(), "parti.txt", ens, ChampTexte, {" x "}).erreur, Erreur::LectureImpossible);
}

// Themes of random lines (any tag or none, records cut short or doubled, identifiers that repeat
// in other letter cases) against the reference scan, for every field and random selections.
TEST_P(ParCode, LignesDansToutOrdre) {
  Dossier d;
  std::mt19937 alea(77);
  const std::vector<std::string> ids = {"B0EC12AF", "b0ec12af", "X", "\xC9t\xE9", "\xE9T\xC9", "", "tr\xE8s long identifiant"};
  const std::vector<std::string> tags = {"[ID]", "[TITRE]", "[TEXTE]", "[AUTEUR]", "[MOTS_CLES]", "-----", "[titre]", ""};
  const std::vector<std::string> mots = {"chat", "Chat", "noir", "n-o", "l'eau", "\xE9t\xE9", "a/b", "", " ", "chat noir"};
  for (int theme = 0; theme < 20; ++theme) {
    std::string contenu = "ORV2 L\r\n-----\r\n";
    for (int l = 0; l < 120; ++l) {
      const std::string& tag = tags[alea() % (alea() % 2 ? 2 : tags.size())];
      std::string valeur = tag == "[ID]" ? ids[alea() % ids.size()] : mots[alea() % mots.size()];
      if (tag != "[ID]")
        for (int k = static_cast<int>(alea() % 4); k > 0; --k) valeur += (alea() % 2 ? " " : "/") + mots[alea() % mots.size()];
      contenu += tag + valeur + (alea() % 10 ? "\r\n" : "\n");
    }
    d.ecrire("l.txt", contenu);
    for (int essai = 0; essai < 8; ++essai) {
      std::vector<std::string> liste;
      for (const std::string& id : ids)
        if (alea() % 3) liste.push_back(id);
      EnsembleIdentifiants ens;
      for (const std::string& id : liste) ens.ajouter(id);
      const int champ = static_cast<int>(alea() % 4);
      std::vector<std::string> formes;
      for (int k = 1 + static_cast<int>(alea() % 3); k > 0; --k) formes.push_back(FormeRecherche(champ, mots[alea() % mots.size()]));
      EXPECT_EQ(SelectionnerDocuments(d.chemin(), "l.txt", ens, champ, formes).valeur,
                SelectionDeReference(d.chemin() / "l.txt", liste, champ, formes))
          << "thème " << theme << " champ " << champ;
      // The whole theme: records without a title line, whose identifier another record with one
      // may list or not, identifiers with blanks, empty ones.
      EXPECT_EQ(SelectionnerDocuments(d.chemin(), "l.txt", ToutLeTheme(), champ, formes).valeur,
                SelectionDeReference(d.chemin() / "l.txt", ListeDuTheme(d.chemin() / "l.txt"), champ, formes))
          << "tout le thème " << theme << " champ " << champ;
    }
  }
}

// A theme larger than the line reader's buffer is read through a mapping: the same answers, to
// the last record.
TEST_P(ParCode, GrandThemeCommeLaRechercheDansLaListe) {
  Dossier d;
  std::mt19937 alea(5);
  const char* mots[] = {"chat", "Ch\xE2teau", "pomme", "sous-marin", "de", "pin", "l'\xE9t\xE9"};
  std::string theme = "ORV2 Grand\r\n-----\r\n";
  std::vector<std::string> ids;
  for (int k = 0; theme.size() < (3u << 20); ++k) {
    std::string texte;
    while (texte.size() < 5000) texte += std::string(mots[alea() % std::size(mots)]) + (alea() % 9 ? " " : ", ");
    ids.push_back("G" + std::to_string(k));
    theme += Enregistrement(ids.back(), "Titre " + std::to_string(k), texte, "a", "");
  }
  theme += Enregistrement("FIN", "Dernier", "un xylophone", "a", "");
  ids.push_back("FIN");
  d.ecrire("g.txt", theme);
  EnsembleIdentifiants tous;
  for (const std::string& id : ids) tous.ajouter(id);
  for (const auto& criteres : std::vector<std::vector<std::string>>{
           {"pomme de pin"}, {"sous-marin chat", "ch\xE2teau pomme"}, {"xylophone"}, {"lune"}}) {
    std::vector<std::string> formes;
    for (const std::string& c : criteres) formes.push_back(FormeRecherche(ChampTexte, c));
    const ResultatSelection r = SelectionnerDocuments(d.chemin(), "g.txt", tous, ChampTexte, formes);
    EXPECT_EQ(r.erreur, Erreur::Aucune);
    EXPECT_EQ(r.valeur, SelectionDeReference(d.chemin() / "g.txt", ids, ChampTexte, formes)) << criteres.front();
    // The last record, at the end of the mapping; a phrase many texts hold.
    if (criteres.front() == "xylophone") {
      EXPECT_EQ(r.valeur, std::vector{EntreeTitre("Dernier", "FIN")});
    } else if (criteres.front() == "pomme de pin") {
      EXPECT_GT(r.valeur.size(), 10u);
    }
  }
}

// The identifier set answers as ChercherExact on the list does: letter case ignored (accented
// capitals included), the empty identifier never found, short and long identifiers, a set grown
// well past its first size, then emptied.
TEST(Selection, IdentifiantsCommeLaListe) {
  std::mt19937 alea(5);
  std::vector<std::string> liste;
  EnsembleIdentifiants ens;
  auto identifiant = [&] {
    std::string id;
    const std::size_t l = alea() % 3 == 0 ? 14 + alea() % 4 : 1 + alea() % 9; // around the 15 of a slot
    for (std::size_t k = 0; k < l; ++k) id.push_back("aBc\xE9\xC9\xFF\x9F\x8A\x9A 0"[alea() % 11]);
    return id;
  };
  for (int i = 0; i < 3000; ++i) {
    const std::string id = identifiant();
    liste.push_back(id);
    ens.ajouter(id);
  }
  ens.ajouter("");
  for (int i = 0; i < 6000; ++i) {
    const std::string id = i % 2 ? liste[alea() % liste.size()] : identifiant();
    std::string autreCasse = id;
    for (char& c : autreCasse)
      if (alea() % 2) c = MinusculeCp1252(c);
    ASSERT_EQ(ens.contient(autreCasse), ChercherExact(liste, autreCasse) >= 0) << autreCasse;
  }
  EXPECT_FALSE(ens.contient(""));
  std::vector<std::string> distincts;
  for (const std::string& id : liste)
    if (ChercherExact(distincts, id) < 0) distincts.push_back(id);
  EXPECT_EQ(ens.taille(), distincts.size());
  ens.vider();
  EXPECT_EQ(ens.taille(), 0u);
  EXPECT_FALSE(ens.contient(liste.front()));
}

// The selection's normalisation gives NormaliserTexte's bytes for any value: random bytes around
// the block sizes of the vector code, runs of blanks and dropped bytes across block edges, and
// line ends (left to NormaliserTexte itself).
TEST_P(ParCode, NormalisationCommeNormaliserTexte) {
  std::mt19937 alea(99);
  std::vector<std::string> valeurs = {"", " ", "   ", "a", "\r\n", "a\r\nb", "a\nb", "\r", "\0x"s, std::string(64, ' '),
                                      std::string(63, 'a') + "  b", std::string(64, '.') + "a", "L'\xC9t\xE9 arrive",
                                      "Jean-Pierre,\r\nDupont", "\xC7" "a, c'est o\xF9 ?", "No\xEBl|Paris"};
  // A CR LF (one blank) split between two blocks, each then holding a single dropped byte.
  for (std::size_t avant = 60; avant < 70; ++avant) {
    valeurs.push_back(std::string(avant, 'a') + "\r\n" + std::string(70, 'b'));
    valeurs.push_back(std::string(avant, 'a') + "\r\n" + std::string(70, 'b') + "\r\n" + std::string(avant, 'c'));
  }
  for (std::size_t l : {1, 31, 32, 33, 63, 64, 65, 127, 128, 129, 1023, 1024, 1025, 5000})
    for (int k = 0; k < 20; ++k) valeurs.push_back(TexteAleatoire(alea, l));
  for (int k = 0; k < 200; ++k) {
    // Blanks and dropped bytes in runs that straddle block edges.
    std::string v;
    while (v.size() < 300) v += std::string(alea() % 70, "  .|'-x\xC9"[alea() % 8]);
    valeurs.push_back(v);
  }
  for (const std::string& v : valeurs) ASSERT_EQ(NormaliserCommeLaSelection(v), NormaliserTexte(v)) << v;
}

// The matcher against a search in the normalised value, with forms cut out of that value at
// every kind of place (its first and last bytes, across the pieces it is normalised in, across a
// dropped byte), forms that are not normalised, empty or longer than the value, and one to six
// forms at a time.
TEST_P(ParCode, ChercheurCommeLaValeurNormalisee) {
  std::mt19937 alea(7);
  std::vector<std::string> valeurs;
  for (std::size_t l : {0, 1, 5, 40, 63, 64, 65, 200, 1000, 1030, 2048, 2100, 5000, 12000})
    for (int k = 0; k < 6; ++k) valeurs.push_back(TexteAleatoire(alea, l));
  std::mt19937 tirages(11);
  for (const std::string& v : valeurs) {
    const std::string normal = NormaliserTexte(v);
    for (int essai = 0; essai < 25; ++essai) {
      std::vector<std::string> formes;
      for (int k = 1 + static_cast<int>(tirages() % 6); k > 0; --k) {
        switch (tirages() % 6) {
        case 0: formes.push_back(FormeRecherche(ChampTexte, TexteAleatoire(tirages, 1 + tirages() % 12))); break;
        case 1: formes.push_back(" " + std::string(1 + tirages() % 3, "aeiouz"[tirages() % 6]) + " "); break;
        case 2: formes.push_back(TexteAleatoire(tirages, tirages() % 4)); break; // raw, maybe empty
        case 3: formes.push_back(normal + "x"); break;
        default: {
          // A piece of the normalised value, often across a piece edge of the normaliser.
          const std::size_t l = 1 + tirages() % 40;
          std::size_t debut = tirages() % 3 == 0 ? (1024 * (1 + tirages() % 4) + normal.size()) % normal.size()
                                                 : tirages() % normal.size();
          debut = debut >= l / 2 ? debut - l / 2 : 0;
          std::string f = normal.substr(debut, l);
          if (tirages() % 2) f.back() = 'q';
          formes.push_back(f);
        }
        }
      }
      ChercheurFormes chercheur(formes);
      // The value, then shorter ones from its start: the matcher reuses its buffer, where the
      // bytes of the longer value stay past the end of the shorter one.
      for (std::size_t l = v.size();; l = l * 2 / 3) {
        const std::string_view valeur = std::string_view(v).substr(0, l);
        const std::string normalise = NormaliserTexte(valeur);
        bool attendu = false;
        for (const std::string& f : formes) attendu = attendu || normalise.find(f) != std::string::npos;
        ASSERT_EQ(chercheur.trouve(valeur), attendu) << "valeur de " << l << " octets, forme [" << formes.front() << "]";
        if (l == 0) break;
      }
    }
  }
}

// The scan against the normalised values, on texts made of words that hit the corners of the
// normalisation: letter case, accents kept and dropped, separators (blank, apostrophe, hyphen) in
// runs, punctuation inside and around words, long words, values shorter and longer than a block.
TEST_P(ParCode, MotsCommeLesValeursNormalisees) {
  Dossier d;
  std::mt19937 alea(2024);
  const std::vector<std::string> vocabulaire = {
      "chat", "CHAT", "Chat", "ch.at", "chat,", "(chat)", "noir", "NOIR", "\xE9t\xE9", "\xC9T\xC9", "le\xE7on", "leon",
      "lecon", "porte-fen\xEAtre", "aujourd'hui", "l\x92\xE9t\xE9", "anticonstitutionnellement", "x", "a", "de", "12",
      "1,2", "\xF9", ",", "...", "\x9C" "uvre", std::string(70, 'z'), std::string(70, 'Z') + "a", "na\xEFve", "chat|noir"};
  const std::vector<std::string> separateurs = {" ", "  ", "'", "-", " - ", "\t", "", " ' "};
  auto texte = [&](std::size_t mots) {
    std::string t;
    for (std::size_t k = 0; k < mots; ++k) {
      t += separateurs[alea() % separateurs.size()];
      t += vocabulaire[alea() % vocabulaire.size()];
    }
    if (alea() % 2) t += separateurs[alea() % separateurs.size()];
    return t;
  };
  std::string theme = "ORV2 M\r\n-----\r\n";
  std::vector<std::string> ids;
  for (int i = 0; i < 400; ++i) {
    const std::string id = "M" + std::to_string(i);
    ids.push_back(id);
    theme += Enregistrement(id, texte(alea() % 4), texte(alea() % 40), texte(alea() % 3), "");
  }
  d.ecrire("m.txt", theme);
  EnsembleIdentifiants tous;
  for (const std::string& id : ids) tous.ajouter(id);
  std::vector<std::pair<int, std::vector<std::string>>> selections;
  for (int essai = 0; essai < 60; ++essai) {
    const int champ = static_cast<int>(alea() % 3);
    std::vector<std::string> formes;
    const int n = 1 + static_cast<int>(alea() % 4);
    for (int k = 0; k < n; ++k) formes.push_back(FormeRecherche(champ, texte(1 + alea() % 3)));
    selections.emplace_back(champ, formes);
  }
  // Forms that are not normalised are compared as they are.
  selections.emplace_back(ChampTexte, std::vector<std::string>{"chat", " CHAT ", "t n"});
  for (const auto& [champ, formes] : selections)
    ASSERT_EQ(SelectionnerDocuments(d.chemin(), "m.txt", tous, champ, formes).valeur,
              SelectionDeReference(d.chemin() / "m.txt", ids, champ, formes))
        << "champ " << champ << " forme [" << formes.front() << "]";
}

namespace {

// The bytes of a character in UTF-8.
std::string Utf8(char32_t c) {
  std::string r;
  if (c < 0x80) {
    r.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    r = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
  } else if (c < 0x10000) {
    r = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
         static_cast<char>(0x80 | (c & 0x3F))};
  } else {
    r = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
         static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  }
  return r;
}

// The pieces of a UTF-8 value: every character of Windows-1252, characters it lacks (of two,
// three and four bytes, U+0080 to U+009F among them), and bytes that are not UTF-8: lone
// continuations, leads without their continuations, overlong forms, surrogates, beyond U+10FFFF.
std::vector<std::string> MorceauxUtf8() {
  std::vector<std::string> m;
  for (int b = 1; b < 256; ++b) m.push_back(Utf8(CaractereCp1252(static_cast<unsigned char>(b))));
  for (char32_t c : {0x80u, 0x81u, 0x9Fu, 0x100u, 0x153u, 0x178u, 0x2BCu, 0x7FFu, 0x800u, 0x2019u, 0x20ACu, 0x2122u,
                     0x2123u, 0x4E2Du, 0xFFFDu, 0xFFFFu, 0x10000u, 0x1F600u, 0x10FFFFu})
    m.push_back(Utf8(c));
  for (const char* o : {"\x80", "\xBF", "\xC3", "\xC2", "\xC2\x41", "\xC3\xC3\xA9", "\xE2\x82", "\xE2\x82\x41", "\xF0\x9F\x98",
                        "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF5\x80", "\xFF",
                        "\xE9", "\xE9t\xE9", "\x80\x80\x80\x80\x80"})
    m.push_back(o);
  return m;
}

} // namespace

// A UTF-8 value is normalised into the bytes of its Windows-1252 form's normalisation (the plain
// reference: FormeCp1252, then NormaliserTexte), and searched as that form would be: every piece
// alone between words, at every place around the 64-byte blocks and the pieces the matcher
// normalises at a time, values ending inside a sequence, line ends, and random mixtures.
TEST_P(ParCode, Utf8CommeSaFormeWindows1252) {
  const std::vector<std::string> morceaux = MorceauxUtf8();
  std::vector<std::string> valeurs = {"", "\r\n", "a\nb", "\xC3\xA9t\xC3\xA9\r\n\xC3\x89T\xC3\x89", "a\r\xC3\xA9"};
  for (const std::string& m : morceaux) {
    valeurs.push_back(m);
    valeurs.push_back("chat " + m + " noir");
    valeurs.push_back("ch" + m + "at" + m);
    valeurs.push_back(m + m + "-" + m + "'");
    // Across the edges of the vector code's blocks and of the matcher's pieces.
    for (std::size_t avant : {61, 62, 63, 64, 1021, 1022, 1023, 1024})
      valeurs.push_back(std::string(avant, 'a') + m + " b " + m);
    // At every place of a block among ASCII letters only.
    for (std::size_t avant = 0; avant < 66; ++avant)
      valeurs.push_back(std::string(avant, 'e') + m + std::string(avant % 7, 'z') + m + "x");
  }
  // Random mixtures: of any pieces, and of ASCII and characters of two bytes only (most French
  // text, which the vector code takes whole blocks of).
  std::vector<std::string> deuxOctets;
  for (const std::string& m : morceaux)
    if (m.size() == 2 && static_cast<unsigned char>(m[0]) >= 0xC2 && static_cast<unsigned char>(m[1]) < 0xC0)
      deuxOctets.push_back(m);
  std::mt19937 alea(1252);
  for (std::size_t longueur : {20, 64, 200, 1100, 5000})
    for (int k = 0; k < 80; ++k) {
      const std::vector<std::string>& pioche = k % 2 ? morceaux : deuxOctets;
      std::string v;
      while (v.size() < longueur) {
        const unsigned tirage = alea() % 10;
        if (tirage < 5) v += std::string(1 + alea() % 9, "etaoinsrlu"[alea() % 10]);
        else if (tirage < 7) v += " ";
        else v += pioche[alea() % pioche.size()];
      }
      if (alea() % 8 == 0) v.insert(alea() % v.size(), alea() % 2 ? "\r\n" : "\n");
      valeurs.push_back(v);
    }
  std::mt19937 tirages(19);
  for (const std::string& v : valeurs) {
    const std::string attendu = NormaliserTexte(FormeCp1252(v, Encodage::Utf8));
    ASSERT_EQ(NormaliserCommeLaSelection(v, Encodage::Utf8), attendu) << v;
    ASSERT_EQ(NormaliserCommeLaSelection(v, Encodage::Utf8Marque), attendu) << v;
    // Forms cut out of the expected bytes, and a form that is not there.
    std::vector<std::string> formes;
    for (int k = 0; k < 3; ++k) {
      const std::size_t l = 1 + tirages() % 12;
      const std::size_t debut = tirages() % attendu.size();
      formes.push_back(attendu.substr(debut, l));
    }
    formes.push_back(" qqq" + attendu.substr(tirages() % attendu.size(), 4));
    ChercheurFormes chercheur(formes, Encodage::Utf8);
    ChercheurFormes sansLaPremiere({formes.begin() + 1, formes.end()}, Encodage::Utf8);
    for (ChercheurFormes* c : {&chercheur, &sansLaPremiere}) {
      bool trouve = false;
      for (std::size_t k = c == &chercheur ? 0 : 1; k < formes.size(); ++k)
        trouve = trouve || attendu.find(formes[k]) != std::string::npos;
      ASSERT_EQ(c->trouve(v), trouve) << v;
    }
  }
}

std::string NomDuCode(const ::testing::TestParamInfo<Essai>& i) {
  const std::string parties = i.param.parties == 2 ? "DeuxParties" : "";
  switch (i.param.code) {
  case CodeVectoriel::Avx2: return "Avx2" + parties;
  case CodeVectoriel::Avx512: return "Avx512" + parties;
  default: return "Portable" + parties;
  }
}
INSTANTIATE_TEST_SUITE_P(Selection, ParCode,
                         ::testing::Values(Essai{CodeVectoriel::Portable, 1}, Essai{CodeVectoriel::Avx2, 1},
                                           Essai{CodeVectoriel::Avx512, 1}, Essai{CodeVectoriel::Portable, 2},
                                           Essai{CodeVectoriel::Avx2, 2}, Essai{CodeVectoriel::Avx512, 2}),
                         NomDuCode);

// A pass in two parts gives the entries of the pass in one, wherever the second part starts
// looking for its first record: at every byte of a theme whose records take every shape that
// matters at the cut (line ends CR LF, LF and CR; a record without a title after the cut, which
// takes the title of the last selected record before it; a title after the searched line; "[ID]"
// inside a value; a record outside the selection between; a last record cut short without a
// final line end), in both encodings.
TEST(Selection, DeuxPartiesCommeUneAChaqueCoupure) {
  Dossier d;
  const std::string theme =
      "ORV2 Coupures\r\n-----\r\n" + Enregistrement("A", "Le chat noir", "Un chat dort.", "Anne", "nuit") +
      "[ID]B\n[TITRE]Souris \xE9t\xE9\n[TEXTE]le chat [ID]X la souris\n[AUTEUR]Paul\n-----\n" +
      "[ID]C\r[TEXTE]chat sans titre\r[AUTEUR]Anne\r-----\r" + Enregistrement("Z", "Dehors", "chat", "Anne", "") +
      "[ID]D\r\n[TEXTE]chat puis titre\r\n[TITRE]Tardif \x9C\r\n\r\n[ID]\r\n[TEXTE]chat\r\n" +
      Enregistrement("E", "Ch\xE2teau", "visite|chat", "Marc", "nuit/\xE9t\xE9") +
      Enregistrement("c", "C encore", "autre", "Anne", "") + "[ID]F\r\n[TEXTE]chat, fin coup\xE9" "e";
  struct Cas {
    int champ;
    std::vector<std::string> criteres;
  };
  const std::vector<Cas> cas = {{ChampTexte, {"chat"}},
                                {ChampTexte, {"souris", "visite"}},
                                {ChampTitre, {"\xE9t\xE9", "tardif", "chat"}},
                                {ChampAuteur, {"anne"}},
                                {ChampMotsCles, {"nuit"}}};
  const EnsembleIdentifiants tout = ToutLeTheme();
  for (const Encodage e : {Encodage::Windows1252, Encodage::Utf8}) {
    const std::string contenu = essais::FichierEnEncodage(theme, e);
    d.ecrire("c.txt", contenu);
    EnsembleIdentifiants ens;
    for (const char* id : {"A", "B", "C", "D", "E", "F"}) ens.ajouter(id);
    // The whole theme too, where C and F have no title line: C is listed all the same, by the
    // record "c" after it, F is not.
    for (const EnsembleIdentifiants* selection : {static_cast<const EnsembleIdentifiants*>(&ens), &tout})
      for (const Cas& c : cas) {
        std::vector<std::string> formes;
        for (const std::string& cr : c.criteres) formes.push_back(FormeRecherche(c.champ, cr));
        EssaiDecoupage(1);
        const ResultatSelection une = SelectionnerDocuments(d.chemin(), "c.txt", *selection, c.champ, formes, e);
        ASSERT_EQ(une.erreur, Erreur::Aucune);
        ASSERT_FALSE(une.valeur.empty());
        if (selection == &tout && e == Encodage::Windows1252) {
          ASSERT_EQ(une.valeur, SelectionDeReference(d.chemin() / "c.txt", ListeDuTheme(d.chemin() / "c.txt"), c.champ, formes));
        }
        for (std::uint64_t depuis = 1; depuis <= contenu.size(); ++depuis) {
          EssaiDecoupage(2, 1, depuis);
          const ResultatSelection deux = SelectionnerDocuments(d.chemin(), "c.txt", *selection, c.champ, formes, e);
          ASSERT_EQ(deux.erreur, Erreur::Aucune);
          ASSERT_EQ(deux.valeur, une.valeur) << essais::NomEncodage(e) << " champ " << c.champ << " depuis " << depuis
                                             << (selection == &tout ? " tout le thème" : "");
        }
      }
  }
  EssaiDecoupage();
  // Two parts of a theme that cannot be read: as one.
  EssaiDecoupage(2, 1);
  EXPECT_EQ(SelectionnerDocuments(d.chemin(), "absent.txt", {}, ChampTexte, {" x "}).erreur, Erreur::LectureImpossible);
  EssaiDecoupage();
}

// The vector code is written for the shape of NormaliserTexte's kept set: a change to that set
// must be met by a change to the vector code, not leave it silently unused.
TEST(Selection, LeCodeVectorielSuitNormaliserTexte) {
  EXPECT_TRUE(vectoriel::TablesVectorielles());
  EXPECT_TRUE(vectoriel::Utf8Direct());
}
