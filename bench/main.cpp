// orv_bench: speed and peak memory of the theme store's operations on a large generated theme.
// This file holds the options, the baselines and the loop over the themes and operations; the
// processes are in Processus.cpp and the tables in Rapport.cpp.
//
// Every operation runs in a child process of its own (fork), timed from the fork to the end of
// the child, the way the baselines are timed from their spawn to their end: `grep -c` over the
// theme for the readers, `cp` of the theme for the rewriters, and `rg -c -i -F` with the same four
// words for the selection, which is what a user would run instead.  The whole windows are driven
// offscreen in their child; they time the user's action themselves (Chrono, Banc.h).  The child's
// peak resident size comes from wait4(), so the figures of one operation do not carry over to the
// next.
#include "bench/Banc.h"
#include "bench/Generateur.h"
#include "bench/Processus.h"
#include "bench/Rapport.h"

#include "store/Procedures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::banc {
namespace {

constexpr std::uint64_t EspaceMinimalMemoire = 5ULL * 1024 * 1024 * 1024;

// --- Options ----------------------------------------------------------------------------------

struct Options {
  std::string seulement; // only the operations whose name holds this text
  std::size_t documents = 0, longueur = 0; // the theme's shape; 0: the mode's own
  bool million = false;                    // the same size in a million short records too
  bool rapide = false;
  bool memoire = false;
  bool verifierSeulement = false;
  bool aide = false;
};

const char* const Usage =
    "Usage : orv_bench [--quick] [--memoire] [--million] [--documents N] [--longueur L]\n"
    "                  [--verifier-seulement] [--seulement TEXTE]\n"
    "\n"
    "Mesure les opérations du magasin de thèmes et les fenêtres entières (hors écran) sur un thème\n"
    "généré dans un dossier temporaire ($TMPDIR ou /tmp, supprimé à la fin) et compare chaque temps\n"
    "à sa référence, mesurée dans la même exécution : grep -c '^\\[ID\\]' pour les lectures, cp pour\n"
    "les réécritures et les fenêtres, rg -c -i -F avec les mêmes quatre mots pour la sélection.\n"
    "\n"
    "  (défaut)              30000 documents de 5000 caractères (environ 150 Mo), meilleur de 5\n"
    "  --quick               un dixième : 3000 documents\n"
    "  --memoire             textes de 65000 caractères (environ 2 Go) : mémoire maximale de chaque\n"
    "                        opération, une seule exécution ; lent, demande environ 8 Go libres\n"
    "  --million             puis le même volume en 1000000 documents de 30 caractères (100000 avec\n"
    "                        --quick), et chaque opération rapportée sur les deux thèmes côte à côte\n"
    "  --documents N         un thème de N documents\n"
    "  --longueur L          des textes de L caractères\n"
    "  --verifier-seulement  50 documents : chaque opération une fois, vérifiée, sans verdict de temps\n"
    "  --seulement TEXTE     seulement les opérations dont le nom contient TEXTE\n"
    "\n"
    "Code de sortie : 0 si tout réussit et toutes les cibles sont tenues, 1 sinon, 2 en cas d'erreur.\n";

std::optional<Options> LireOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--quick") o.rapide = true;
    else if (a == "--memoire") o.memoire = true;
    else if (a == "--verifier-seulement") o.verifierSeulement = true;
    else if (a == "-h" || a == "--aide" || a == "--help") o.aide = true;
    else if (a == "--million") o.million = true;
    else if (a == "--seulement" && i + 1 < argc) o.seulement = argv[++i];
    else if ((a == "--documents" || a == "--longueur") && i + 1 < argc) {
      char* fin = nullptr;
      const unsigned long long n = std::strtoull(argv[++i], &fin, 10);
      if (fin == argv[i] || *fin != '\0' || n == 0 || n > 100000000ULL) return std::nullopt;
      (a == "--documents" ? o.documents : o.longueur) = static_cast<std::size_t>(n);
    }
    else return std::nullopt;
  }
  return o;
}

