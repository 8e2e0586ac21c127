// The one reading of records that every reader and rewriter shares: lines (CR LF, LF, lone CR),
// pieces, and what the rewrites do with the records and the bytes around them.
#include "tests/store/Outils.h"
#include "store/Procedures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstdlib>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace essais;
namespace fs = std::filesystem;

namespace {

std::string Rec(std::string_view id, std::string_view titre) { return essais::Enregistrement(id, titre, "t", "a"); }

} // namespace

// The line reader against the plain definition, on files larger than its buffer so that a line
// end falls across two reads (a CR at the end of one, its LF at the start of the next).
TEST(Lignes, CommeLaDefinition) {
  std::mt19937 hasard(7);
  for (const std::size_t taille : {0u, 1u, 17u, 300u, (1u << 20) - 1, (1u << 20) + 1, 3u << 20}) {
    // Lines of a few bytes, then of a few dozen, then of a few hundred (across blocks of 64).
    const std::string longues = std::string(300, 'y') + "\r\n\n";
    for (const char* alphabet : {"ab\r\n", "abcdefgh\r", "abcdefghijklmnopqrstuvwxyz\n\r\n", longues.c_str()}) {
      std::string contenu(taille, 'x');
      const std::string_view a(alphabet);
      for (auto& c : contenu) c = a[hasard() % a.size()];
      DossierTemporaire d;
      ecrire(d / "f", contenu);
      // Through the buffer and through a mapping (which the largest of these files get).
      for (const orv::Acces acces : {orv::Acces::Tampon, orv::Acces::Projection}) {
        orv::LecteurLignes lecteur(d / "f", acces);
        std::vector<std::string> lues;
        std::string_view l;
        std::uint64_t attendu = 0;
        while (lecteur.lire(l)) {
          lues.emplace_back(l);
          EXPECT_EQ(lecteur.position(), attendu);
          attendu = lecteur.positionSuivante();
        }
        EXPECT_FALSE(lecteur.erreur());
        EXPECT_EQ(attendu, contenu.size());
        EXPECT_EQ(lues, LignesDeReference(contenu)) << taille << " " << alphabet << " " << static_cast<int>(acces);
        std::vector<std::string> bloc;
        orv::PourChaqueLigne(contenu, [&](std::string_view x) { bloc.emplace_back(x); });
        EXPECT_EQ(bloc, lues);
      }
    }
  }
  // The vector search agrees with a plain one at every offset.
  const std::string s = std::string(200, 'a') + "\r" + std::string(70, 'b') + "\n" + std::string(3, 'c');
  for (std::size_t debut = 0; debut < s.size(); ++debut)
    for (std::size_t fin = debut; fin <= s.size(); fin += 7) {
      const char* attendu = s.data() + fin;
      for (std::size_t i = debut; i < fin; ++i)
        if (s[i] == '\r' || s[i] == '\n') {
          attendu = s.data() + i;
          break;
        }
      ASSERT_EQ(orv::ChercherFinDeLigne(s.data() + debut, s.data() + fin), attendu);
    }
}

// A theme cut short by another program while a mapping reads it: the reader reports the file as
// unreadable, at whatever line the cut is met, and the program goes on.
TEST(Lignes, FichierCoupePendantUneLectureParProjection) {
  const std::string ligne = std::string(1000, 'x') + "\r\n";
  std::string contenu;
  while (contenu.size() < (5u << 20)) contenu += ligne;
  for (const std::size_t reste : {std::size_t{0}, std::size_t{4096}, std::size_t{2} << 20}) {
    DossierTemporaire d;
    ecrire(d / "f", contenu);
    orv::LecteurLignes lecteur(d / "f", orv::Acces::Projection);
    std::string_view l;
    ASSERT_TRUE(lecteur.lire(l));
    ASSERT_EQ(::truncate((d / "f").c_str(), static_cast<off_t>(reste)), 0);
    std::size_t lues = 1, pleines = 1;
    while (lecteur.lire(l)) {
      ++lues;
      pleines += l == std::string_view(ligne).substr(0, 1000);
    }
    EXPECT_TRUE(lecteur.erreur()) << reste;
    // Lines are whole up to the cut (the page it falls in reads as zeros), none after it.
    EXPECT_LE(pleines, reste / ligne.size() + 2) << reste;
    EXPECT_LT(lues, contenu.size() / ligne.size()) << reste;
  }
}

