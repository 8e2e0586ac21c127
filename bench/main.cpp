// orv_bench: speed and peak memory of the theme store's operations on a large generated theme.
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

#include "store/Procedures.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orv::banc {
namespace {

using Horloge = std::chrono::steady_clock;

constexpr double Mo = 1024.0 * 1024.0;
constexpr std::uint64_t EspaceMinimalMemoire = 5ULL * 1024 * 1024 * 1024;

// --- Interruption -----------------------------------------------------------------------------

volatile std::sig_atomic_t interruption = 0;

void SurSignal(int) { interruption = 1; }

struct Interrompu {};

void PointDArret() {
  if (interruption) throw Interrompu{};
}

void InstallerSignaux() {
  struct sigaction sa {};
  sa.sa_handler = SurSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0; // no SA_RESTART: a wait is interrupted so that we can stop the child
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

// --- Options ----------------------------------------------------------------------------------

struct Options {
  std::string seulement; // only the operations whose name holds this text
  bool rapide = false;
  bool memoire = false;
  bool verifierSeulement = false;
  bool aide = false;
};

const char* const Usage =
    "Usage : orv_bench [--quick] [--memoire] [--verifier-seulement] [--seulement TEXTE]\n"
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
    else if (a == "--seulement" && i + 1 < argc) o.seulement = argv[++i];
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

// --- Temporary folder -------------------------------------------------------------------------

class DossierTemporaire {
public:
  explicit DossierTemporaire(const fs::path& base) {
    std::string modele = (base / "orv_bench.XXXXXX").string();
    if (::mkdtemp(modele.data()) == nullptr) {
      throw std::runtime_error("impossible de créer un dossier temporaire sous " + base.string() + " : " +
                               std::strerror(errno));
    }
    chemin_ = modele;
  }
  ~DossierTemporaire() {
    std::error_code ec;
    fs::remove_all(chemin_, ec);
  }
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;
  const fs::path& chemin() const { return chemin_; }

private:
  fs::path chemin_;
};

fs::path BaseTemporaire() {
  const char* t = std::getenv("TMPDIR");
  return (t != nullptr && *t != '\0') ? fs::path(t) : fs::path("/tmp");
}

std::uint64_t EspaceLibre(const fs::path& dossier) {
  struct statvfs s {};
  if (::statvfs(dossier.c_str(), &s) != 0) {
    throw std::runtime_error("espace libre illisible sous " + dossier.string() + " : " + std::strerror(errno));
  }
  return static_cast<std::uint64_t>(s.f_bavail) * s.f_frsize;
}

void Vider(const fs::path& dossier) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dossier)) fs::remove_all(e.path(), ec);
}