// The operations chosen on the command line.
std::string filtreOperations;

const std::vector<Operation>& OperationsChoisies() {
  static const std::vector<Operation> choisies = [] {
    std::vector<Operation> v;
    for (const auto& op : TableOperations())
      if (op.nom.find(filtreOperations) != std::string::npos) v.push_back(op);
    return v;
  }();
  return choisies;
}

// --- The two modes ----------------------------------------------------------------------------

struct Banc {
  Options options;
  fs::path dossierTheme, travail;
  Jeu jeu;

  fs::path theme() const { return dossierTheme / jeu.fichier; }

  // grep's output goes to a real file: sent to /dev/null, grep would stop at the first match.
  // The run counts as failed unless grep counted every record.
  Mesure Grep() const {
    const fs::path sortie = travail / "grep.txt";
    Mesure m = Commande({"grep", "-c", "^\\[ID\\]", theme().string()}, sortie);
    std::string compte;
    if (std::FILE* f = std::fopen(sortie.c_str(), "r")) {
      char tampon[32] = {};
      if (std::fgets(tampon, sizeof tampon, f) != nullptr) compte = tampon;
      std::fclose(f);
    }
    Vider(travail);
    if (compte != std::to_string(jeu.nbDocuments) + "\n") {
      std::fprintf(stderr, "grep -c a compté %s au lieu de %zu\n", compte.c_str(), jeu.nbDocuments);
      m.reussi = false;
    }
    return m;
  }

  // rg as a user would run it on these files: the four words of the selection as fixed strings,
  // letter case ignored.  It takes the words as UTF-8, so it cannot find an accented one in a
  // Windows-1252 file; with `encodage` it reads the file in that code page first, which finds
  // them, for a price printed for information.  No line holds any of the words: rg answers
  // nothing, with exit status 1.
  Mesure Rg(bool encodage = false) const {
    const fs::path sortie = travail / "rg.txt";
    std::vector<std::string> arguments = {"rg", "-c", "-i", "-F"};
    if (encodage) {
      arguments.emplace_back("--encoding");
      arguments.emplace_back("windows-1252");
    }
    for (const char* critere : CriteresSelection) {
      arguments.emplace_back("-e");
      arguments.emplace_back(critere);
    }
    arguments.push_back(theme().string());
    Mesure m = Commande(arguments, sortie);
    std::error_code ec;
    const auto taille = fs::file_size(sortie, ec);
    Vider(travail);
    if (m.code != 1 || ec || taille != 0) {
      std::fprintf(stderr, "rg a trouvé des lignes qui ne contiennent aucun des quatre mots, ou a échoué (code %d)\n",
                   m.code);
      m.reussi = false;
    } else {
      m.reussi = true;
    }
    return m;
  }

  Mesure Cp() const {
    const fs::path copie = travail / "copie.txt";
    Mesure m = Commande({"cp", theme().string(), copie.string()}, "/dev/null");
    std::error_code ec;
    if (fs::file_size(copie, ec) != jeu.octets || ec) {
      std::fprintf(stderr, "cp n'a pas copié tout le thème\n");
      m.reussi = false;
    }
    Vider(travail);
    return m;
  }

  // For information: cp followed by a flush of the copy to disk, which the rewrites of the theme
  // do and cp does not.
  Mesure CpSync() const {
    const fs::path copie = travail / "copie.txt";
    Mesure m = Commande({"cp", theme().string(), copie.string()}, "/dev/null");
    const Mesure s = Commande({"sync", copie.string()}, "/dev/null");
    m.secondes += s.secondes;
    m.reussi = m.reussi && s.reussi;
    Vider(travail);
    return m;
  }