// The guard takes only the faults of its own mappings: any other SIGBUS goes where it went before
// (the default action, or a sanitizer's report), and the program ends.
TEST(LignesDeathTest, UnSigbusEtrangerTermineLeProgramme) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  DossierTemporaire d;
  ecrire(d / "f", std::string(3u << 20, 'a'));
  EXPECT_DEATH(
      {
        orv::LecteurLignes lecteur(d / "f", orv::Acces::Projection);
        std::string_view l;
        if (!lecteur.lire(l)) std::exit(0); // no line read: the test then fails
        // The dying process's own folder (a threadsafe death test runs the whole test again in
        // it) goes first: its destructor never runs.  The mapping outlives the file's name.
        std::error_code ignore;
        std::filesystem::remove_all(d.chemin(), ignore);
        ::raise(SIGBUS);
        std::exit(0);
      },
      "");
}

// How a theme is cut into pieces: every byte in exactly one piece, in order.
TEST(Pieces, DecoupageDUnTheme) {
  using G = orv::Piece::Genre;
  const struct {
    G genre;
    const char* id;
    std::int64_t ligne, lignes;
    bool separateur, entier;
  } attendues[] = {
      {G::EnTete, "", 1, 2, true, false},          {G::Enregistrement, "A", 3, 6, true, true},
      {G::Epave, "", 9, 3, true, false},           {G::Enregistrement, "B", 12, 3, false, false},
      {G::Enregistrement, "C", 15, 6, true, false}, {G::Epave, "", 21, 1, false, false},
      {G::Enregistrement, "D", 22, 2, false, false},
  };
  const std::string contenu = lignes({"ORV2 x", "-----"}) + Rec("A", "a") + lignes({"[id]abîmé", "[TITRE]o", "-----"}) +
                              lignes({"[ID]B", "[TITRE]b", "[TEXTE]"}) +
                              lignes({"[ID]C", "[TEXTE]t", "[TITRE]c", "[AUTEUR]", "[MOTS_CLES]", "-----"}) +
                              "égaré\n[ID]D\r[TITRE]d";
  DossierTemporaire d;
  ecrire(d / "t.txt", contenu);
  const orv::Decoupage dec = orv::DecouperTheme(d / "t.txt");
  ASSERT_EQ(dec.erreur, orv::Erreur::Aucune);
  ASSERT_EQ(dec.valeur.size(), std::size(attendues));
  std::uint64_t fin = 0;
  for (std::size_t i = 0; i < dec.valeur.size(); ++i) {
    const auto& p = dec.valeur[i];
    const auto& a = attendues[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(p.genre, a.genre);
    EXPECT_EQ(p.identifiant, a.id);
    EXPECT_EQ(p.premiereLigne, a.ligne);
    EXPECT_EQ(p.lignes, a.lignes);
    EXPECT_EQ(p.separateur, a.separateur);
    EXPECT_EQ(p.entier, a.entier);
    EXPECT_EQ(p.debut, fin);
    fin = p.fin;
  }
  EXPECT_EQ(fin, contenu.size());
  // A header whose second line is not a separator is the first line alone.
  ecrire(d / "u.txt", lignes({"ORV2 x", "[ID]A", "[TITRE]a"}));
  const auto u = orv::DecouperTheme(d / "u.txt");
  ASSERT_EQ(u.valeur.size(), 2u);
  EXPECT_EQ(u.valeur[0].fin, 8u);
  EXPECT_EQ(u.valeur[1].identifiant, "A");
  EXPECT_EQ(orv::DecouperTheme(d / "absent.txt").erreur, orv::Erreur::LectureImpossible);
}

// A file from an old Macintosh (lines ended by a lone CR) reads as lines everywhere, and a
// rewrite keeps every line, each then ended by CR LF.
TEST(Pieces, FichierAFinsDeLigneCR) {
  DossierTemporaire d;
  ecrire(d / "mac.txt", "ORV2 Mac\r-----\r[ID]A\r[TITRE]a\r[TEXTE]x\r[AUTEUR]\r[MOTS_CLES]k\r-----\r[ID]B\r[TITRE]b\r"
                        "[TEXTE]y\r[AUTEUR]\r[MOTS_CLES]\r-----\r");
  ASSERT_EQ(orv::ListerThemes(d()).size(), 1u);
  EXPECT_EQ(orv::TitreDeEntree(orv::ListerThemes(d())[0]), "Mac");
  EXPECT_EQ(orv::ListerTitres(d(), "mac.txt"), (std::vector<std::string>{orv::EntreeTitre("a", "A"), orv::EntreeTitre("b", "B")}));
  const auto doc = orv::LireDocument(d(), "mac.txt", "B");
  EXPECT_EQ(doc.ligne, 9);
  EXPECT_EQ(doc.texte, "[ID]B\r\n[TITRE]b\r\n[TEXTE]y\r\n[AUTEUR]\r\n[MOTS_CLES]");
  ASSERT_EQ(orv::TrierTheme(d(), "mac.txt", {orv::EntreeTitre("b", "B"), orv::EntreeTitre("a", "A")}), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "mac.txt"), lignes({"ORV2 Mac", "-----", "[ID]B", "[TITRE]b", "[TEXTE]y", "[AUTEUR]", "[MOTS_CLES]",
                                         "-----", "[ID]A", "[TITRE]a", "[TEXTE]x", "[AUTEUR]", "[MOTS_CLES]k", "-----"}));
}

