// Writing theme files: creation, append, removal, keyword rewriting, installation, clean-up,
// and failures at every step.
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

using namespace essais;
namespace fs = std::filesystem;

namespace {

std::string Rec(std::string_view id, std::string_view titre, std::string_view mots = "") {
  return essais::Enregistrement(id, titre, "texte de " + std::string(titre), "", mots);
}

const std::string EnTete = lignes({"ORV2 Essai", "-----"});
const std::string A = Rec("AAAA0001", "Premier", "chat/chien");
const std::string B = Rec("AAAA0002", "Second", "chien");
const std::string C = Rec("AAAA0003", "Dernier");

} // namespace

TEST(NomSauvegarde, Formes) {
  const struct { const char* theme; const char* sauvegarde; } cas[] = {
      {"anglais.txt", "anglais.old"},   {"NOTES.TXT", "NOTES.TXT.old"}, {"a.txt.txt", "a.old.old"},
      {"Notes.Txt", "Notes.Txt.old"},   {"sans", "sans.old"},           {"x.TXT.txt", "x.TXT.old"},
      {"a.txt.TXT", "a.txt.TXT.old"}, {"b.txt.x", "b.txt.x.old"},   {"c.old", "c.old.old"},
  };
  for (const auto& c : cas) {
    const std::string s = orv::NomSauvegarde(c.theme);
    EXPECT_EQ(s, c.sauvegarde) << c.theme;
    // Never the theme's own name, never a name that could be a theme's, always one the clean-up finds.
    EXPECT_NE(s, c.theme);
    EXPECT_EQ(s.substr(s.size() - 4), ".old") << c.theme;
  }
}

