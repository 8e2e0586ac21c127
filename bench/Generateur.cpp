/*
 * Builds the benchmark theme: a text file of records whose content is reproducible from the size
 * arguments, written in Windows-1252. GenererTheme first converts the UTF-8 word tables with
 * VersCp1252 and seeds a splitmix64 generator from its arguments. It then assembles each record
 * (identifier, title, text, author, keywords, separator) in one reused buffer and hands it to
 * EcrivainAtomique, which commits the file only at valider. Identifiers come from the store's
 * NouvelIdentifiant, kept distinct through a set shared by the whole run. The returned Jeu records
 * the identifiers, the counts of distinct authors and keywords, and the file size.
 */
#include "bench/Generateur.h"

#include "store/Procedures.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <unordered_set>

namespace orv::banc {

// Decodes one- to three-byte UTF-8 sequences by hand, without checking continuation bytes. Code
// points 0xA0–0xFF become the byte of the same value, the four listed characters their
// Windows-1252 bytes, and anything else '?'. Example: "é" is C3 A9, giving (0x03 << 6) | 0x29 =
// 0xE9. A truncated or four-byte sequence leaves point at 0, so each of its bytes yields '?'.
std::string VersCp1252(std::string_view utf8) {
  std::string r;
  r.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      r.push_back(static_cast<char>(c));
      continue;
    }
    unsigned point = 0;
    if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      point = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      i += 1;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
      point = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
              (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      i += 2;
    }
    // Points 0x80–0x9F and plain ASCII never reach here as kept bytes: they fall below 0xA0 and
    // become '?'.
    if (point >= 0xA0 && point <= 0xFF) r.push_back(static_cast<char>(point));
    else if (point == 0x0153) r.push_back('\x9C'); // œ
    else if (point == 0x0152) r.push_back('\x8C'); // Œ
    else if (point == 0x2019) r.push_back('\x92'); // ’
    else if (point == 0x20AC) r.push_back('\x80'); // €
    else r.push_back('?');
  }
  return r;
}