  Mesure Executer(const Operation& op) const {
    fs::path dossier = dossierTheme;
    if (op.preparation == Preparation::DossierVide) dossier = travail;
    if (op.preparation == Preparation::CopieFraiche) {
      fs::copy_file(theme(), travail / jeu.fichier, fs::copy_options::overwrite_existing);
      Synchroniser(travail / jeu.fichier);
      dossier = travail;
    }
    Chrono chrono;
    const Contexte ctx{dossier, jeu, options.verifierSeulement, &chrono};
    const Mesure m = DansUnEnfant(
        [&] {
          const std::string erreur = op.executer(ctx);
          if (!erreur.empty()) std::fprintf(stderr, "%s : %s\n", op.nom.c_str(), erreur.c_str());
          return erreur.empty();
        },
        &chrono);
    Vider(travail);
    return m;
  }

  // Every operation once on a small theme, checked in depth; no timing verdict.
  int Verifier() const {
    bool ok = true;
    auto annoncer = [&](const std::string& nom, bool reussi) {
      std::printf("%s %s\n", reussi ? "OK     " : "ÉCHEC  ", nom.c_str());
      ok = ok && reussi;
    };

    annoncer("grep -c", Grep().reussi);

    annoncer("cp", Cp().reussi);

    annoncer("rg -c -i -F", Rg().reussi);

    annoncer("rg -c -i -F --encoding windows-1252", Rg(true).reussi);

    for (const auto& op : OperationsChoisies()) {
      PointDArret();
      annoncer(op.nom, Executer(op).reussi);
    }
    std::printf("%s\n", ok ? "Toutes les opérations ont réussi." : "Des opérations ont échoué.");
    return ok ? 0 : 1;
  }

  // Every operation `essais` times on the theme, interleaved with the baselines so that a
  // change of the machine's load falls on both.
  Releve Mesurer(int essais) const {
    const auto& ops = OperationsChoisies();
    Releve r;
    r.nbDocuments = jeu.nbDocuments;
    r.longueurTexte = jeu.longueurTexte;
    r.octets = jeu.octets;
    r.essais = essais;
    r.operations.resize(ops.size());
    for (int e = 1; e <= essais; ++e) {
      std::fprintf(stderr, "Essai %d/%d :", e, essais);
      r.enfantVide.ajouter(DansUnEnfant([] { return true; }));
      r.grep.ajouter(Grep());
      PointDArret();
      r.cp.ajouter(Cp());
      PointDArret();
      r.cpSync.ajouter(CpSync());
      PointDArret();
      r.rg.ajouter(Rg());
      PointDArret();
      r.rgEncodage.ajouter(Rg(true));
      PointDArret();
      for (std::size_t i = 0; i < ops.size(); ++i) {
        std::fprintf(stderr, " %s", ops[i].nom.c_str());
        r.operations[i].ajouter(Executer(ops[i]));
        PointDArret();
      }
      std::fprintf(stderr, "\n");
    }
    if (r.grep.echec || r.cp.echec || r.rg.echec || r.rgEncodage.echec)
      throw std::runtime_error("une référence (grep, cp ou rg) a échoué");
    // What every rewrite pays for sharing the folder: taking the theme's lock and giving it back.
    constexpr int Tours = 2000;
    const auto t0 = Horloge::now();
    for (int i = 0; i < Tours; ++i) VerrouTheme verrou(travail, jeu.fichier);
    r.verrouMs = std::chrono::duration<double, std::milli>(Horloge::now() - t0).count() / Tours;
    return r;
  }
};

// The shape of a generated theme.
struct Forme {
  std::size_t nbDocuments, longueurTexte;
};

// The themes a run measures: one, or with --million the same volume in short records too.
std::vector<Forme> Formes(const Options& options) {
  Forme forme{options.verifierSeulement ? 50u : options.rapide ? 3000u : 30000u, options.memoire ? 65000u : 5000u};
  if (options.documents != 0) forme.nbDocuments = options.documents;
  if (options.longueur != 0) forme.longueurTexte = options.longueur;
  if (!options.million) return {forme};
  const Forme courts{options.verifierSeulement ? 50u : options.rapide ? 100000u : 1000000u, 30};
  return {forme, courts};
}