// Flushes a file to disk, so that its write-back does not fall into the next measure.
void Synchroniser(const fs::path& fichier) {
  const int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// --- Measuring one run ------------------------------------------------------------------------

struct Mesure {
  double secondes = 0;
  double memoireMo = 0; // peak resident size of the child
  bool reussi = false;
  int code = -1; // exit status of a child that exited
};

Mesure Attendre(pid_t pid, Horloge::time_point debut, int tuyau = -1) {
  int statut = 0;
  rusage ru{};
  for (;;) {
    const pid_t r = ::wait4(pid, &statut, 0, &ru);
    if (r == pid) break;
    if (r < 0 && errno == EINTR) {
      if (interruption) ::kill(pid, SIGTERM);
      continue;
    }
    throw std::runtime_error(std::string("wait4 : ") + std::strerror(errno));
  }
  auto fin = Horloge::now();
  if (tuyau >= 0) {
    // The span the child marked itself, if it did: two instants of the shared clock, 0 for unmarked.
    std::int64_t marques[2] = {0, 0};
    if (::read(tuyau, marques, sizeof marques) == static_cast<ssize_t>(sizeof marques)) {
      if (marques[0] != 0) debut = Horloge::time_point(Horloge::duration(marques[0]));
      if (marques[1] != 0) fin = Horloge::time_point(Horloge::duration(marques[1]));
    }
  }
  Mesure m;
  m.secondes = std::chrono::duration<double>(fin - debut).count();
  m.memoireMo = static_cast<double>(ru.ru_maxrss) * 1024.0 / Mo; // ru_maxrss is in kilobytes
  if (WIFEXITED(statut)) m.code = WEXITSTATUS(statut);
  m.reussi = m.code == 0;
  return m;
}

// Runs the work in a forked child; the child exits 0 when the work answers true.  What the work
// marks on `chrono` comes back to the parent through a pipe and bounds the time measured.
template <class Travail>
Mesure DansUnEnfant(Travail&& travail, Chrono* chrono = nullptr) {
  int tuyau[2] = {-1, -1};
  if (chrono != nullptr) {
    *chrono = Chrono{};
    if (::pipe2(tuyau, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe : ") + std::strerror(errno));
  }
  std::fflush(nullptr);
  const auto debut = Horloge::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error(std::string("fork : ") + std::strerror(errno));
  if (pid == 0) {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    bool ok = false;
    try {
      ok = travail();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "exception : %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "exception inconnue\n");
    }
    if (chrono != nullptr) {
      auto instant = [](const std::optional<Horloge::time_point>& t) -> std::int64_t {
        return t ? t->time_since_epoch().count() : 0;
      };
      const std::int64_t marques[2] = {instant(chrono->debut_), instant(chrono->fin_)};
      ok = ::write(tuyau[1], marques, sizeof marques) == static_cast<ssize_t>(sizeof marques) && ok;
    }
    std::fflush(nullptr);
    ::_exit(ok ? 0 : 1);
  }
  if (chrono == nullptr) return Attendre(pid, debut);
  ::close(tuyau[1]);
  try {
    const Mesure m = Attendre(pid, debut, tuyau[0]);
    ::close(tuyau[0]);
    return m;
  } catch (...) {
    ::close(tuyau[0]);
    throw;
  }
}

// Runs an external command, its standard output sent to `sortie`, in the C locale.
Mesure Commande(const std::vector<std::string>& arguments, const fs::path& sortie) {
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LC_ALL=", 7) != 0) env.emplace_back(*e);
  }
  env.emplace_back("LC_ALL=C");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::fflush(nullptr);
  pid_t pid = 0;
  const auto debut = Horloge::now();
  const int r = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) throw std::runtime_error("impossible de lancer " + arguments[0] + " : " + std::strerror(r));
  return Attendre(pid, debut);
}

// --- Report -----------------------------------------------------------------------------------

// Pads to a width counted in characters (UTF-8), not bytes.
std::string Colonne(const std::string& texte, std::size_t largeur, bool aDroite = false) {
  std::size_t n = 0;
  for (unsigned char c : texte) n += (c & 0xC0) != 0x80;
  const std::string blancs(largeur > n ? largeur - n : 0, ' ');
  return aDroite ? blancs + texte : texte + blancs;
}

std::string Format(const char* format, double v) {
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, format, v);
  return tampon;
}

const char* NomReference(Reference r) {
  switch (r) {
  case Reference::GrepC: return "grep -c";
  case Reference::Cp: return "cp";
  case Reference::Rg: return "rg";
  }
  return "?";
}

