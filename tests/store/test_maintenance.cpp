// Sorting a theme and generating test themes.
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace essais;
namespace fs = std::filesystem;

namespace {
std::string Rec(std::string_view id, std::string_view titre) { return essais::Enregistrement(id, titre, "t", "a"); }
} // namespace

std::string E(std::string_view id, std::string_view titre) { return orv::EntreeTitre(titre, id); }

TEST(Trier, OrdreDeLaListeEnTeteRefaitSauvegarde) {
  DossierTemporaire d;
  const std::string avant = lignes({"orv2   Mon thème  ", "-----"}) + Rec("C", "charlie") + Rec("A", "alpha") + Rec("B", "Bravo");
  ecrire(d / "t.txt", avant);
  ASSERT_EQ(orv::TrierTheme(d(), "t.txt", {E("A", "alpha"), E("B", "Bravo"), E("C", "charlie")}), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), lignes({"ORV2 Mon thème", "-----"}) + Rec("A", "alpha") + Rec("B", "Bravo") + Rec("C", "charlie"));
  EXPECT_EQ(lire(d / "t.old"), avant);
  EXPECT_EQ(lire(d / "Temp.dat"), lire(d / "t.txt"));
}

TEST(Trier, ThemeVide) {
  DossierTemporaire d;
  ecrire(d / "t.txt", lignes({"ORV2 x", "-----"}));
  ASSERT_EQ(orv::TrierTheme(d(), "t.txt", {}), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), lignes({"ORV2 x", "-----"}));
}

// Nothing the file holds is dropped: whatever is not a whole record follows the sorted records,
// in file order, with its text unchanged.
TEST(Trier, RienNEstPerdu) {
  DossierTemporaire d;
  const std::string orphelin = lignes({"[TITRE]Orphelin", "[TEXTE]texte precieux", "[AUTEUR]", "[MOTS_CLES]", "-----"});
  const std::string abime = lignes({"[id]X", "[TITRE]abîmé", "[TEXTE]garde-moi", "[AUTEUR]", "[MOTS_CLES]", "-----"});
  const std::string desordre = lignes({"[ID]H", "[TEXTE]avant le titre", "[TITRE]h", "[AUTEUR]", "[MOTS_CLES]", "-----"});
  const std::string videEnFin = lignes({"[ID]F", "[TITRE]f", "[TEXTE]", "[AUTEUR]", "[MOTS_CLES]", "", "-----"});
  ecrire(d / "t.txt", lignes({"ORV2 x", "-----", "parasite"}) + Rec("D", "un") + orphelin + Rec("A", "a") + abime +
                          desordre + videEnFin + Rec("E", "non listé") + "[ID]G\r\n[TITRE]g");
  const auto entrees = orv::ListerTitres(d(), "t.txt");
  ASSERT_EQ(orv::TrierTheme(d(), "t.txt", {E("G", "g"), E("D", "un"), E("F", "f"), E("H", "h"), E("A", "a"), E("Z", "absent")}),
            orv::Erreur::Aucune);
  // The stray line, the orphan, the damaged record and the record whose lines are out of order
  // keep their text and their order; so do the incomplete ones and the record no entry names.
  EXPECT_EQ(lire(d / "t.txt"), lignes({"ORV2 x", "-----"}) + Rec("D", "un") + Rec("A", "a") + lignes({"parasite", "-----"}) +
                                   orphelin + abime + desordre + videEnFin + Rec("E", "non listé") +
                                   lignes({"[ID]G", "[TITRE]g"}));
  // Every title is still listed.
  const auto titres = [](std::vector<std::string> e) {
    for (auto& x : e) x.resize(75);
    std::sort(e.begin(), e.end());
    return e;
  };
  EXPECT_EQ(titres(orv::ListerTitres(d(), "t.txt")), titres(entrees));
}