// The record a window displays is the first of its identifier, complete or not; its lines end at
// its separator, at the next record or at a stray line after a separator.
TEST(Enregistrements, LectureRetraitEtRemplacementDuMemeEnregistrement) {
  const std::string entete = lignes({"ORV2 x", "-----"});
  const std::string incomplet = lignes({"[ID]D", "[TITRE]affiché", "[TEXTE]sans auteur"}); // cut by the next record
  const std::string desordre = lignes({"[ID]D", "[TEXTE]t", "[TITRE]affiché", "[AUTEUR]", "[MOTS_CLES]", "-----"});
  const std::string doc = "[ID]D\r\n[TITRE]revu\r\n[TEXTE]\r\n[AUTEUR]\r\n[MOTS_CLES]";
  for (const std::string& affiche : {incomplet, desordre}) {
    DossierTemporaire d;
    const std::string autre = Rec("D", "autre");
    ecrire(d / "t.txt", entete + Rec("A", "a") + affiche + autre);
    const auto lu = orv::LireDocument(d(), "t.txt", "D");
    ASSERT_TRUE(lu.trouve);
    EXPECT_EQ(lu.ligne, 9);
    EXPECT_EQ(lu.texte + "\r\n" + (affiche == desordre ? "-----\r\n" : ""), affiche);
    // The save replaces the displayed record, not the whole one that shares its identifier.
    ASSERT_EQ(orv::RemplacerDocument(d(), "t.txt", lu.ligne, "D", doc), orv::Erreur::Aucune);
    EXPECT_EQ(lire(d / "t.txt"), entete + Rec("A", "a") + autre + doc + "\r\n-----\r\n");
    // So does the removal.
    ecrire(d / "t.txt", entete + Rec("A", "a") + affiche + autre);
    ASSERT_EQ(orv::RetirerDocument(d(), "t.txt", 9, "D"), orv::Erreur::Aucune);
    EXPECT_EQ(lire(d / "t.txt"), entete + Rec("A", "a") + autre);
  }
}