struct Resultat {
  std::optional<Mesure> meilleur; // best time and highest peak memory of the runs
  bool echec = false;             // some run failed
  void ajouter(const Mesure& m) {
    if (!m.reussi) echec = true;
    if (!meilleur) {
      meilleur = m;
      return;
    }
    meilleur->secondes = std::min(meilleur->secondes, m.secondes);
    meilleur->memoireMo = std::max(meilleur->memoireMo, m.memoireMo);
  }
};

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

  int Mesurer(int essais) const {
    const auto& ops = OperationsChoisies();
    Resultat grep, cp, cpSync, rg, rgEncodage, enfantVide;
    std::vector<Resultat> resultats(ops.size());

    for (int e = 1; e <= essais; ++e) {
      std::fprintf(stderr, "Essai %d/%d :", e, essais);
      enfantVide.ajouter(DansUnEnfant([] { return true; }));
      grep.ajouter(Grep());
      PointDArret();
      cp.ajouter(Cp());
      PointDArret();
      cpSync.ajouter(CpSync());
      PointDArret();
      rg.ajouter(Rg());
      PointDArret();
      rgEncodage.ajouter(Rg(true));
      PointDArret();
      for (std::size_t i = 0; i < ops.size(); ++i) {
        std::fprintf(stderr, " %s", ops[i].nom.c_str());
        resultats[i].ajouter(Executer(ops[i]));
        PointDArret();
      }
      std::fprintf(stderr, "\n");
    }
    if (grep.echec || cp.echec || rg.echec || rgEncodage.echec) throw std::runtime_error("une référence (grep, cp ou rg) a échoué");

    const bool verdictsTemps = !options.memoire;
    std::printf("\nRéférences (%s) :\n", essais > 1 ? ("meilleur de " + std::to_string(essais)).c_str() : "une exécution");
    std::printf("  grep -c '^\\[ID\\]' thème : %9.1f ms\n", grep.meilleur->secondes * 1000);
    std::printf("  cp thème copie          : %9.1f ms\n", cp.meilleur->secondes * 1000);
    std::printf("  rg -c -i -F, 4 mots     : %9.1f ms (les quatre mots de la sélection)\n", rg.meilleur->secondes * 1000);
    std::printf("  rg, windows-1252        : %9.1f ms (information : le même avec --encoding windows-1252, sans\n"
                "                            lequel rg ne trouve aucun mot accentué dans ces fichiers)\n",
                rgEncodage.meilleur->secondes * 1000);
    if (cpSync.meilleur)
      std::printf("  cp puis sync de la copie: %9.1f ms (information : les réécritures d'un thème le mettent\n"
                  "                            sur le disque avant de le renommer, cp non)\n",
                  cpSync.meilleur->secondes * 1000);
    std::printf("  processus enfant vide   : %9.1f ms, mémoire max %.1f Mo (héritée de fork, comprise dans\n"
                "                            la mémoire de chaque opération)\n",
                enfantVide.meilleur->secondes * 1000, enfantVide.meilleur->memoireMo);
    // What every rewrite pays for sharing the folder: taking the theme's lock and giving it back.
    {
      constexpr int Tours = 2000;
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < Tours; ++i) VerrouTheme verrou(travail, jeu.fichier);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / Tours;
      std::printf("  verrou d'un thème       : %9.4f ms pour le prendre et le rendre, %.5f x cp (payé par\n"
                  "                            chaque réécriture ; compris dans les temps ci-dessous)\n\n",
                  ms, cp.meilleur ? ms / (cp.meilleur->secondes * 1000) : 0.0);
    }

    const std::size_t l0 = 33, l1 = 12, l2 = 9, l3 = 7, l4 = 8, l5 = 9, l6 = 11, l7 = 8, l8 = 8;
    std::string entete = Colonne("Opération", l0) + Colonne("Temps (ms)", l1, true) + "  " + Colonne("Réf.", l2) +
                         Colonne("Ratio", l3, true) + "  " + Colonne("Cible", l4) + Colonne("Verdict", l5) +
                         Colonne("Mém. (Mo)", l6, true) + "  " + Colonne("Cible", l7) + Colonne("Verdict", l8);
    std::printf("%s\n%s\n", entete.c_str(), std::string(l0 + l1 + l2 + l3 + l4 + l5 + l6 + l7 + l8 + 6, '-').c_str());

    auto reference = [&](Reference r) -> const Mesure& {
      switch (r) {
      case Reference::GrepC: return *grep.meilleur;
      case Reference::Cp: return *cp.meilleur;
      case Reference::Rg: return *rg.meilleur;
      }
      throw std::logic_error("référence inconnue");
    };
    bool toutTenu = true;
    for (std::size_t i = 0; i < ops.size(); ++i) {
      const Operation& op = ops[i];
      const Resultat& r = resultats[i];
      if (r.echec || !r.meilleur) {
        std::printf("%s  ÉCHEC de l'opération (voir les messages ci-dessus)\n", Colonne(op.nom, l0).c_str());
        toutTenu = false;
        continue;
      }
      const Mesure& m = *r.meilleur;
      // One line per target: the first carries the operation's time and memory, the others
      // compare the same time with another baseline.
      for (std::size_t k = 0; k < op.cibles.size(); ++k) {
        const Cible& cible = op.cibles[k];
        const double ratio = m.secondes / reference(cible.reference).secondes;
        const bool tempsTenu = ratio <= cible.facteur;
        toutTenu = toutTenu && (tempsTenu || !verdictsTemps);
        std::string ligne = Colonne(k == 0 ? op.nom : std::string(), l0) +
                            Colonne(k == 0 ? Format("%.1f", m.secondes * 1000) : std::string(), l1, true) + "  " +
                            Colonne(NomReference(cible.reference), l2) + Colonne(Format("%.2f", ratio), l3, true) + "  " +
                            Colonne(Format("<= %.1f", cible.facteur), l4) +
                            Colonne(verdictsTemps ? (tempsTenu ? "PASS" : "FAIL") : "-", l5);
        if (k == 0) {
          const bool memoireTenue = m.memoireMo < op.memoireMo;
          toutTenu = toutTenu && memoireTenue;
          ligne += Colonne(Format("%.1f", m.memoireMo), l6, true) + "  " + Colonne(Format("< %.0f", op.memoireMo), l7) +
                   Colonne(memoireTenue ? "PASS" : "FAIL", l8);
        }
        std::printf("%s\n", ligne.c_str());
      }
    }
    if (verdictsTemps && cpSync.meilleur) {
      std::printf("\nRapportées à cp puis sync (information) :");
      const char* separateur = "";
      for (std::size_t i = 0; i < ops.size(); ++i)
        if (ops[i].cibles.front().reference == Reference::Cp && ops[i].preparation != Preparation::Partage &&
            resultats[i].meilleur) {
          std::printf("%s %s %.2f", separateur, ops[i].nom.c_str(), resultats[i].meilleur->secondes / cpSync.meilleur->secondes);
          separateur = ",";
        }
      std::printf("\n");
    }
    if (verdictsTemps && rgEncodage.meilleur) {
      std::printf("\nRapportées à rg --encoding windows-1252 (information) :");
      const char* separateur = "";
      for (std::size_t i = 0; i < ops.size(); ++i)
        for (const Cible& c : ops[i].cibles)
          if (c.reference == Reference::Rg && resultats[i].meilleur) {
            std::printf("%s %s %.2f", separateur, ops[i].nom.c_str(),
                        resultats[i].meilleur->secondes / rgEncodage.meilleur->secondes);
            separateur = ",";
          }
      std::printf("\n");
    }
    if (verdictsTemps) {
      std::printf("\nTemps : meilleur de %d, du fork à la fin de l'enfant ; pour une action dans les fenêtres, du\n"
                  "clic à son effet dessiné.  Mémoire : pic des exécutions ; sa cible porte sur le thème de --memoire\n"
                  "(textes de 65000 caractères, environ 2 Go).\n", essais);
    } else {
      std::printf("\nMode mémoire : les temps sont indicatifs (une seule exécution).\n");
    }
    std::printf("\n%s\n", toutTenu ? "Toutes les cibles sont tenues." : "Des cibles ne sont pas tenues.");
    return toutTenu ? 0 : 1;
  }
};