// Lines put after a piece without a separator would read back as lines of that piece.
TEST(Trier, UnSeparateurGardeLesPiecesApart) {
  DossierTemporaire d;
  ecrire(d / "t.txt", lignes({"ORV2 x", "-----", "[ID]Q", "[TITRE]q"}) + Rec("A", "a") + lignes({"égaré", "-----"}));
  ASSERT_EQ(orv::TrierTheme(d(), "t.txt", {E("A", "a")}), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), lignes({"ORV2 x", "-----"}) + Rec("A", "a") + lignes({"[ID]Q", "[TITRE]q", "-----", "égaré", "-----"}));
  EXPECT_EQ(orv::LireDocument(d(), "t.txt", "Q").texte, "[ID]Q\r\n[TITRE]q");
}

// Records sharing an identifier each go where their own title puts them.
TEST(Trier, IdentifiantRepeteChacunASaPlace) {
  DossierTemporaire d;
  ecrire(d / "t.txt", lignes({"ORV2 x", "-----"}) + Rec("D", "un") + Rec("D", "deux") + Rec("B", "b"));
  ASSERT_EQ(orv::TrierTheme(d(), "t.txt", {E("B", "b"), E("D", "deux"), E("D", "un")}), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), lignes({"ORV2 x", "-----"}) + Rec("B", "b") + Rec("D", "deux") + Rec("D", "un"));
}

// The title comes from the theme's own first line, whole, not from the list's cut entry.
TEST(Trier, TitreLongGarde) {
  DossierTemporaire d;
  const std::string titre(90, 't');
  ecrire(d / "t.txt", lignes({"ORV2  " + titre + " ", "-----"}) + Rec("A", "a"));
  ASSERT_EQ(orv::TrierTheme(d(), "t.txt", {E("A", "a")}), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), lignes({"ORV2 " + titre, "-----"}) + Rec("A", "a"));
}

TEST(Trier, ThemeAbsentOuEchecDEcriture) {
  DossierTemporaire d;
  EXPECT_EQ(orv::TrierTheme(d(), "absent.txt", {}), orv::Erreur::LectureImpossible);
  const std::string avant = lignes({"ORV2 x", "-----"}) + Rec("B", "b") + Rec("A", "a");
  ecrire(d / "t.txt", avant);
  fs::create_directories(d / "Temp.dat" / "occupe");
  EXPECT_EQ(orv::TrierTheme(d(), "t.txt", {E("A", "a"), E("B", "b")}), orv::Erreur::DossierALaPlace);
  EXPECT_EQ(lire(d / "t.txt"), avant);
}

TEST(Trier, LaListeDesTitresDonneLOrdre) {
  DossierTemporaire d;
  std::string contenu = lignes({"ORV2 x", "-----"});
  for (int i = 999; i >= 0; --i) contenu += Rec("I" + std::to_string(i), "titre " + std::to_string(i % 10));
  ecrire(d / "t.txt", contenu);
  auto entrees = orv::ListerTitres(d(), "t.txt");
  std::sort(entrees.begin(), entrees.end());
  ASSERT_EQ(orv::TrierTheme(d(), "t.txt", entrees), orv::Erreur::Aucune);
  EXPECT_EQ(orv::ListerTitres(d(), "t.txt"), entrees);
}

// Records of a theme larger than the sort's window of memory (16 MB), with one larger than a
// window by itself: every record once, in the list's order, however many windows it takes.
TEST(Trier, PlusGrandQueSaFenetreDeMemoire) {
  DossierTemporaire d;
  std::string contenu = lignes({"ORV2 x", "-----"});
  std::map<std::string, std::string> parIdentifiant;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = "I" + std::to_string(i);
    if (i == 1000) parIdentifiant["GRAND"] = essais::Enregistrement("GRAND", "grand", std::string(17 << 20, 'g'), "a");
    parIdentifiant[id] = essais::Enregistrement(id, "t" + std::to_string(i % 37), std::string(10000, char('a' + i % 26)), "a");
  }
  for (int i = 0; i < 2000; ++i) {
    if (i == 1000) contenu += parIdentifiant["GRAND"];
    contenu += parIdentifiant["I" + std::to_string(i)];
  }
  ecrire(d / "t.txt", contenu);
  auto entrees = orv::ListerTitres(d(), "t.txt");
  std::reverse(entrees.begin(), entrees.end());
  std::string attendu = lignes({"ORV2 x", "-----"});
  for (const auto& e : entrees) attendu += parIdentifiant[std::string(orv::IdentifiantDeEntree(e))];
  ASSERT_EQ(orv::TrierTheme(d(), "t.txt", entrees), orv::Erreur::Aucune);
  EXPECT_TRUE(lire(d / "t.txt") == attendu);
}