namespace {

// splitmix64: fast, and the same sequence on every machine.
class Hasard {
public:
  explicit Hasard(std::uint64_t graine) : etat_(graine) {}
  // Each call first adds the fixed step to the state and then mixes it, so one seed always yields
  // one sequence.
  std::uint64_t suivant() { return Melanger(etat_ += PasSplitmix); }
  // Uniform in [0, n).
  std::size_t sous(std::size_t n) { return static_cast<std::size_t>(suivant() % n); }

private:
  std::uint64_t etat_;
};

// Written in UTF-8 and converted once per call to GenererTheme by Convertir.
constexpr std::array MotsTexte = {
    "le", "la", "les", "un", "une", "des", "du", "de", "et", "ou", "mais", "donc", "car", "dans", "sur", "sous",
    "avec", "sans", "pour", "par", "entre", "vers", "chez", "après", "avant", "pendant", "depuis", "très", "plus",
    "moins", "toujours", "jamais", "souvent", "déjà", "encore", "ici", "là", "château", "forêt", "rivière", "été",
    "hiver", "automne", "printemps", "église", "musée", "cœur", "œuvre", "mémoire", "lumière", "théâtre", "écrit",
    "poème", "roman", "lettre", "histoire", "siècle", "année", "journée", "soirée", "matin", "village", "ville",
    "campagne", "montagne", "vallée", "plaine", "côte", "mer", "océan", "île", "port", "navire", "voyage", "chemin",
    "route", "pont", "maison", "fenêtre", "porte", "jardin", "arbre", "fleur", "pomme", "blé", "vigne", "vin", "pain",
    "fromage", "marché", "foire", "fête", "chanson", "musique", "peinture", "tableau", "sculpture", "architecture",
    "cathédrale", "abbaye", "moine", "roi", "reine", "prince", "duc", "comte", "seigneur", "paysan", "artisan",
    "marchand", "soldat", "guerre", "paix", "traité", "loi", "coutume", "langue", "dialecte", "patois", "écriture",
    "imprimerie", "livre", "bibliothèque", "archive", "registre", "acte", "notaire", "témoin", "procès", "juge",
    "élève", "maître", "école", "collège", "université", "savant", "médecin", "remède", "épidémie", "récolte",
    "moisson", "vendange", "troupeau", "berger", "meunier", "forgeron", "charpentier", "tisserand", "dentelle",
    "étoffe", "laine", "soie", "coton", "couleur", "rouge", "bleu", "vert", "jaune", "noir", "blanc", "grand",
    "petit", "vieux", "nouveau", "beau", "long", "court", "haut", "bas", "ancien", "célèbre", "oublié", "caché",
    "retrouvé", "perdu", "écoute", "regarde", "raconte", "décrit", "rappelle", "évoque", "montre", "explique",
    "garde", "transmet", "reçoit", "donne", "prend", "laisse", "traverse", "franchit", "bâtit", "détruit",
    "répare", "orne", "peint", "chante", "danse", "prie", "mange", "boit", "dort", "rêve", "pense", "sait",
    "crée", "naît", "meurt", "vit", "reste", "part", "arrive", "revient", "Noël", "Pâques", "Toussaint", "Paris",
    "Lyon", "Marseille", "Bordeaux", "Toulouse", "Nantes", "Rouen", "Reims", "Dijon", "Besançon", "Orléans",
    "Tours", "Amiens", "Limoges", "Nîmes", "Avignon", "Aix", "Brest", "Quimper", "Évreux", "Épinal",
};

constexpr std::array TetesTitre = {
    "Chronique", "Étude", "Lettre", "Récit", "Notes", "Souvenirs", "Carnet", "Mémoire", "Journal", "Essai",
    "Conte", "Légende", "Inventaire", "Registre", "Portrait", "Voyage", "Promenade", "Relation", "Abrégé",
    "Traité", "Dialogue", "Éloge", "Fragment", "Almanach", "Annales", "Description", "Histoire", "Observations",
    "Remarques", "Tableau",
};

constexpr std::array BasesMotsCles = {
    "histoire", "géographie", "architecture", "peinture", "musique", "littérature", "poésie", "théâtre",
    "religion", "agriculture", "artisanat", "commerce", "industrie", "navigation", "guerre", "politique",
    "droit", "médecine", "sciences", "astronomie", "botanique", "cuisine", "vin", "costume", "langue",
    "folklore", "fêtes", "éducation", "famille", "noblesse", "clergé", "paysannerie", "ville", "campagne",
    "montagne", "littoral", "forêts", "rivières", "voyages", "correspondance",
};

// The empty qualifier lets each base also appear alone; keyword index m is base m / 10 with
// qualifier m % 10.
constexpr std::array QualificatifsMotsCles = {
    "", " locale", " médiévale", " moderne", " régionale", " ancienne", " populaire", " savante", " rurale",
    " urbaine",
};

constexpr std::array Prenoms = {
    "Jean", "Marie", "Pierre", "Jeanne", "Louis", "Anne", "François", "Françoise", "Jacques", "Catherine",
    "Étienne", "Élise", "Michel", "Hélène", "André", "Thérèse", "Honoré", "Cécile", "René", "Noémie",
};

constexpr std::array Noms = {
    "Dupont", "Durand", "Lefèvre", "Moreau", "Lambert", "Bonnet", "Girard", "Mercier", "Fournier", "Rousseau",
    "Faure", "Chevalier", "Gauthier", "Perrin", "Lemaître",
};

// Author index a is first name a % 20 with last name a / 20.
constexpr std::size_t NbAuteursPossibles = Prenoms.size() * Noms.size();                   // 300
constexpr std::size_t NbMotsClesPossibles = BasesMotsCles.size() * QualificatifsMotsCles.size(); // 400

// Applies VersCp1252 to every entry of a word table, keeping its size N.
template <std::size_t N>
std::array<std::string, N> Convertir(const std::array<const char*, N>& mots) {
  std::array<std::string, N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = VersCp1252(mots[i]);
  return r;
}

// A distinct identifier from the store's generator.  Identifiers share the day's prefix and have
// only four random digits, so a theme of many records meets repeats: they are drawn again.
std::string IdentifiantDistinct(std::unordered_set<std::string>& dejaVus, Hasard& secours) {
  // A day gives some 50,000 identifiers: beyond 40,000 records, those of the days before, as in
  // a theme written over many days.
  constexpr std::size_t ParJour = 40000;
  // Past 40,000 identifiers, the prefix is today's (the fresh identifier minus its last four
  // characters, read as hex) moved back one unit per 40,000 already seen. For example, 85,000 seen
  // moves it back 2. The prefix is clamped at 0.
  if (dejaVus.size() >= ParJour) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const std::string aujourdhui = NouvelIdentifiant();
    const long long jour = std::stoll(aujourdhui.substr(0, aujourdhui.size() - 4), nullptr, 16);
    const long long avant = jour - static_cast<long long>(dejaVus.size() / ParJour);
    char prefixe[24];
    std::snprintf(prefixe, sizeof prefixe, "%llX", avant > 0 ? avant : 0);
    // Ends only once an identifier not yet in dejaVus has been built and inserted.
    for (;;) {
      std::string id = prefixe;
      for (int i = 0; i < 4; ++i) id.push_back(hex[secours.sous(16)]);
      if (dejaVus.insert(id).second) return id;
    }
  }
  // Up to 10,000 draws from the store's generator, each kept only if the set has not seen it.
  for (int essai = 0; essai < 10000; ++essai) {
    std::string id = NouvelIdentifiant();
    if (dejaVus.insert(id).second) return id;
  }
  // The store's generator keeps repeating itself: finish with our own digits after its prefix.
  static constexpr char hex[] = "0123456789ABCDEF";
  // Keeps the first four characters of a fresh identifier and adds four hex digits drawn from
  // Hasard.
  const std::string prefixe = NouvelIdentifiant().substr(0, 4);
  for (;;) {
    std::string id = prefixe;
    for (int i = 0; i < 4; ++i) id.push_back(hex[secours.sous(16)]);
    if (dejaVus.insert(id).second) return id;
  }
}

} // namespace

