// The selection's pass and the export writers without widgets, each checked against the
// straightforward reading they stand for: the selection against a scan that looks every line's
// identifier up in a list, the one-pass multiple export against one LireDocument per entry.
#include "Export.h"
#include "Selection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::consultation;

namespace {

class Dossier {
public:
  Dossier() {
    chemin_ = fs::temp_directory_path() / ("orv_core_" + std::to_string(::getpid()) + "_" + std::to_string(compteur_++));
    fs::remove_all(chemin_);
    fs::create_directories(chemin_);
  }
  ~Dossier() { fs::remove_all(chemin_); }
  const fs::path& chemin() const { return chemin_; }
  void ecrire(const std::string& nom, const std::string& octets) const {
    std::ofstream f(chemin_ / nom, std::ios::binary | std::ios::trunc);
    f << octets;
  }
  std::string lire(const std::string& nom) const {
    std::ifstream f(chemin_ / nom, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  bool existe(const std::string& nom) const { return fs::exists(chemin_ / nom); }
  std::size_t nombreFichiers() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(chemin_), fs::directory_iterator()));
  }

private:
  fs::path chemin_;
  static inline int compteur_ = 0;
};

std::string Enregistrement(const std::string& id, const std::string& titre, const std::string& texte,
                           const std::string& auteur, const std::string& mots) {
  return "[ID]" + id + "\r\n[TITRE]" + titre + "\r\n[TEXTE]" + texte + "\r\n[AUTEUR]" + auteur +
         "\r\n[MOTS_CLES]" + mots + "\r\n-----\r\n";
}

// The multiple export as one record read per entry.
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
    r += ExtraireChamp("[TITRE]", d.texte) + "\r\n" + converti + "\r\n" + ExtraireChamp("[AUTEUR]", d.texte) + "\r\n" +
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

} // namespace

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
    EXPECT_EQ(d.lire(std::string(FichierDocumentsMultiples)), ExportDeReference(d.chemin(), "t.txt", ids));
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