TEST(Entrees, DecodeesParPosition) {
  const std::string e = orv::EntreeTheme("Titre|avec barre", "a|b.txt");
  EXPECT_EQ(orv::FichierDeEntree(e), "a|b.txt");
  EXPECT_EQ(orv::TitreDeEntree(e), "Titre|avec barre");
  const std::string long75 = orv::EntreeTheme(std::string(80, 'x'), "t.txt");
  EXPECT_EQ(orv::FichierDeEntree(long75), "t.txt");
  EXPECT_EQ(orv::TitreDeEntree(long75), std::string(75, 'x'));
  for (const char* nom : {"Temp.dat", "TEMP.DAT", "Sortie_document_unique.txt", "sortie_documents_multiples.TXT"})
    EXPECT_TRUE(orv::NomReserve(nom)) << nom;
  EXPECT_FALSE(orv::NomReserve("Sortie.txt"));
}

TEST(Reecriture, UnThemeDontLeNomTientUneBarre) {
  DossierTemporaire d;
  ecrire(d / "a|b.txt", lignes({"ORV2 Barre", "-----"}) + Rec("A", "a") + Rec("B", "b"));
  ecrire(d / "b.txt", lignes({"ORV2 Autre", "-----"}) + Rec("C", "c"));
  const auto themes = orv::ListerThemes(d());
  ASSERT_EQ(themes.size(), 2u);
  for (const auto& t : themes)
    if (orv::TitreDeEntree(t) == "Barre") {
      const std::string fichier(orv::FichierDeEntree(t));
      ASSERT_EQ(fichier, "a|b.txt");
      ASSERT_EQ(orv::RetirerDocument(d(), fichier, 3, "A"), orv::Erreur::Aucune);
    }
  EXPECT_EQ(lire(d / "a|b.txt"), lignes({"ORV2 Barre", "-----"}) + Rec("B", "b"));
  EXPECT_EQ(lire(d / "b.txt"), lignes({"ORV2 Autre", "-----"}) + Rec("C", "c"));
}

// A backup never takes the name of a theme.
TEST(Reecriture, LaSauvegardeNeRemplaceAucunTheme) {
  DossierTemporaire d;
  const std::string autre = lignes({"ORV2 Autre", "-----"}) + Rec("C", "c");
  ecrire(d / "a.txt.TXT", lignes({"ORV2 x", "-----"}) + Rec("A", "a"));
  ecrire(d / "a.old.TXT", autre);
  ASSERT_EQ(orv::RetirerDocument(d(), "a.txt.TXT", 3, "A"), orv::Erreur::Aucune);
  EXPECT_EQ(lire(d / "a.old.TXT"), autre);
  EXPECT_EQ(lire(d / "a.txt.TXT.old"), lignes({"ORV2 x", "-----"}) + Rec("A", "a"));
}

