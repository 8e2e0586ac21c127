// Where the selection's forms match a value: a table of cases in each encoding, then random
// values and criteria against the selection's own pass, so that a mark is shown exactly where the
// selection found something and nowhere else.
#include "consultation/Correspondances.h"
#include "consultation/Selection.h"
#include "tests/store/Outils.h"

#include <gtest/gtest.h>

#include <random>

using namespace orv;
using namespace orv::consultation;
using essais::cp;
using essais::EnEncodage;
using essais::LesEncodages;
using essais::NomEncodage;

namespace {

// The texts a value's ranges cover.
std::vector<std::string> Marques(std::string_view valeur, const std::vector<Plage>& plages) {
  // Ranges are byte offsets with an exclusive end, so in "Un chat dort." the range 3..7 gives
  // "chat"; comparing texts rather than offsets lets one expectation serve every encoding.
  std::vector<std::string> r;
  for (const Plage& p : plages) r.emplace_back(valeur.substr(p.debut, p.fin - p.debut));
  return r;
}

// Criteria arrive in encoding `e`; each one is brought to Windows-1252 and then to the field's
// search form, giving one form per criterion in the same order.
std::vector<std::string> Formes(int champ, const std::vector<std::string>& criteres, Encodage e) {
  std::vector<std::string> f;
  for (const std::string& c : criteres) f.push_back(FormeRecherche(champ, FormeCp1252(c, e)));
  return f;
}

// One rule of the selection. `trouve` is what Correspond must answer, and it can be true with no
// mark, as with blank, punctuation-only or empty keyword criteria.
struct Cas {
  const char* nom;
  int champ;
  std::string valeur;                // Windows-1252
  std::vector<std::string> criteres; // Windows-1252
  std::vector<std::string> marques;  // Windows-1252; empty: nothing shown
  bool trouve;
};

// The selection's rules, each with what it marks.
const std::vector<Cas>& TableDesCas() {
  // Built once, on the first call, and shared by every encoding's pass; non-ASCII literals go
  // through cp so that they are stored in Windows-1252.
  static const std::vector<Cas> t = {
      {"mot entier", ChampTexte, "Un chat dort.", {"Chat"}, {"chat"}, true},
      {"deux criteres, deux places",
       ChampTexte,
       "Le chat chasse la souris.",
       {"chat", "souris"},
       {"chat", "souris"},
       true},
      {"pas dans un mot plus long", ChampTexte, cp("Visite des châteaux, les chats."), {"chat"}, {}, false},
      {"chaque occurrence", ChampTitre, "chat, Chat et CHAT", {"chat"}, {"chat", "Chat", "CHAT"}, true},
      {"occurrences qui se touchent jointes",
       ChampTexte,
       "chat chat noir",
       {"chat chat", "chat noir"},
       {"chat chat noir"},
       true},
      {"suite de mots et blancs d'origine",
       ChampTexte,
       "une pomme   de  pin",
       {"pomme de pin"},
       {"pomme   de  pin"},
       true},
      {"ponctuation autour laissee", ChampTexte, "(chat), noir", {"chat"}, {"chat"}, true},
      {"ponctuation dedans comprise", ChampTexte, "chat.noir", {"chatnoir"}, {"chat.noir"}, true},
      {"saut de ligne colle les mots", ChampTexte, "Le chat, puis|noir.", {"noir", "puisnoir"}, {"puis|noir"}, true},
      {"c cedille ote", ChampTitre, cp("Leçon"), {cp("leçon"), "leon"}, {cp("Leçon")}, true},
      {"lecon ne trouve rien", ChampTitre, cp("Leçon"), {"lecon"}, {}, false},
      {"accents comptent", ChampTitre, cp("Châteaux de la Loire"), {"chateaux"}, {}, false},
      {"apostrophe et trait d'union separent",
       ChampTitre,
       cp("Nuit d'été, peut-être"),
       {cp("été"), "peut"},
       {cp("été"), "peut"},
       true},
      {"majuscule accentuee", ChampAuteur, cp("ÉMILE Zola"), {cp("émile")}, {cp("ÉMILE")}, true},
      {"blancs seuls: trouve sans marque", ChampAuteur, "Anne", {"   "}, {}, true},
      {"ponctuation seule: trouve sans marque", ChampAuteur, "Anne", {"?!"}, {}, true},
      {"valeur vide", ChampTexte, "", {"chat"}, {}, false},
      {"mot cle exact", ChampMotsCles, "animaux/nuit", {"nuit"}, {"nuit"}, true},
      {"mot cle rogne de ses blancs", ChampMotsCles, "nuit/animaux", {" nuit "}, {"nuit"}, true},
      {"mot cle sensible a la casse", ChampMotsCles, "animaux/nuit", {"Nuit"}, {}, false},
      {"mot cle entier", ChampMotsCles, "nuitee/animaux", {"nuit"}, {}, false},
      {"mot cle accentue", ChampMotsCles, cp("nuit/été"), {cp("été")}, {cp("été")}, true},
      {"deux mots cles d'un critere", ChampMotsCles, "a/b/c", {"a/b"}, {"a/b"}, true},
      {"mot cle vide: trouve sans marque", ChampMotsCles, "", {""}, {}, true},
      {"mot cle vide parmi d'autres", ChampMotsCles, "a//b", {"  "}, {}, true},
  };
  return t;
}

// Each case runs in each encoding: the value and the criteria are converted to it, and the
// expected marks are converted too, since a character such as "ç" takes one byte in Windows-1252
// but two in UTF-8.
TEST(Correspondances, TableDesCasDansChaqueEncodage) {
  for (const Encodage e : LesEncodages)
    for (const Cas& c : TableDesCas()) {
      SCOPED_TRACE(std::string(c.nom) + ", " + NomEncodage(e));
      const std::string valeur = EnEncodage(c.valeur, e);
      const std::vector<std::string> formes = Formes(c.champ, EnEncodage(c.criteres, e), e);
      // Ranges and the yes-or-no answer are checked separately, because they can disagree: a blank
      // criterion finds the document yet marks nothing.
      EXPECT_EQ(Marques(valeur, Correspondances(valeur, c.champ, formes, e)), EnEncodage(c.marques, e));
      EXPECT_EQ(Correspond(valeur, c.champ, formes, e), c.trouve);
    }
}

// Characters that Windows-1252 lacks take twelve bytes in the form searched: the ranges still
// fall on the UTF-8 value's characters, never inside one.
TEST(Correspondances, CaracteresHorsWindows1252) {
  // Multi-byte sequences before, between and after the words shift every byte offset; the marks
  // must still be exactly the three words.
  const std::string valeur = "\xE2\x9C\x93 chat \xE4\xB8\xAD\xE6\x96\x87 souris\xF0\x9F\x98\x80 chat";
  const auto formes = Formes(ChampTexte, {"chat", "souris"}, Encodage::Utf8);
  EXPECT_EQ(Marques(valeur, Correspondances(valeur, ChampTexte, formes, Encodage::Utf8)),
            (std::vector<std::string>{"chat", "souris", "chat"}));
  // In the keyword field the marks follow their place in the value, not the order of the criteria,
  // which list the symbol first.
  const std::string mots = "\xE4\xB8\xAD/chat/\xE2\x9C\x93";
  const auto formesMots = Formes(ChampMotsCles, {"\xE2\x9C\x93", "chat"}, Encodage::Utf8);
  EXPECT_EQ(Marques(mots, Correspondances(mots, ChampMotsCles, formesMots, Encodage::Utf8)),
            (std::vector<std::string>{"chat", "\xE2\x9C\x93"}));
  // Bytes that are not UTF-8 keep their place.
  const std::string abime = "\xC3 chat \x80\xE9t\xE9 \xF0\x9F chat";
  // Stray lead and continuation bytes must neither hide a word nor pull a range off it.
  EXPECT_EQ(
      Marques(abime, Correspondances(abime, ChampTexte, Formes(ChampTexte, {"chat"}, Encodage::Utf8), Encodage::Utf8)),
      (std::vector<std::string>{"chat", "chat"}));
}

// Random values and criteria: the ranges and the selection's pass over a theme of them agree.
// A document is found exactly when a form matches (Correspond); it has a range exactly when a
// form holding a word matches; every range, brought to a search form alone, holds a form.
TEST(Correspondances, AccordAvecLaSelection) {
  // A fixed seed makes every failing trial repeat exactly.
  std::mt19937 alea(2026);
  // Words mixing case, accents, ligatures, apostrophes, hyphens and slashes, so that random values
  // reach the table's rules in combination.
  const std::vector<std::string> mots = {"chat", "Chat",      "CHAT",  "noir",       cp("été"), cp("Été"), cp("leçon"),
                                         "leon", cp("œuvre"), "l'eau", "sous-marin", "a/b",     "x",       "de"};
  const std::vector<std::string> liants = {" ", "  ", ", ", "-", "'", "|", ".", "/", "(", ") ", cp("ç"), "\t"};
  // Criteria include the empty, blank-only and punctuation-only ones that find without marking.
  const std::vector<std::string> codes = {"",   "chat", "Chat noir", cp("été"), "sous marin",
                                          "  ", "?",    "a/b",       "l",       cp("œuvre de")};
  for (const Encodage e : LesEncodages) {
    // Each encoding runs once with the portable code and once with the code available here, so
    // both must agree with the same expectations.
    for (const CodeVectoriel code : {CodeVectoriel::Portable, CodeDisponible()}) {
      EssaiLimiterCode(code);
      essais::DossierTemporaire d;
      for (int essai = 0; essai < 40; ++essai) {
        // The field is drawn from 0 to 3, and one to three criteria are drawn for it.
        const int champ = static_cast<int>(alea() % 4);
        std::vector<std::string> criteres;
        for (int k = 1 + static_cast<int>(alea() % 3); k > 0; --k)
          criteres.push_back(EnEncodage(codes[alea() % codes.size()], e));
        const std::vector<std::string> formes = Formes(champ, criteres, e);
        // In the UTF-8-with-mark encoding the theme file opens with the mark before its header.
        std::string theme = e == Encodage::Utf8Marque ? std::string(MarqueUtf8) : std::string();
        theme += "ORV2 T\r\n-----\r\n";
        std::vector<std::string> valeurs, attendus;
        EnsembleIdentifiants tous;
        for (int doc = 0; doc < 30; ++doc) {
          std::string v;
          // From zero to five word-and-joiner pairs, so an empty value occurs.
          for (int k = static_cast<int>(alea() % 6); k > 0; --k)
            v += mots[alea() % mots.size()] + liants[alea() % liants.size()];
          const std::string id = "D" + std::to_string(doc);
          tous.ajouter(id);
          // Only the chosen field holds the random value; the others keep fixed one-letter texts.
          // The record is converted as a whole, so the stored bytes match `v` after conversion.
          std::string champs[4] = {"t", "x", "a", "m"};
          champs[champ] = v;
          v = EnEncodage(v, e);
          theme += EnEncodage(essais::Enregistrement(id, champs[0], champs[1], champs[2], champs[3]), e);
          valeurs.push_back(v);
          // The expected identifiers are gathered in document order, the order the selection's
          // result is compared in.
          if (Correspond(v, champ, formes, e)) attendus.push_back(id);

          const std::vector<Plage> plages = Correspondances(v, champ, formes, e);
          bool formeAvecMot = false;
          // A form counts as holding a word when, for keywords, it is longer than two bytes, and
          // otherwise when it has a non-blank byte; only such forms may produce a range.
          for (const std::string& f : formes)
            if ((champ == ChampMotsCles ? f.size() > 2 : f.find_first_not_of(' ') != std::string::npos) &&
                Correspond(v, champ, {f}, e))
              formeAvecMot = true;
          EXPECT_EQ(!plages.empty(), formeAvecMot) << v;
          if (!plages.empty()) {
            EXPECT_TRUE(Correspond(v, champ, formes, e)) << v;
          }
          for (const Plage& p : plages) {
            // Each range must be non-empty and inside the value before substr is trusted.
            ASSERT_LT(p.debut, p.fin);
            ASSERT_LE(p.fin, v.size());
            const std::string marque = v.substr(p.debut, p.fin - p.debut);
            // The marked text, searched as the criterion it would be, meets a form.
            const std::string seule = champ == ChampMotsCles ? "/" + FormeCp1252(marque, e) + "/"
                                                             : FormeRecherche(champ, FormeCp1252(marque, e));
            const bool rencontre = std::any_of(
                formes.begin(), formes.end(), [&](const std::string& f) { return seule.find(f) != std::string::npos; });
            EXPECT_TRUE(rencontre) << "« " << marque << " » dans « " << v << " »";
          }
        }
        // Every trial rewrites the same file in the same folder before the selection reads it.
        d.ecrire("r.txt", theme);
        // The selection starts from all thirty identifiers and must keep exactly those Correspond
        // accepted, in the same order.
        const auto r = SelectionnerDocuments(d.chemin(), "r.txt", tous, champ, formes, e);
        ASSERT_EQ(r.erreur, Erreur::Aucune);
        std::vector<std::string> trouves;
        for (const std::string& entree : r.valeur) trouves.emplace_back(IdentifiantDeEntree(entree));
        EXPECT_EQ(trouves, attendus) << NomEncodage(e) << ", champ " << champ;
      }
    }
  }
  // The limit is set back to the available code so that the tests after this one are not slowed or
  // narrowed.
  EssaiLimiterCode(CodeDisponible());
}

} // namespace