TEST(RemplacerMotCle, Table) {
  const struct { const char* ancien; const char* nouveau; const char* avant; const char* apres; } cas[] = {
      {"chien", "loup", "chat/chien/oiseau", "chat/loup/oiseau"},
      {"chien", "", "chat/chien/oiseau", "chat/oiseau"},
      {"chien", "", "chien", ""},
      {"chien", "loup", "chiens/Chien", "chiens/Chien"},
      {"chien", "", "chien/chien", "chien"},
      {"chien", "loup", "chien/chat/chien", "loup/chat/loup"},
      {"chien", "loup", "a//chien", "a/loup"},
      {"chien", "loup", "a//b", "a//b"},
      {"chien", "loup/renard", "chien", "loup/renard"},
      {"chien", "loup", "", ""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(orv::RemplacerMotCleDansValeur(c.avant, c.ancien, c.nouveau), c.apres) << c.avant;
}

TEST(RemplacerMotCle, FichierEntierEtSauvegarde) {
  DossierTemporaire d;
  const std::string avant = EnTete + A + B + lignes({"[mots_cles]chien"});
  ecrire(d / "t.txt", avant);
  ASSERT_EQ(orv::RemplacerMotCle(d(), "t.txt", "chien", "loup"), orv::Erreur::Aucune);
  const std::string apres = EnTete + Rec("AAAA0001", "Premier", "chat/loup") +
                            Rec("AAAA0002", "Second", "loup") + lignes({"[mots_cles]chien"});
  EXPECT_EQ(lire(d / "t.txt"), apres);
  EXPECT_EQ(lire(d / "Temp.dat"), apres);
  EXPECT_EQ(lire(d / "t.old"), avant);
  // A second rewrite keeps the version between the two as the backup.
  ASSERT_EQ(orv::RemplacerMotCle(d(), "t.txt", "chat", ""), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.old"), apres);
  EXPECT_EQ(d.fichiers(), (std::set<std::string>{"Temp.dat", "t.old", "t.txt"}));
}

// The rewrite of a theme's keyword lines, which goes by blocks on a theme of CR LF lines, pinned
// to its plain definition: every line written with CR LF, a keyword line's value rewritten.  Themes
// of other line ends, without a last line end, with keyword lines across blocks of 1 MB or longer
// than a block, and old keywords that also stand in texts.
TEST(RemplacerMotCle, CommeLigneALigne) {
  const auto reference = [](std::string_view contenu, std::string_view ancien, std::string_view nouveau) {
    std::string r;
    for (const std::string& l : LignesDeReference(contenu)) {
      if (l.starts_with("[MOTS_CLES]"))
        r += "[MOTS_CLES]" + orv::RemplacerMotCleDansValeur(std::string_view(l).substr(11), ancien, nouveau);
      else
        r += l;
      r += "\r\n";
    }
    return r;
  };
  std::string gros = EnTete;
  for (int i = 0; gros.size() < (std::size_t{5} << 19); ++i)
    gros += essais::Enregistrement("I" + std::to_string(i), "chien " + std::to_string(i), std::string(i % 700, 'c') + "chien",
                                   "a", i % 3 == 0 ? "chat/chien" : (i % 3 == 1 ? "chien" : "loup/chiens"));
  const std::string tresLongue = EnTete + lignes({"[MOTS_CLES]chien/" + std::string(std::size_t{3} << 19, 'x')}) + A;
  const struct {
    const char* nom;
    std::string contenu;
  } themes[] = {
      {"simple", EnTete + A + B + lignes({"[mots_cles]chien", "[MOTS_CLES]chien"})},
      {"en tête", lignes({"[MOTS_CLES]chien", "-----"}) + A},
      {"sans dernière fin de ligne", EnTete + A + "[MOTS_CLES]chien"},
      {"fins LF", "ORV2 x\n-----\n[ID]A\n[MOTS_CLES]chien/chat\n-----\n"},
      {"un CR seul", EnTete + "[MOTS_CLES]chien\r[MOTS_CLES]chien\r\n"},
      {"vide", ""},
      {"gros", gros},
      {"gros en LF", [&] {
         std::string g = gros;
         g.erase(std::remove(g.begin(), g.end(), '\r'), g.end());
         return g;
       }()},
      {"ligne plus longue qu'un bloc", tresLongue},
  };
  const struct {
    const char* ancien;
    const char* nouveau;
  } mots[] = {{"chien", "loup"}, {"chien", ""}, {"chat", "chien"}, {"", "x"}, {"chien\r\n[MOTS_CLES]chien", "y"},
              {"\n", "z"}, {"absent", "x"}};
  for (const auto& t : themes)
    for (const auto& m : mots) {
      DossierTemporaire d;
      ecrire(d / "t.txt", t.contenu);
      ASSERT_EQ(orv::RemplacerMotCle(d(), "t.txt", m.ancien, m.nouveau), orv::Erreur::Aucune) << t.nom;
      EXPECT_TRUE(lire(d / "t.txt") == reference(t.contenu, m.ancien, m.nouveau)) << t.nom << " " << m.ancien;
    }
}

TEST(RetirerDocument, PremierMilieuDernier) {
  const struct { std::int64_t ligne; const char* id; std::string reste; } cas[] = {
      {3, "AAAA0001", EnTete + B + C},
      {9, "AAAA0002", EnTete + A + C},
      {15, "AAAA0003", EnTete + A + B},
  };
  for (const auto& c : cas) {
    DossierTemporaire d;
    ecrire(d / "t.txt", EnTete + A + B + C);
    ASSERT_EQ(orv::RetirerDocument(d(), "t.txt", c.ligne, c.id), orv::Erreur::Aucune) << c.id;
    EXPECT_EQ(lire(d / "t.txt"), c.reste) << c.id;
    EXPECT_EQ(lire(d / "t.old"), EnTete + A + B + C);
  }
}

TEST(RetirerDocument, LigneZeroNeToucheARien) {
  DossierTemporaire d;
  ecrire(d / "t.txt", EnTete + A);
  EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 0, "AAAA0001"), orv::Erreur::Aucune);
  EXPECT_EQ(d.fichiers(), (std::set<std::string>{"t.txt"}));
}

TEST(RetirerDocument, LigneObsoleteRetrouveParIdentifiant) {
  DossierTemporaire d;
  // The displayed record moved (another record was removed before it): line 9 is now C.
  ecrire(d / "t.txt", EnTete + A + C + B);
  ASSERT_EQ(orv::RetirerDocument(d(), "t.txt", 9, "AAAA0002"), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), EnTete + A + C);
}