Jeu GenererTheme(const fs::path& dossier, std::size_t nbDocuments, std::size_t longueurTexte,
                 const std::function<void()>& pointDArret) {

  const auto mots = Convertir(MotsTexte);
  const auto tetes = Convertir(TetesTitre);
  const auto bases = Convertir(BasesMotsCles);
  const auto qualificatifs = Convertir(QualificatifsMotsCles);
  const auto prenoms = Convertir(Prenoms);
  const auto noms = Convertir(Noms);

  Jeu jeu;
  jeu.fichier = "Banc_d_essai.txt";
  jeu.nbDocuments = nbDocuments;
  jeu.longueurTexte = longueurTexte;
  jeu.motCleFrequent = VersCp1252("patrimoine");
  jeu.motCleNouveau = VersCp1252("patrimoine bâti");

  // The seed depends only on nbDocuments and longueurTexte, so equal arguments reproduce every
  // title, text, author and keyword.
  Hasard hasard(0x0B2C0FFEEULL + nbDocuments * 31 + longueurTexte);
  std::unordered_set<std::string> dejaVus;
  // One flag per possible author and keyword; their true entries are counted at the end as the
  // distinct values present.
  std::vector<bool> auteursVus(NbAuteursPossibles), motsClesVus(NbMotsClesPossibles);

  // Nothing is visible under jeu.fichier until valider commits the writer.
  EcrivainAtomique ecrivain(dossier, jeu.fichier);
  ecrivain.ligne(VersCp1252("ORV2 Banc d’essai du magasin de thèmes"));
  ecrivain.ligne(Separateur);

  std::string enreg, texte;
  enreg.reserve(longueurTexte + 1024);
  texte.reserve(longueurTexte + 64);
  for (std::size_t i = 0; i < nbDocuments; ++i) {
    // Gives the caller a chance to abandon at records 0, 64, 128 and so on, and once more after
    // the loop.
    if (i % 64 == 0) pointDArret();
    enreg.clear();

    const std::string id = IdentifiantDistinct(dejaVus, hasard);
    jeu.identifiants.ajouter(id);
    enreg.append(TagId).append(id).append(FinLigne);

    // Title: a heading, the record's number, then words; some are longer than the 74 characters
    // that the title lists show.
    enreg.append(TagTitre).append(tetes[hasard.sous(tetes.size())]);
    // "\xB0" is already a Windows-1252 byte, so it is appended as is, without VersCp1252.
    enreg.append(" n\xB0").append(std::to_string(i + 1)).append(" : ");
    // Target body of 20–99 bytes. Whole words are appended until it is reached, so a title can
    // exceed it by one word.
    const std::size_t longueurTitre = 20 + hasard.sous(80);
    const std::size_t debutTitre = enreg.size();
    enreg.append(mots[hasard.sous(mots.size())]);
    while (enreg.size() - debutTitre < longueurTitre) enreg.append(" ").append(mots[hasard.sous(mots.size())]);
    enreg.append(FinLigne);

    // Text of exactly longueurTexte characters; "|" marks its line breaks.
    texte.clear();
    // Overshoots by up to one word and separator; resize then cuts to exactly longueurTexte,
    // possibly mid-word. About one separator in 40 is '|'.
    while (texte.size() < longueurTexte) {
      texte.append(mots[hasard.sous(mots.size())]);
      texte.push_back(hasard.sous(40) == 0 ? '|' : ' ');
    }
    texte.resize(longueurTexte);
    enreg.append(TagTexte).append(texte).append(FinLigne);

    // Author: one of 300, and now and then none.
    enreg.append(TagAuteur);
    // One record in 50 on average gets an author tag with an empty value.
    if (hasard.sous(50) != 0) {
      const std::size_t a = hasard.sous(NbAuteursPossibles);
      auteursVus[a] = true;
      enreg.append(prenoms[a % prenoms.size()]).append(" ").append(noms[a / prenoms.size()]);
    }
    enreg.append(FinLigne);

    // Keywords: up to four distinct ones of 400, and the frequent one in every eighth record.
    enreg.append(TagMotsCles);
    // Draws 0 to 4 keywords. A repeated draw is skipped, so a record may hold fewer distinct ones.
    const std::size_t nbMots = hasard.sous(5);
    std::size_t choisis[4] = {};
    bool premier = true;
    for (std::size_t k = 0; k < nbMots; ++k) {
      const std::size_t m = hasard.sous(NbMotsClesPossibles);
      bool double_ = false;
      for (std::size_t j = 0; j < k; ++j) double_ = double_ || choisis[j] == m;
      // Stored even when it is a repeat, so later draws are still compared against it.
      choisis[k] = m;
      if (double_) continue;
      motsClesVus[m] = true;
      if (!premier) enreg.push_back('/');
      enreg.append(bases[m / qualificatifs.size()]).append(qualificatifs[m % qualificatifs.size()]);
      premier = false;
      // Index k = 0 is never a repeat, so every record whose number is a multiple of 8 (0, 8, 16…)
      // gets the frequent keyword exactly once, here or below.
      if (k == 0 && i % 8 == 0) {
        enreg.append("/").append(jeu.motCleFrequent);
        ++jeu.nbFrequent;
      }
    }
    // A record with no drawn keyword still takes the frequent one when its index is a multiple of
    // 8.
    if (nbMots == 0 && i % 8 == 0) {
      enreg.append(jeu.motCleFrequent);
      ++jeu.nbFrequent;
    }
    enreg.append(FinLigne);

    enreg.append(Separateur).append(FinLigne);
    ecrivain.ecrire(enreg);
    // Stops at the first failed write; the failure is reported as EcritureImpossible below.
    if (!ecrivain.ok()) break;
  }
  pointDArret();

  // valider is called only after every write succeeded; otherwise the code is EcritureImpossible
  // and an exception is thrown.
  const Erreur e = ecrivain.ok() ? ecrivain.valider(true) : Erreur::EcritureImpossible;
  if (e != Erreur::Aucune) {
    throw std::runtime_error("écriture du thème d’essai impossible (erreur n° " + std::to_string(static_cast<int>(e)) + ")");
  }

  std::error_code ec;
  // Measured on disk after the commit, so it counts the header and every separator.
  jeu.octets = fs::file_size(dossier / jeu.fichier, ec);
  if (ec) throw std::runtime_error("taille du thème d’essai illisible : " + ec.message());
  for (bool vu : auteursVus) jeu.nbAuteurs += vu;
  for (bool vu : motsClesVus) jeu.nbMotsCles += vu;
  // "patrimoine" is none of the 400 combinations, so its presence adds one distinct keyword.
  if (jeu.nbFrequent > 0) ++jeu.nbMotsCles;
  return jeu;
}

} // namespace orv::banc