// The entries are told apart by their hash first; when two different ones hash alike, the check
// of each record against its entry sends the sort to the exact index, and the theme comes out the
// same.
TEST(Trier, DesEntreesQuiSeHachentPareilTrieesCommeLesAutres) {
  const std::string enTete = lignes({"ORV2 x", "-----"});
  const struct {
    const char* nom;
    std::string contenu;
    std::vector<std::string> entrees;
  } cas[] = {
      {"répétés", enTete + Rec("D", "un") + Rec("D", "deux") + Rec("B", "b") + Rec("D", "un"),
       {E("B", "b"), E("D", "un"), E("D", "deux"), E("D", "un")}},
      {"entrées sans enregistrement et pièces abîmées",
       enTete + lignes({"parasite"}) + Rec("A", "a") + lignes({"[id]X", "[TITRE]x", "-----"}) + Rec("C", "c"),
       {E("Z", "z"), E("C", "c"), E("A", "a"), E("Y", "y")}},
  };
  for (const auto& c : cas) {
    std::string attendu;
    for (const bool confondus : {false, true}) {
      DossierTemporaire d;
      ecrire(d / "t.txt", c.contenu);
      orv::essai::ConfondreLesTextes(confondus);
      const orv::Erreur e = orv::TrierTheme(d(), "t.txt", c.entrees);
      orv::essai::ConfondreLesTextes(false);
      ASSERT_EQ(e, orv::Erreur::Aucune) << c.nom;
      if (!confondus) attendu = lire(d / "t.txt");
      else EXPECT_EQ(lire(d / "t.txt"), attendu) << c.nom;
    }
  }
}