int Lancer(const Options& options) {
  const std::size_t nbDocuments = options.verifierSeulement ? 50 : options.rapide ? 3000 : 30000;
  const std::size_t longueurTexte = options.memoire ? 65000 : 5000;
  const int essais = (options.verifierSeulement || options.memoire) ? 1 : 5;

  // During a rewrite the folders hold the theme, its fresh copy (which becomes the backup),
  // Temp.dat and the new content: four times the theme.
  const fs::path base = BaseTemporaire();
  const std::uint64_t tailleEstimee = nbDocuments * (longueurTexte + 200) + 64;
  const std::uint64_t besoin = 4 * tailleEstimee + 256 * 1024 * 1024;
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

  std::printf("Génération du thème : %zu documents, textes de %zu caractères, dans %s\n", nbDocuments, longueurTexte,
              temporaire.chemin().c_str());
  std::fflush(stdout);
  const auto debut = Horloge::now();
  banc.jeu = GenererTheme(banc.dossierTheme, nbDocuments, longueurTexte, PointDArret);
  std::printf("Thème écrit : %.1f Mo en %.2f s ; %zu auteurs, %zu mots-clés distincts.\n",
              static_cast<double>(banc.jeu.octets) / Mo,
              std::chrono::duration<double>(Horloge::now() - debut).count(), banc.jeu.nbAuteurs, banc.jeu.nbMotsCles);

  return options.verifierSeulement ? banc.Verifier() : banc.Mesurer(essais);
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