TEST(RetirerDocument, AbsentRienNEstRetireIncompletRetireEntier) {
  DossierTemporaire d;
  const std::string coupe = EnTete + A + lignes({"[ID]AAAA0009", "[TITRE]coupé"});
  ecrire(d / "t.txt", coupe);
  EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "AAAA0002"), orv::Erreur::DocumentIntrouvable);
  EXPECT_EQ(lire(d / "t.txt"), coupe);
  // A record cut by the end of the file is removed as a display shows it: all of its lines.
  EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 9, "AAAA0009"), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), EnTete + A);
  EXPECT_EQ(orv::RetirerDocument(d(), "absent.txt", 3, "AAAA0001"), orv::Erreur::LectureImpossible);
}

TEST(RetirerDocument, AuDelaDe32767Lignes) {
  DossierTemporaire d;
  std::string contenu = EnTete;
  for (int i = 0; i < 6000; ++i) contenu += Rec("R" + std::to_string(i), "t");
  ecrire(d / "t.txt", contenu + C);
  const std::int64_t ligne = 3 + 6000 * 6;
  ASSERT_EQ(orv::LireDocument(d(), "t.txt", "AAAA0003").ligne, ligne);
  ASSERT_EQ(orv::RetirerDocument(d(), "t.txt", ligne, "AAAA0003"), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), contenu);
}

TEST(Reecriture, FinsDeLigneRendueEnCrLf) {
  DossierTemporaire d;
  ecrire(d / "t.txt", "ORV2 x\n-----\n[ID]A\n[TITRE]a\n[TEXTE]\n[AUTEUR]\n[MOTS_CLES]k\n-----\n[ID]B\n[TITRE]b\r\n"
                      "[TEXTE]\n[AUTEUR]\n[MOTS_CLES]\n-----");
  ASSERT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "A"), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), lignes({"ORV2 x", "-----", "[ID]B", "[TITRE]b", "[TEXTE]", "[AUTEUR]", "[MOTS_CLES]",
                                       "-----"}));
}

// A theme of several blocks of writing (8 MB) is written as it is around the record removed; a
// record whose lines end with LF alone, in a later block, still comes out in CR LF like the rest.
TEST(Reecriture, UneFinDeLigneSeuleLoinDansUnGrandTheme) {
  DossierTemporaire d;
  std::string avant = EnTete, attendu = EnTete;
  for (int i = 0; i < 1000; ++i) {
    const std::string r = essais::Enregistrement("R" + std::to_string(i), "t", std::string(10000, 'x'));
    avant += r;
    if (i != 10) attendu += r;
  }
  avant += "[ID]L\n[TITRE]l\n[TEXTE]\n[AUTEUR]\n[MOTS_CLES]\n-----\n";
  attendu += lignes({"[ID]L", "[TITRE]l", "[TEXTE]", "[AUTEUR]", "[MOTS_CLES]", "-----"});
  ecrire(d / "t.txt", avant);
  ASSERT_EQ(orv::RetirerDocument(d(), "t.txt", 3 + 6 * 10, "R10"), orv::Erreur::Aucune);
  EXPECT_TRUE(lire(d / "t.txt") == attendu);
}