// The sort by a compact title list (the entries asked for in file order, the rows in an order of
// their own) pinned to the plain form, whose entries are the texts in row order: the same bytes,
// on damaged themes, repeated entries, long titles and both encodings, with rows taken out of the
// list.  Equal entries keep their order in the rows, as a sorted list keeps them.
namespace {

std::vector<std::uint32_t> Rangees(const std::vector<std::string>& entrees, int maniere) {
  std::vector<std::uint32_t> r(entrees.size());
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint32_t>(i);
  if (maniere == 1) std::stable_sort(r.begin(), r.end(), [&](auto a, auto b) { return entrees[a] > entrees[b]; });
  if (maniere == 2) std::stable_sort(r.begin(), r.end(), [&](auto a, auto b) { return entrees[a] < entrees[b]; });
  if (maniere == 3) {
    // Rows taken out of the list (a removal): their entries stay behind the list, in no row.
    r = Rangees(entrees, 1);
    for (std::size_t i = r.size(); i-- > 0;)
      if (i % 3 == 1) r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return r;
}

orv::Erreur TrierParLaListe(const fs::path& d, const orv::TitresCompacts& titres, orv::LecteurPlages& fichier,
                            const std::vector<std::uint32_t>& rangees, orv::Encodage e) {
  orv::EntreesDeTitres entrees(titres, fichier, e);
  return orv::TrierTheme(d, "t.txt", titres.size(), [&](std::size_t i) { return entrees(i); }, rangees, {}, e);
}

} // namespace

TEST(Trier, ParLaListeCompacteCommeParSesEntrees) {
  const std::string enTete = lignes({"ORV2 x", "-----"});
  std::string grand = enTete;
  for (int i = 0; i < 6000; ++i) grand += Rec("I" + std::to_string(i), "titre " + std::to_string((i * 7919) % 6000));
  const struct {
    const char* nom;
    std::string contenu;
  } cas[] = {
      {"simple", enTete + Rec("C", "charlie") + Rec("A", "alpha") + Rec("B", "bravo")},
      {"répétés", enTete + Rec("D", "un") + essais::Enregistrement("D", "un", "autre texte") + Rec("B", "b") +
                      essais::Enregistrement("D", "un", "troisième")},
      {"abîmé", enTete + lignes({"parasite", "[TITRE]égaré"}) + Rec("A", "a") + lignes({"[id]X", "[TITRE]x", "-----"}) +
                    lignes({"[ID]K", "[TITRE]coupé", "[TEXTE]t"}) + Rec("C", "c") + "[ID]L\n[TITRE]l\n[TEXTE]\n" +
                    lignes({"[AUTEUR]", "[MOTS_CLES]", "-----"}) + Rec("M", "m") + "[ID]N\r[TITRE]n\r-----\r"},
      {"titres longs", enTete + Rec("A", std::string(90, 'x') + "é") + Rec("B", std::string(74, 'y')) +
                           Rec("C", std::string(74, 'x') + "zz")},
      {"sans fin de ligne", enTete + Rec("B", "b") + "[ID]A\r\n[TITRE]a\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]\r\n-----"},
      {"six mille", grand},
  };
  for (const auto& c : cas)
    for (const orv::Encodage encodage : LesEncodages)
      for (int maniere = 0; maniere < 4; ++maniere) {
        const std::string nom = std::string(c.nom) + " " + NomEncodage(encodage) + " " + std::to_string(maniere);
        const std::string contenu = FichierEnEncodage(c.contenu, encodage);
        DossierTemporaire simple, compacte;
        ecrire(simple / "t.txt", contenu);
        ecrire(compacte / "t.txt", contenu);
        const auto entrees = orv::ListerTitres(simple(), "t.txt", encodage);
        const auto rangees = Rangees(entrees, maniere);
        std::vector<std::string> dansLOrdre;
        for (const auto e : rangees) dansLOrdre.push_back(entrees[e]);
        ASSERT_EQ(orv::TrierTheme(simple(), "t.txt", dansLOrdre, {}, encodage), orv::Erreur::Aucune) << nom;
        const auto titres = orv::ListerTitresCompacts(compacte(), "t.txt", encodage);
        orv::LecteurPlages fichier(compacte / "t.txt");
        ASSERT_EQ(TrierParLaListe(compacte(), titres, fichier, rangees, encodage), orv::Erreur::Aucune) << nom;
        EXPECT_TRUE(lire(compacte / "t.txt") == lire(simple / "t.txt")) << nom;
      }
}

// A list made before another program changed the theme: the entries no longer follow the file
// (records moved, added, removed), and each still takes the record of its text, as the plain form
// gives them; past a few thousand entries out of step, through the index.
TEST(Trier, ParUneListeCompacteDUnThemeChangeDepuis) {
  for (const int nombre : {50, 9000}) {
    std::vector<std::string> enregistrements;
    for (int i = 0; i < nombre; ++i)
      enregistrements.push_back(essais::Enregistrement("I" + std::to_string(i), "titre " + std::to_string(i % 97),
                                                       "texte " + std::to_string(i)));
    std::string avant = lignes({"ORV2 x", "-----"}), apres = avant;
    for (const auto& r : enregistrements) avant += r;
    apres += Rec("NEUF", "nouveau");
    for (int i = nombre - 1; i >= 0; --i)
      if (i != nombre / 2) apres += enregistrements[static_cast<std::size_t>(i)];
    DossierTemporaire simple, compacte;
    ecrire(compacte / "t.txt", avant);
    const auto entrees = orv::ListerTitres(compacte(), "t.txt");
    const auto titres = orv::ListerTitresCompacts(compacte(), "t.txt");
    orv::LecteurPlages fichier(compacte / "t.txt");
    // The other program puts its content in place by a rename, as this program's rewrites do.
    ecrire(compacte / "nouveau", apres);
    fs::rename(compacte / "nouveau", compacte / "t.txt");
    const auto rangees = Rangees(entrees, 1);
    std::vector<std::string> dansLOrdre;
    for (const auto e : rangees) dansLOrdre.push_back(entrees[e]);
    ecrire(simple / "t.txt", apres);
    ASSERT_EQ(orv::TrierTheme(simple(), "t.txt", dansLOrdre), orv::Erreur::Aucune);
    ASSERT_EQ(TrierParLaListe(compacte(), titres, fichier, rangees, orv::Encodage::Windows1252), orv::Erreur::Aucune);
    EXPECT_TRUE(lire(compacte / "t.txt") == lire(simple / "t.txt")) << nombre;
  }
}

TEST(Trier, RangeesInvalidesRefusees) {
  DossierTemporaire d;
  const std::string contenu = lignes({"ORV2 x", "-----"}) + Rec("B", "b") + Rec("A", "a");
  ecrire(d / "t.txt", contenu);
  const std::vector<std::string> entrees = {E("A", "a"), E("B", "b")};
  const auto entree = [&](std::size_t i) { return std::string_view(entrees[i]); };
  for (const std::vector<std::uint32_t>& rangees : {std::vector<std::uint32_t>{0, 2}, std::vector<std::uint32_t>{1, 1}})
    EXPECT_EQ(orv::TrierTheme(d(), "t.txt", 2, entree, rangees), orv::Erreur::ValeurInvalide);
  EXPECT_EQ(lire(d / "t.txt"), contenu);
}

// The entries of a compact list read back as ListerTitres gives them, in any order of asking, from
// the theme as it was listed even after another content took its name.
TEST(EntreesDeTitres, CommeListerTitresDansToutOrdre) {
  DossierTemporaire d;
  std::string contenu = lignes({"ORV2 x", "-----"});
  for (int i = 0; i < 3000; ++i) contenu += Rec("I" + std::to_string(i), std::string(static_cast<std::size_t>(i % 120), 'a' + char(i % 26)));
  ecrire(d / "t.txt", contenu);
  const auto attendues = orv::ListerTitres(d(), "t.txt");
  const auto titres = orv::ListerTitresCompacts(d(), "t.txt");
  orv::LecteurPlages fichier(d / "t.txt");
  ecrire(d / "autre", lignes({"ORV2 y", "-----"}));
  fs::rename(d / "autre", d / "t.txt");
  ASSERT_EQ(titres.size(), attendues.size());
  std::vector<std::size_t> ordre(titres.size());
  for (std::size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
  const std::vector<std::size_t> enAvant = ordre;
  std::reverse(ordre.begin(), ordre.end());
  const std::vector<std::size_t> enArriere = ordre;
  for (std::size_t i = 0; i < ordre.size(); ++i) ordre[i] = (i * 2654435761u) % ordre.size();
  const std::vector<std::size_t> auHasard = ordre;
  for (const auto* o : {&enAvant, &enArriere, &auHasard}) {
    orv::EntreesDeTitres entrees(titres, fichier, orv::Encodage::Windows1252);
    for (const std::size_t i : *o) ASSERT_EQ(entrees(i), attendues[i]) << i;
  }
}

TEST(LireNombre, Reponses) {
  const struct { const char* reponse; std::optional<std::int32_t> nombre; } cas[] = {
      {"1 000", 1000}, {"1000 fiches", 1000}, {"999.6", 1000}, {"12.5", 12}, {"13.5", 14}, {"abc", 0}, {"", 0},
      {"-3", -3}, {" +7 ", 7}, {"1e3", 1000}, {"2.5E1x", 25}, {"1e", 1}, {"&H1F", 31}, {"&o17", 15},
      {".5", 0}, {"1.5", 2}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt}, {"1e300", std::nullopt}, {"\t4\n2", 42},
  };
  for (const auto& c : cas) EXPECT_EQ(orv::LireNombre(c.reponse), c.nombre) << c.reponse;
}

TEST(MotAleatoire, LettresEtLongueurs) {
  int longueurs[21] = {};
  std::set<char> lettres;
  for (int i = 0; i < 20000; ++i) {
    const auto mot = orv::MotAleatoire();
    ASSERT_LE(mot.size(), 20u);
    ++longueurs[mot.size()];
    for (char c : mot) {
      ASSERT_TRUE(c >= 'a' && c <= 'z');
      lettres.insert(c);
    }
  }
  EXPECT_EQ(lettres.size(), 26u);
  EXPECT_GT(longueurs[0], 0);
  EXPECT_GT(longueurs[20], 0);
  EXPECT_LT(longueurs[0], longueurs[10]);
}

TEST(StressTest, PetitFichierExact) {
  DossierTemporaire d;
  const auto r = orv::GenererStressTest(d(), 3, 10, "13/12/2026 09:05");
  ASSERT_EQ(r.erreur, orv::Erreur::Aucune);
  EXPECT_EQ(r.valeur.enregistrements, 3);
  const std::string contenu = lire(d / r.valeur.fichier);
  std::vector<std::string> l;
  for (std::size_t p = 0, q; (q = contenu.find("\r\n", p)) != std::string::npos; p = q + 2) l.push_back(contenu.substr(p, q - p));
  ASSERT_EQ(l.size(), 2u + 18u);
  EXPECT_EQ(contenu.substr(contenu.size() - 2), "\r\n");
  EXPECT_EQ(l[0], "ORV2 Stress Test du 13/12/2026 09:05");
  EXPECT_EQ(l[1], "-----");
  std::set<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    const auto* r6 = &l[2 + 6 * i];
    EXPECT_EQ(r6[0].substr(0, 4), "[ID]");
    EXPECT_EQ(r6[0].size(), 12u);
    ids.insert(r6[0]);
    EXPECT_EQ(r6[1], cp("[TITRE]Document n°00000") + std::to_string(i + 1));
    EXPECT_EQ(r6[2].substr(0, 7), "[TEXTE]");
    EXPECT_GE(r6[2].size(), 10u);
    EXPECT_EQ(r6[2].back(), ' ');
    EXPECT_EQ(r6[2].find_first_not_of("abcdefghijklmnopqrstuvwxyz ", 7), std::string::npos);
    EXPECT_EQ(r6[3], "[AUTEUR]module Stress Test");
    EXPECT_EQ(r6[4], "[MOTS_CLES]");
    EXPECT_EQ(r6[5], "-----");
  }
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(r.valeur.fichier.size(), 12u);
  EXPECT_EQ(orv::ListerThemes(d()), (std::vector<std::string>{orv::EntreeTheme("Stress Test du 13/12/2026 09:05", r.valeur.fichier)}));
}