int Lancer(const Options& options) {
  const std::vector<Forme> formes = Formes(options);
  const int essais = (options.verifierSeulement || options.memoire) ? 1 : 5;

  // During a rewrite the folders hold the theme, its fresh copy (which becomes the backup),
  // Temp.dat and the new content: four times the theme.  The themes are measured one after the
  // other, each removed before the next.
  const fs::path base = BaseTemporaire();
  std::uint64_t besoin = 0;
  for (const Forme& f : formes) {
    const std::uint64_t tailleEstimee = f.nbDocuments * (f.longueurTexte + 200) + 64;
    besoin = std::max<std::uint64_t>(besoin, 4 * tailleEstimee + 256 * 1024 * 1024);
  }
  const std::uint64_t libre = EspaceLibre(base);
  const std::uint64_t minimum = options.memoire && !options.verifierSeulement ? std::max(besoin, EspaceMinimalMemoire) : besoin;
  if (libre < minimum) {
    std::printf("Désolé, il n'y a que %.1f Go libres sous %s ; ce banc d'essai en demande %.1f Go.\n"
                "Libérez de la place ou choisissez un autre dossier avec la variable TMPDIR.\n",
                static_cast<double>(libre) / (Mo * 1024), base.c_str(), static_cast<double>(minimum) / (Mo * 1024));
    return 1;
  }

  DossierTemporaire temporaire(base);
  Banc banc;
  banc.options = options;
  banc.dossierTheme = temporaire.chemin() / "theme";
  banc.travail = temporaire.chemin() / "travail";
  fs::create_directory(banc.dossierTheme);
  fs::create_directory(banc.travail);
  // The windows' toolkit wants a private runtime folder and complains in every child without one.
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    const fs::path execution = temporaire.chemin() / "execution";
    fs::create_directory(execution);
    fs::permissions(execution, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", execution.c_str(), 1);
  }

  bool ok = true;
  std::vector<Releve> releves;
  for (const Forme& forme : formes) {
    Vider(banc.dossierTheme);
    std::printf("%sGénération du thème : %zu documents, textes de %zu caractères, dans %s\n", releves.empty() ? "" : "\n",
                forme.nbDocuments, forme.longueurTexte, temporaire.chemin().c_str());
    std::fflush(stdout);
    const auto debut = Horloge::now();
    banc.jeu = GenererTheme(banc.dossierTheme, forme.nbDocuments, forme.longueurTexte, PointDArret);
    // What the generator used and freed goes back to the system: every child inherits the rest.
    ::malloc_trim(0);
    std::printf("Thème écrit : %.1f Mo en %.2f s ; %zu auteurs, %zu mots-clés distincts.\n",
                static_cast<double>(banc.jeu.octets) / Mo,
                std::chrono::duration<double>(Horloge::now() - debut).count(), banc.jeu.nbAuteurs, banc.jeu.nbMotsCles);
    if (options.verifierSeulement) {
      ok = banc.Verifier() == 0 && ok;
      continue;
    }
    releves.push_back(banc.Mesurer(essais));
    ok = ImprimerReleve(releves.back(), OperationsChoisies(), !options.memoire) && ok;
  }
  if (releves.size() == 2) ok = ImprimerComparaison(releves[0], releves[1], OperationsChoisies()) && ok;
  if (!options.verifierSeulement) std::printf("\n%s\n", ok ? "Toutes les cibles sont tenues." : "Des cibles ne sont pas tenues.");
  return ok ? 0 : 1;
}

} // namespace
} // namespace orv::banc

int main(int argc, char** argv) {
  using namespace orv::banc;
  const auto options = LireOptions(argc, argv);
  if (!options) {
    std::fputs(Usage, stderr);
    return 2;
  }
  filtreOperations = options->seulement;
  if (options->aide) {
    std::fputs(Usage, stdout);
    return 0;
  }
  // The windows are measured offscreen, whatever display the bench was started from.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  InstallerSignaux();
  try {
    return Lancer(*options);
  } catch (const Interrompu&) {
    std::fprintf(stderr, "\nInterrompu ; le dossier temporaire est supprimé.\n");
    return 130;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orv_bench : %s\n", e.what());
    return 2;
  }
}