TEST(ExportUnique, SixLignesEtLesSautsDesBoites) {
  Dossier d;
  ASSERT_EQ(EcrireDocumentUnique(d.chemin(), "Titre\r\nsuite", "Ligne 1\r\nLigne 2", ""), Erreur::Aucune);
  EXPECT_EQ(d.lire(std::string(FichierDocumentUnique)), "Titre\r\nsuite\r\n\r\nLigne 1\r\nLigne 2\r\n\r\n\r\n\r\n");
  ASSERT_EQ(EcrireDocumentUnique(d.chemin(), "", "", ""), Erreur::Aucune);
  EXPECT_EQ(d.lire(std::string(FichierDocumentUnique)), "\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(Selection, FormesDeRecherche) {
  EXPECT_EQ(FormeRecherche(ChampTitre, "Chat"), " chat ");
  EXPECT_EQ(FormeRecherche(ChampTexte, "Nuit d'\xE9t\xE9"), " nuit d \xE9t\xE9 ");
  EXPECT_EQ(FormeRecherche(ChampAuteur, "   "), " ");
  EXPECT_EQ(FormeRecherche(ChampMotsCles, "  moyen \xE2ge "), "/moyen \xE2ge/");
  EXPECT_EQ(FormeRecherche(ChampMotsCles, "   "), "//");
}

TEST(Selection, CommeLaRechercheDansLaListe) {
  Dossier d;
  const std::string theme = "ORV2 S\r\n-----\r\n[TITRE]avant tout identifiant\r\n[TEXTE]chat\r\n-----\r\n" +
                            Enregistrement("A", "Le chat noir", "Un chat dort.", "Anne", "animaux/nuit") +
                            Enregistrement("b", "La souris", "Le chat chasse la souris.", "Paul", "animaux") +
                            Enregistrement("C", "Ch\xE2teaux", "Visite des ch\xE2teaux.|chat", "Anne", "histoire") +
                            Enregistrement("D", "Nuit d'\xE9t\xE9", "Une nuit|chaude.", "Marc", "nuit/\xE9t\xE9/") +
                            "[ID]E\r\n[TITRE]Sans auteur\r\n[TEXTE]x\r\n[MOTS_CLES]\r\n-----\r\n" +
                            Enregistrement("F", std::string(90, 'T'), "long titre", "Anne", "");
  d.ecrire("s.txt", theme);
  struct Cas {
    std::vector<std::string> selection;
    int champ;
    std::vector<std::string> criteres;
  };
  const std::vector<Cas> cas = {
      {{"A", "B", "C", "D", "E", "F"}, ChampTexte, {"chat", "souris"}},
      {{"a", "B"}, ChampMotsCles, {"nuit"}},
      {{"A", "B", "C", "D", "E", "F"}, ChampMotsCles, {"Nuit"}},
      {{"A", "B", "C", "D", "E", "F"}, ChampMotsCles, {"   "}},
      {{"A", "B", "C", "D", "E", "F"}, ChampAuteur, {"anne", "", "   "}},
      {{"A", "C", "D", "F"}, ChampTitre, {"nuit", "t"}},
      {{"C", "D"}, ChampTexte, {"nuit chaude", "chateaux chat"}},
      {{"", "E"}, ChampAuteur, {" "}},
  };
  for (const Cas& c : cas) {
    EnsembleIdentifiants ens;
    for (const std::string& id : c.selection) ens.ajouter(id);
    std::vector<std::string> formes;
    for (const std::string& cr : c.criteres)
      if (!cr.empty()) formes.push_back(FormeRecherche(c.champ, cr));
    const ResultatSelection r = SelectionnerDocuments(d.chemin(), "s.txt", ens, c.champ, formes);
    EXPECT_EQ(r.erreur, Erreur::Aucune);
    EXPECT_EQ(r.titres, SelectionDeReference(d.chemin() / "s.txt", c.selection, c.champ, formes))
        << "champ " << c.champ << " " << c.criteres.front();
  }
  // The worked example's first selection by hand: A and B in file order.
  EnsembleIdentifiants tous;
  for (const char* id : {"A", "B", "C", "D"}) tous.ajouter(id);
  const ResultatSelection r =
      SelectionnerDocuments(d.chemin(), "s.txt", tous, ChampTexte, {FormeRecherche(1, "Chat"), FormeRecherche(1, "souris")});
  ASSERT_EQ(r.titres.size(), 2u);
  EXPECT_EQ(r.titres[0], EntreeTitre("Le chat noir", "A"));
  EXPECT_EQ(r.titres[1], EntreeTitre("La souris", "b"));

  EXPECT_EQ(SelectionnerDocuments(d.chemin(), "parti.txt", tous, ChampTexte, {" x "}).erreur, Erreur::LectureImpossible);
}

// The word matcher against the normalised values, on texts built to hit its corners: letter case,
// accents kept and dropped, separators (blank, apostrophe, hyphen) in runs, punctuation inside and
// around words, words longer than 8 and than 64 characters, values shorter and longer than 16.
TEST(Selection, MotsCommeLesValeursNormalisees) {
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
  for (int essai = 0; essai < 60; ++essai) {
    const int champ = static_cast<int>(alea() % 3);
    std::vector<std::string> formes;
    const int n = 1 + static_cast<int>(alea() % 4);
    for (int k = 0; k < n; ++k) formes.push_back(FormeRecherche(champ, texte(1 + alea() % 3)));
    const ResultatSelection r = SelectionnerDocuments(d.chemin(), "m.txt", tous, champ, formes);
    ASSERT_EQ(r.titres, SelectionDeReference(d.chemin() / "m.txt", ids, champ, formes))
        << "champ " << champ << " forme [" << formes.front() << "]";
  }
  // Forms that are not normalised are compared as they are.
  const std::vector<std::string> brutes = {"chat", " CHAT ", "t n"};
  EXPECT_EQ(SelectionnerDocuments(d.chemin(), "m.txt", tous, ChampTexte, brutes).titres,
            SelectionDeReference(d.chemin() / "m.txt", ids, ChampTexte, brutes));
}