TEST(StressTest, ZeroEnregistrementOuLongueurNulle) {
  DossierTemporaire d;
  const auto vide = orv::GenererStressTest(d(), 0, 5000, "01/01/2026 00:00");
  ASSERT_EQ(vide.erreur, orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / vide.valeur.fichier), lignes({"ORV2 Stress Test du 01/01/2026 00:00", "-----"}));
  const auto court = orv::GenererStressTest(d(), 2, 0, "01/01/2026 00:00");
  ASSERT_EQ(court.erreur, orv::Erreur::Aucune);
  const auto contenu = lire(d / court.valeur.fichier);
  EXPECT_NE(contenu.find("\r\n[TEXTE]\r\n[AUTEUR]"), std::string::npos);
  EXPECT_EQ(orv::GenererStressTest(d(), -1, 10, "x").erreur, orv::Erreur::ValeurInvalide);
  EXPECT_EQ(orv::GenererStressTest(d(), orv::MaximumStress + 1, 10, "x").erreur, orv::Erreur::ValeurInvalide);
}

TEST(StressTest, IdentifiantsDistinctsEtArretApresUnEnregistrementEntier) {
  DossierTemporaire d;
  const auto r = orv::GenererStressTest(d(), 20000, 8, "x", [](std::uint64_t fait, std::uint64_t) { return fait < 9000; });
  ASSERT_EQ(r.erreur, orv::Erreur::Aucune);
  EXPECT_EQ(r.valeur.enregistrements, 9024);
  const auto titres = orv::ListerTitres(d(), r.valeur.fichier);
  ASSERT_EQ(titres.size(), 9024u);
  std::set<std::string> ids;
  for (const auto& t : titres) ids.insert(std::string(orv::IdentifiantDeEntree(t)));
  EXPECT_EQ(ids.size(), 9024u);
  EXPECT_EQ(lire(d / r.valeur.fichier).substr(lire(d / r.valeur.fichier).size() - 7), "-----\r\n");
}