TEST(Installer, ThemeEnMajusculesGardeUneSauvegardeDistincte) {
  DossierTemporaire d;
  ecrire(d / "NOTES.TXT", EnTete + A + B);
  ASSERT_EQ(orv::RetirerDocument(d(), "NOTES.TXT", 3, "AAAA0001"), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "NOTES.TXT"), EnTete + B);
  EXPECT_EQ(lire(d / "NOTES.TXT.old"), EnTete + A + B);
}

TEST(Ajouter, EnregistrementEntierALaFin) {
  DossierTemporaire d;
  ecrire(d / "t.txt", EnTete + A);
  const std::string doc = "[ID]AAAA0004\r\n[TITRE]Nouveau\r\n[TEXTE]a|b\r\n[AUTEUR]\r\n[MOTS_CLES]";
  ASSERT_EQ(orv::AjouterDocument(d(), "t.txt", doc), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), EnTete + A + doc + "\r\n-----\r\n");
  // A file whose last line lost its line end: the record still starts on a line of its own.
  ecrire(d / "u.txt", "ORV2 x\r\n-----");
  ASSERT_EQ(orv::AjouterDocument(d(), "u.txt", doc), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "u.txt"), lignes({"ORV2 x", "-----"}) + doc + "\r\n-----\r\n");
  EXPECT_EQ(orv::AjouterDocument(d(), "absent.txt", doc), orv::Erreur::LectureImpossible);
  EXPECT_FALSE(fs::exists(d / "absent.txt"));
  EXPECT_EQ(d.fichiers(), (std::set<std::string>{"t.txt", "u.txt"}));
}

TEST(Remplacer, SauvegardeDUnDocumentModifie) {
  DossierTemporaire d;
  ecrire(d / "t.txt", EnTete + A + B);
  const std::string doc = "[ID]AAAA0001\r\n[TITRE]Premier revu\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]";
  ASSERT_EQ(orv::RemplacerDocument(d(), "t.txt", 3, "AAAA0001", doc), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), EnTete + B + doc + "\r\n-----\r\n");
  EXPECT_EQ(lire(d / "t.old"), EnTete + A + B);
  // The record moved since it was displayed (line 3 is now B's): it is found and replaced once.
  ecrire(d / "t.txt", EnTete + B + A + C);
  ASSERT_EQ(orv::RemplacerDocument(d(), "t.txt", 3, "AAAA0001", doc), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), EnTete + B + C + doc + "\r\n-----\r\n");
  // Gone altogether: the new version is still saved.
  ecrire(d / "t.txt", EnTete + B);
  ASSERT_EQ(orv::RemplacerDocument(d(), "t.txt", 3, "AAAA0001", doc), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), EnTete + B + doc + "\r\n-----\r\n");
}

TEST(Creer, NouveauThemeSansJamaisRemplacer) {
  DossierTemporaire d;
  ASSERT_EQ(orv::CreerTheme(d(), "Poemes.txt", essais::cp("Poèmes")), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "Poemes.txt"), essais::cp("ORV2 Poèmes\r\n-----\r\n"));
  ecrire(d / "pris.txt", "contenu");
  EXPECT_EQ(orv::CreerTheme(d(), "pris.txt", "x"), orv::Erreur::FichierExistant);
  EXPECT_EQ(lire(d / "pris.txt"), "contenu");
  EXPECT_EQ(orv::CreerTheme(d(), "../evade.txt", "x"), orv::Erreur::NomInvalide);
  EXPECT_EQ(orv::CreerTheme(d(), "", "x"), orv::Erreur::NomInvalide);
  EXPECT_EQ(d.fichiers(), (std::set<std::string>{"Poemes.txt", "pris.txt"}));
}

TEST(Nettoyer, ScratchSauvegardesEtTemporaires) {
  DossierTemporaire d;
  for (const char* nom : {"Temp.dat", "a.old", "B.OLD", "mien.old", ".orv-12-abc.tmp", "t.txt", "garde.dat", ".cache"})
    ecrire(d / nom, "x");
  fs::create_directory(d / "dossier.old");
  orv::NettoyerFichiersTemporaires(d());
  EXPECT_EQ(d.fichiers(), (std::set<std::string>{".cache", "dossier.old", "garde.dat", "t.txt"}));
}