// A rewrite keeps the theme's permissions, writes through a symbolic link, and separates hard
// links only with the user's agreement.
TEST(Reecriture, DroitsLiensSymboliquesEtLiensPhysiques) {
  DossierTemporaire d;
  const std::string avant = lignes({"ORV2 x", "-----"}) + Rec("A", "a") + Rec("B", "b");
  const std::string apres = lignes({"ORV2 x", "-----"}) + Rec("B", "b");
  struct stat st {};

  ecrire(d / "t.txt", avant);
  ASSERT_EQ(::chmod((d / "t.txt").c_str(), 0604), 0);
  ASSERT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "A"), orv::Erreur::Aucune);
  ASSERT_EQ(::stat((d / "t.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);

  fs::create_directory(d / "ailleurs");
  ecrire(d / "ailleurs" / "vrai.txt", avant);
  fs::create_symlink(d / "ailleurs" / "vrai.txt", d / "lien.txt");
  ASSERT_EQ(orv::RetirerDocument(d(), "lien.txt", 3, "A"), orv::Erreur::Aucune);
  EXPECT_TRUE(fs::is_symlink(d / "lien.txt"));
  EXPECT_EQ(lire(d / "ailleurs" / "vrai.txt"), apres);
  EXPECT_FALSE(fs::is_symlink(d / "lien.old"));
  EXPECT_EQ(lire(d / "lien.old"), avant);
  ASSERT_EQ(orv::AjouterDocument(d(), "lien.txt", "[ID]N"), orv::Erreur::Aucune);
  EXPECT_TRUE(fs::is_symlink(d / "lien.txt"));
  EXPECT_EQ(lire(d / "ailleurs" / "vrai.txt"), apres + lignes({"[ID]N", "-----"}));

  ecrire(d / "h.txt", avant);
  fs::create_hard_link(d / "h.txt", d / "autre-nom.txt");
  EXPECT_EQ(orv::RetirerDocument(d(), "h.txt", 3, "A"), orv::Erreur::LiensMultiples);
  EXPECT_EQ(orv::AjouterDocument(d(), "h.txt", "[ID]N"), orv::Erreur::LiensMultiples);
  EXPECT_EQ(lire(d / "h.txt"), avant);
  std::vector<std::string> demandes;
  orv::DefinirAccordSeparation([&](std::string_view f) {
    demandes.emplace_back(f);
    return true;
  });
  EXPECT_EQ(orv::RetirerDocument(d(), "h.txt", 3, "A"), orv::Erreur::Aucune);
  orv::DefinirAccordSeparation({});
  EXPECT_EQ(demandes, std::vector<std::string>{"h.txt"});
  EXPECT_EQ(lire(d / "h.txt"), apres);
  EXPECT_EQ(lire(d / "autre-nom.txt"), avant);
  // Its own second name Temp.dat is not another name: the next rewrite asks nothing.
  EXPECT_EQ(orv::RemplacerMotCle(d(), "h.txt", "x", "y"), orv::Erreur::Aucune);
}

// A theme that the rewrite in blocks leaves to the rewrite line by line (lines ending with LF
// alone): its other name is asked about once, not once for each way.
TEST(Reecriture, LiensPhysiquesDemandesUneFoisQuandLesBlocsRenoncent) {
  DossierTemporaire d;
  std::string avant = lignes({"ORV2 x", "-----"}) + Rec("A", "a") + Rec("B", "b");
  for (std::size_t i; (i = avant.find("\r\n")) != std::string::npos;) avant.erase(i, 1);
  const struct {
    const char* nom;
    std::function<orv::Erreur()> reecrire;
  } cas[] = {
      {"retrait", [&] { return orv::RetirerDocument(d(), "h.txt", 3, "A"); }},
      {"mot-clé", [&] { return orv::RemplacerMotCle(d(), "h.txt", "x", "y"); }},
  };
  for (const auto& c : cas) {
    fs::remove(d / "h.txt");
    fs::remove(d / "autre-nom.txt");
    ecrire(d / "h.txt", avant);
    fs::create_hard_link(d / "h.txt", d / "autre-nom.txt");
    int demandes = 0;
    orv::DefinirAccordSeparation([&](std::string_view) { return ++demandes == 1; });
    EXPECT_EQ(c.reecrire(), orv::Erreur::Aucune) << c.nom;
    orv::DefinirAccordSeparation({});
    EXPECT_EQ(demandes, 1) << c.nom;
    EXPECT_EQ(lire(d / "autre-nom.txt"), avant) << c.nom;
  }
}

// A folder that cannot be looked into is reported, never thrown.
TEST(Reecriture, AucuneExceptionNeSort) {
  DossierTemporaire d;
  fs::create_directory_symlink(d / "boucle", d / "boucle");
  EXPECT_NE(orv::GenererStressTest(d / "boucle", 2, 10, "x").erreur, orv::Erreur::Aucune);
  EXPECT_TRUE(orv::ListerThemes(d / "boucle").empty());
  EXPECT_EQ(orv::RetirerDocument(d / "boucle", "t.txt", 3, "A"), orv::Erreur::LectureImpossible);
}

// A second writer waits a little for a theme that another one is rewriting, then gives up without
// writing anything.
TEST(Partage, UnThemeVerrouilleEstRefuseApresUneAttente) {
  DossierTemporaire d;
  const std::string avant = lignes({"ORV2 x", "-----"}) + Rec("A", "a");
  ecrire(d / "t.txt", avant);
  orv::essai::DelaiVerrou(std::chrono::milliseconds(50));
  {
    orv::VerrouTheme autre(d(), "t.txt");
    ASSERT_TRUE(autre.obtenu());
    EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "A"), orv::Erreur::ThemeOccupe);
    EXPECT_EQ(orv::AjouterDocument(d(), "t.txt", "[ID]B"), orv::Erreur::ThemeOccupe);
    // Another theme of the folder is not held.
    ecrire(d / "u.txt", avant);
    EXPECT_EQ(orv::RetirerDocument(d(), "u.txt", 3, "A"), orv::Erreur::Aucune);
  }
  orv::essai::DelaiVerrou(std::chrono::milliseconds(2000));
  EXPECT_EQ(lire(d / "t.txt"), avant);
  EXPECT_EQ(orv::RetirerDocument(d(), "t.txt", 3, "A"), orv::Erreur::Aucune);
}