// Every write of every operation made to fail in turn: the theme stays exactly as it was, the
// failure is reported, and no temporary file is left behind.
TEST(Echecs, ChaquePasEchoueLeThemeResteIntact) {
  const std::string doc = "[ID]AAAA0009\r\n[TITRE]x\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]";
  const struct { const char* nom; std::function<orv::Erreur(const fs::path&)> operation; } operations[] = {
      {"retirer", [](const fs::path& d) { return orv::RetirerDocument(d, "t.txt", 9, "AAAA0002"); }},
      {"mot cle", [](const fs::path& d) { return orv::RemplacerMotCle(d, "t.txt", "chien", "loup"); }},
      {"ajouter", [&](const fs::path& d) { return orv::AjouterDocument(d, "t.txt", doc); }},
      {"remplacer", [&](const fs::path& d) { return orv::RemplacerDocument(d, "t.txt", 3, "AAAA0001", doc); }},
      {"trier", [](const fs::path& d) {
         auto entrees = orv::ListerTitres(d, "t.txt");
         std::reverse(entrees.begin(), entrees.end());
         return orv::TrierTheme(d, "t.txt", entrees);
       }},
  };
  const std::string avant = EnTete + A + B + C;
  for (const auto& op : operations) {
    // What the operation gives when nothing fails.
    std::string apres;
    {
      DossierTemporaire d;
      ecrire(d / "t.txt", avant);
      ASSERT_EQ(op.operation(d()), orv::Erreur::Aucune) << op.nom;
      apres = lire(d / "t.txt");
      ASSERT_NE(apres, avant) << op.nom;
    }
    int pas = 1;
    for (;; ++pas) {
      DossierTemporaire d;
      ecrire(d / "t.txt", avant);
      ecrire(d / "t.old", "sauvegarde précédente");
      orv::essai::EchouerAuPas(pas);
      const orv::Erreur e = op.operation(d());
      const int comptes = orv::essai::PasComptes();
      orv::essai::EchouerAuPas(0);
      if (pas > comptes) { // every step passed: the operation must have succeeded
        EXPECT_EQ(e, orv::Erreur::Aucune) << op.nom;
        EXPECT_EQ(lire(d / "t.txt"), apres) << op.nom;
        break;
      }
      // Either the failure is reported and the theme and its previous backup are as they were, or
      // the step came after the new content was in place: then the operation succeeded, and only
      // the previous backup may have stayed; or the step was the backup's: the change is done and
      // the answer says that it has no backup.
      if (e == orv::Erreur::SansSauvegarde) {
        EXPECT_EQ(lire(d / "t.txt"), apres) << op.nom << " pas " << pas;
        EXPECT_EQ(lire(d / "t.old"), "sauvegarde précédente") << op.nom << " pas " << pas;
      } else if (e != orv::Erreur::Aucune) {
        EXPECT_EQ(lire(d / "t.txt"), avant) << op.nom << " pas " << pas;
        EXPECT_EQ(lire(d / "t.old"), "sauvegarde précédente") << op.nom << " pas " << pas;
      } else {
        EXPECT_EQ(lire(d / "t.txt"), apres) << op.nom << " pas " << pas;
      }
      for (const auto& nom : d.fichiers()) EXPECT_NE(nom.rfind(".orv-", 0), 0u) << op.nom << " " << nom;
    }
    EXPECT_GT(pas, 3) << op.nom;
    std::cout << op.nom << " : " << pas - 1 << " pas mis en échec\n";
  }
}

TEST(Echecs, CreationEtStressTestEchouentSansLaisserDeFichier) {
  const struct { const char* nom; std::function<orv::Erreur(const fs::path&)> operation; } operations[] = {
      {"creer", [](const fs::path& d) { return orv::CreerTheme(d, "n.txt", "Nouveau"); }},
      {"stress", [](const fs::path& d) { return orv::GenererStressTest(d, 300, 5000, "x").erreur; }},
  };
  for (const auto& op : operations) {
    int pas = 1;
    for (;; ++pas) {
      DossierTemporaire d;
      orv::essai::EchouerAuPas(pas);
      const auto e = op.operation(d());
      const int comptes = orv::essai::PasComptes();
      orv::essai::EchouerAuPas(0);
      if (pas > comptes) {
        EXPECT_EQ(e, orv::Erreur::Aucune) << op.nom;
        EXPECT_EQ(d.fichiers().size(), 1u) << op.nom;
        break;
      }
      EXPECT_NE(e, orv::Erreur::Aucune) << op.nom;
      EXPECT_TRUE(d.fichiers().empty()) << op.nom << " pas " << pas;
    }
    std::cout << op.nom << " : " << pas - 1 << " pas mis en échec\n";
  }
}

TEST(Echecs, TempDatNePeutPasEtreEcrit) {
  DossierTemporaire d;
  const std::string avant = EnTete + A + B;
  ecrire(d / "t.txt", avant);
  fs::create_directories(d / "Temp.dat" / "occupe");
  // The failure names what stands in the way, not a full disk.
  EXPECT_EQ(orv::RemplacerMotCle(d(), "t.txt", "chien", "loup"), orv::Erreur::DossierALaPlace);
  EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "AAAA0001"), orv::Erreur::DossierALaPlace);
  EXPECT_EQ(orv::CirconstancesDuDernierEchec().nom, "Temp.dat");
  EXPECT_EQ(lire(d / "t.txt"), avant);
}

TEST(Echecs, TempDatIllisible) {
  DossierTemporaire d;
  const std::string avant = EnTete + A + B;
  ecrire(d / "t.txt", avant);
  fs::create_symlink("/dev/full", d / "Temp.dat");
  EXPECT_NE(orv::InstallerFichierTemporaire(d(), "t.txt"), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "t.txt"), avant);
}

TEST(Echecs, ThemeDisparu) {
  DossierTemporaire d;
  EXPECT_EQ(orv::RemplacerMotCle(d(), "absent.txt", "a", "b"), orv::Erreur::LectureImpossible);
  EXPECT_EQ(orv::InstallerFichierTemporaire(d(), "absent.txt"), orv::Erreur::LectureImpossible);
  EXPECT_FALSE(fs::exists(d / "absent.txt"));
}

// A file that is not flushed (an export) is closed before it takes its name: a network file system
// reports there what it could not write, and the file it would replace stays as it was.
TEST(Echecs, UnFichierNonSynchroniseNeRemplaceRienQuandUnPasEchoue) {
  DossierTemporaire d;
  for (int pas = 1;; ++pas) {
    ecrire(d / "sortie.txt", "ancien");
    orv::essai::EchouerAuPas(pas);
    orv::Erreur e = orv::Erreur::Aucune;
    {
      orv::EcrivainAtomique sortie(d(), "sortie.txt");
      sortie.sansSynchronisation();
      sortie.ecrire("nouveau");
      e = sortie.valider();
    }
    const int comptes = orv::essai::PasComptes();
    orv::essai::EchouerAuPas(0);
    if (pas > comptes) {
      EXPECT_EQ(e, orv::Erreur::Aucune);
      EXPECT_EQ(lire(d / "sortie.txt"), "nouveau");
      break;
    }
    EXPECT_NE(e, orv::Erreur::Aucune) << "pas " << pas;
    EXPECT_EQ(lire(d / "sortie.txt"), "ancien") << "pas " << pas;
    EXPECT_EQ(d.fichiers(), (std::set<std::string>{"sortie.txt"})) << "pas " << pas;
  }
}