// The clean-up at a window's closing leaves the backups while another window is open on the
// folder, and never takes a temporary file that a live process is writing.
TEST(Partage, LeNettoyageEpargneLesAutres) {
  DossierTemporaire d;
  ecrire(d / "t.old", "sauvegarde d'une autre fenêtre");
  ecrire(d / "Temp.dat", "x");
  ecrire(d / ".orv-abandonne.tmp", "x");
  {
    orv::SessionEdition autreFenetre(d());
    orv::EcrivainAtomique enCours(d(), "n.txt");
    enCours.ecrire("en cours");
    orv::NettoyerFichiersTemporaires(d());
    EXPECT_TRUE(fs::exists(d / "t.old"));
    EXPECT_TRUE(fs::exists(d / "Temp.dat"));
    EXPECT_FALSE(fs::exists(d / ".orv-abandonne.tmp"));
    ASSERT_EQ(enCours.valider(), orv::Erreur::Aucune);
    EXPECT_EQ(lire(d / "n.txt"), "en cours");
  }
  orv::NettoyerFichiersTemporaires(d());
  EXPECT_FALSE(fs::exists(d / "t.old"));
  EXPECT_FALSE(fs::exists(d / "Temp.dat"));
}

// Another program appends to the theme by its name (a log, an append with O_APPEND) at any step of
// a rewrite, the instant between the new content taking the theme's name and the check that undoes
// it included: its line ends up in the theme exactly once, whatever the rewrite reports.
TEST(Partage, UnAjoutDUnAutreProgrammeAChaquePasResteDansLeTheme) {
  const std::string avant = lignes({"ORV2 x", "-----"}) + Rec("A", "a") + Rec("B", "b");
  const std::string ajout = "ligne d'un autre programme\r\n";
  const struct {
    const char* nom;
    std::function<orv::Erreur(const fs::path&)> operation;
  } operations[] = {
      {"ajouter", [](const fs::path& d) { return orv::AjouterDocument(d, "t.txt", "[ID]N"); }},
      {"retirer", [](const fs::path& d) { return orv::RetirerDocument(d, "t.txt", 3, "A"); }},
      {"mot cle", [](const fs::path& d) { return orv::RemplacerMotCle(d, "t.txt", "x", "y"); }},
      {"trier", [](const fs::path& d) { return orv::TrierTheme(d, "t.txt", orv::ListerTitres(d, "t.txt")); }},
  };
  for (const auto& op : operations) {
    for (int pas = 1;; ++pas) {
      DossierTemporaire d;
      ecrire(d / "t.txt", avant);
      orv::essai::EchouerAuPas(pas, [&] {
        std::ofstream(d / "t.txt", std::ios::binary | std::ios::app) << ajout;
      });
      (void)op.operation(d());
      const int comptes = orv::essai::PasComptes();
      orv::essai::EchouerAuPas(0);
      if (pas > comptes) break;
      const std::string apres = lire(d / "t.txt");
      const auto premier = apres.find(ajout);
      EXPECT_NE(premier, std::string::npos) << op.nom << " pas " << pas;
      EXPECT_EQ(apres.find(ajout, premier + 1), std::string::npos) << op.nom << " pas " << pas;
    }
  }
}
