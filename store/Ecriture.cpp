// Writing theme files: creation, append, rewriting through Temp.dat, installation with a backup.
//
// Every new content is written completely and flushed under a hidden temporary name in the
// theme's folder, then takes its final name (Fichiers.cpp): a theme file is never missing or
// partial, whatever stops the program.
#include "store/Interne.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

using namespace interne;

// ---------------------------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------------------------

std::string NomSauvegarde(std::string_view fichier) {
  std::string nom(fichier);
  for (std::size_t p = nom.find(".txt"); p != std::string::npos; p = nom.find(".txt", p + 4)) nom.replace(p, 4, ".old");
  // A backup always ends in ".old": it is never taken for a theme (whose name ends in ".txt" in
  // any letter case), it never replaces one, and the clean-up finds it.
  if (nom.size() > 4 && nom.ends_with(".old") && nom != fichier) return nom;
  return std::string(fichier) + ".old";
}

std::string NomAncienContenu(std::string_view fichier, int n) {
  std::string base(fichier);
  if (base.size() > 4 && EgalSansCasse(std::string_view(base).substr(base.size() - 4), ".txt")) base.resize(base.size() - 4);
  base += " (ancien contenu";
  if (n > 1) base += " " + std::to_string(n);
  return base + ").txt";
}

bool NomFichierSur(std::string_view fichier) {
  return !fichier.empty() && fichier != "." && fichier != ".." && fichier.find('/') == std::string_view::npos &&
         fichier.find('\0') == std::string_view::npos;
}

// ---------------------------------------------------------------------------------------------
// The theme a rewrite replaces
// ---------------------------------------------------------------------------------------------

namespace {
std::function<bool(std::string_view)> accordSeparation;
} // namespace

void DefinirAccordSeparation(std::function<bool(std::string_view fichier)> accord) {
  accordSeparation = std::move(accord);
}

namespace interne {

fs::path Cible::lecture() const { return fs::path("/proc/self/fd") / std::to_string(fd); }

namespace {

// Where the theme's content lives: its name, or where its symbolic links lead.  A link is followed
// only when it belongs to the user or to the owner of the folder that holds it (the rule Linux
// applies to links in shared sticky folders): a link that another account planted could lead a
// rewrite into a file that is not a theme, one of the user's private files for instance.
Erreur SuivreLiens(const fs::path& nom, fs::path& reel) {
  fs::path p = nom;
  for (int saut = 0; saut < 40; ++saut) {
    struct stat l {}, d {};
    if (::lstat(p.c_str(), &l) != 0) return Erreur::LectureImpossible;
    if (!S_ISLNK(l.st_mode)) {
      char* r = ::realpath(p.c_str(), nullptr);
      if (!r) return Erreur::LectureImpossible;
      reel = r;
      std::free(r);
      return Erreur::Aucune;
    }
    const fs::path dossier = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    if (::stat(dossier.c_str(), &d) != 0) return Erreur::LectureImpossible;
    if (l.st_uid != ::geteuid() && l.st_uid != d.st_uid) {
      NoterCirconstances({p.filename().string(), Obstacle::LienSymbolique, -1});
      return Erreur::LienEtranger;
    }
    std::string cible(static_cast<std::size_t>(l.st_size > 0 ? l.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), cible.data(), cible.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= cible.size()) return Erreur::LectureImpossible;
    cible.resize(static_cast<std::size_t>(n));
    p = fs::path(cible).is_absolute() ? fs::path(cible) : dossier / cible;
  }
  return Erreur::LectureImpossible; // a loop of links
}

// Whether the file has names that are not the program's own: its name in the folder, Temp.dat,
// the theme's backup and the temporary names of a rewrite in progress are its own; any other name
// (a hard link the user made, here or elsewhere) is not.  The names are those of the folders of
// the theme and of its content.
bool AutresNoms(const fs::path& dossier, std::string_view fichier, const fs::path& reel, int fd) {
  const std::string sauvegarde = NomSauvegarde(fichier);
  std::error_code ec;
  const fs::path dossierReel = reel.parent_path();
  const bool memeDossier = fs::equivalent(dossier, dossierReel, ec) && !ec;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return true;
  nlink_t nomsAMoi = 0;
  for (int k = 0; k < (memeDossier ? 1 : 2); ++k) {
    const fs::path& d = k == 0 ? dossier : dossierReel;
    const bool duTheme = k == 0, duContenu = memeDossier || k == 1;
    for (fs::directory_iterator it(d, ec), fin; !ec && it != fin; it.increment(ec)) {
      const std::string nom = it->path().filename().string();
      struct stat e {};
      if (::lstat(it->path().c_str(), &e) != 0 || e.st_dev != st.st_dev || e.st_ino != st.st_ino) continue;
      const bool aMoi = (duTheme && (nom == NomFichierScratch || nom == sauvegarde || nom == fichier)) ||
                        EstTemporaire(nom) || (duContenu && nom == reel.filename().string());
      if (aMoi) ++nomsAMoi;
    }
  }
  // Counted again after the look: a rewrite in progress may have dropped a name meanwhile.
  if (::fstat(fd, &st) != 0) return true;
  return st.st_nlink > nomsAMoi;
}

} // namespace

Erreur PreparerCible(const fs::path& dossier, std::string_view fichier, Cible& cible) {
  NoterCirconstances({});
  if (!NomFichierSur(fichier)) return Erreur::NomInvalide;
  cible.nom = dossier / fichier;
  // From before the theme is read until its new content is in place, no other writer runs.
  cible.verrou = std::make_unique<VerrouTheme>(dossier, fichier);
  if (const Erreur e = cible.verrou->erreur(); e != Erreur::Aucune) return e;
  // A theme that is a symbolic link is rewritten where its content lives: the link stays a link.
  if (const Erreur e = SuivreLiens(cible.nom, cible.reel); e != Erreur::Aucune) return e;
  cible.fd = Descripteur(OuvrirTheme(cible.reel));
  if (!cible.fd.ouvert() || ::fstat(cible.fd, &cible.st) != 0) return Erreur::LectureImpossible;
  // A shared lock on the content read keeps a clean-up from taking the backup's temporary name,
  // which is a second name of this file.
  struct flock partage {};
  partage.l_type = F_RDLCK;
  partage.l_whence = SEEK_SET;
  (void)::fcntl(cible.fd, F_OFD_SETLK, &partage);
  // The new content replaces the file by a rename: other names (hard links) would keep the former
  // content.  The program's own names (Temp.dat, the backup, a temporary name of a rewrite that
  // another program is finishing) are not such names.
  if (cible.st.st_nlink > 1 && AutresNoms(dossier, fichier, cible.reel, cible.fd) &&
      !(accordSeparation && accordSeparation(fichier)))
    return Erreur::LiensMultiples;
  return Erreur::Aucune;
}

} // namespace interne

// ---------------------------------------------------------------------------------------------
// Creation and append
// ---------------------------------------------------------------------------------------------

Erreur CreerTheme(const fs::path& dossier, std::string_view fichier, std::string_view titre) {
  if (!NomFichierSur(fichier)) return Erreur::NomInvalide;
  EcrivainAtomique e(dossier, fichier);
  e.ecrire(EnTeteTheme);
  e.ligne(titre);
  e.ligne(Separateur);
  if (!e.ok()) return Erreur::EcritureImpossible;
  return e.valider(true);
}

namespace {

// Whether the file ends with a line end (or is empty); nothing when its last byte cannot be read.
std::optional<bool> FinitParFinDeLigne(int fd) {
  const off_t taille = ::lseek(fd, 0, SEEK_END);
  if (taille < 0) return std::nullopt;
  if (taille == 0) return true;
  char c = 0;
  if (!Pas() || ::pread(fd, &c, 1, taille - 1) != 1) return std::nullopt;
  return c == '\n' || c == '\r';
}

// A theme file emptied by another program has lost its title line: a record appended as it is
// would take its place and could never be read back.  The header comes first, the theme's title
// taken from its file name.
void EnTeteSiVide(const Cible& cible, std::string_view fichier, EcrivainAtomique& e) {
  if (cible.st.st_size != 0) return;
  std::string_view titre = fichier;
  if (titre.size() > 4 && EgalSansCasse(titre.substr(titre.size() - 4), ".txt")) titre.remove_suffix(4);
  e.ecrire(EnTeteTheme);
  e.ligne(titre);
  e.ligne(Separateur);
}

} // namespace

Erreur AjouterDocument(const fs::path& dossier, std::string_view fichier, std::string_view texteDocument) {
  return Recommencer([&] {
    Cible cible;
    if (const Erreur e = PreparerCible(dossier, fichier, cible); e != Erreur::Aucune) return e;
    EcrivainAtomique e(cible.reel, cible.st);
    e.copierDe(cible.fd);
    // A file whose last line lost its line end still gets the record on a line of its own.
    const std::optional<bool> finie = FinitParFinDeLigne(cible.fd);
    if (!finie) return Erreur::LectureImpossible;
    if (!*finie) e.ecrire(FinLigne);
    EnTeteSiVide(cible, fichier, e);
    e.ligne(texteDocument);
    e.ligne(Separateur);
    if (!e.ok()) return Erreur::EcritureImpossible;
    const Erreur r = e.remplacerSiInchange(cible.st, cible.fd, {});
    if (r != Erreur::Aucune) return r;
    if (!ReporterCroissance(cible.fd, cible.st, cible.reel)) {
      NoterCirconstances({});
      return Erreur::ReportImpossible;
    }
    return Erreur::Aucune;
  });
}

// ---------------------------------------------------------------------------------------------
// Rewriting through Temp.dat
// ---------------------------------------------------------------------------------------------

namespace {

// The theme without the record whose first line is line `retirer` and that bears `identifiant`
// (nothing is left out when retirer is 0), with the record `ajout` at the end when it is not
// empty, installed in the theme's place.  The record left out is the whole piece the record reader
// gives, complete or not.  When line `retirer` is not such a record nothing is installed, the
// answer is DocumentIntrouvable and `ailleurs` receives the first line of the first record of that
// identifier (0 when there is none).
Erreur ReecrireLigneALigne(const fs::path& dossier, std::string_view fichier, Cible& cible, std::int64_t retirer,
                           std::string_view identifiant, std::string_view ajout, std::int64_t* ailleurs) {
  LecteurEnregistrements lecteur(cible.lecture());
  if (!lecteur.ouvert()) return Erreur::LectureImpossible;
  EcrivainAtomique nouveau(cible.reel, cible.st);
  bool retire = false, dansLeRetire = false;
  std::int64_t premier = 0;
  std::string_view l;
  while (lecteur.lire(l) && nouveau.ok()) {
    if (lecteur.debutDePiece()) {
      const Piece& p = lecteur.piece();
      dansLeRetire = false;
      if (p.enregistrement() && p.identifiant == identifiant) {
        if (premier == 0) premier = p.premiereLigne;
        if (retirer > 0 && !retire && p.premiereLigne == retirer) dansLeRetire = retire = true;
      }
    }
    if (!dansLeRetire) nouveau.ligne(l);
  }
  if (lecteur.erreur()) return Erreur::LectureImpossible;
  if (!nouveau.ok()) return Erreur::EcritureImpossible;
  if (retirer > 0 && !retire) {
    if (ailleurs) *ailleurs = premier;
    return Erreur::DocumentIntrouvable;
  }
  if (!ajout.empty()) {
    EnTeteSiVide(cible, fichier, nouveau);
    nouveau.ligne(ajout);
    nouveau.ligne(Separateur);
  }
  return InstallerContenu(dossier, fichier, cible, nouveau);
}

// Whether, in the m bytes at p, every CR is followed by a LF and every LF preceded by a CR; a loop
// the compiler vectorises.
bool PairesEnCrLf(const char* p, std::size_t m) {
  unsigned char ecart = 0;
  for (std::size_t i = 0; i + 1 < m; ++i) ecart |= static_cast<unsigned char>((p[i] == '\r') != (p[i + 1] == '\n'));
  return ecart == 0;
}

// Reecrire without a step per line, for a theme whose lines all end with CR LF (every theme this
// program writes): read in blocks of 1 MB, the line `retirer` found by counting the line ends of
// each block, the record that begins there found line by line, and every other block checked and
// written as it is.  Nothing when the theme is not such a file, when line `retirer` is not that
// record or when the record does not fit in a block: Reecrire then goes line by line.
std::optional<Erreur> ReecrireParBlocs(const fs::path& dossier, std::string_view fichier, Cible& cible,
                                       std::int64_t retirer, std::string_view identifiant, std::string_view ajout) {
  if (retirer == 1) return std::nullopt; // the header is never a record
  const auto taille = static_cast<std::uint64_t>(cible.st.st_size);
  // A buffer of the writer: its thread writes one while the next is read.
  constexpr std::size_t Tranche = std::size_t{1} << 20;
  std::string tampon(Tranche + 1, '\0'); // a block and the byte after it
  const char* const b = tampon.data();
  // Bytes from `pos` on, as many as the buffer holds; false when they cannot be read.
  const auto lire = [&](std::uint64_t pos, std::size_t& n) {
    n = 0;
    while (n < tampon.size() && pos + n < taille) {
      const ssize_t r = ::pread(cible.fd, tampon.data() + n, tampon.size() - n, static_cast<off_t>(pos + n));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false; // unreadable, or cut short meanwhile
      n += static_cast<std::size_t>(r);
    }
    return true;
  };
  EcrivainAtomique nouveau(cible.reel, cible.st);
  // The bytes of one of the two parts kept (before the record, after it): each block checked
  // for CR LF with the byte after it when the part goes on, then written.
  char dernier = '\n', avantDernier = '\r'; // of the part so far; an empty part ends well
  bool debutDePartie = true;
  const auto garder = [&](const char* p, std::size_t n, bool suite) {
    if (n == 0) return true;
    if (debutDePartie && p[0] == '\n') return false;
    if (!debutDePartie && dernier == '\r' && p[0] != '\n') return false;
    if (!debutDePartie && dernier != '\r' && p[0] == '\n') return false;
    if (!PairesEnCrLf(p, suite ? n + 1 : n)) return false;
    debutDePartie = false;
    avantDernier = n >= 2 ? p[n - 2] : dernier;
    dernier = p[n - 1];
    nouveau.ecrire(std::string_view(p, n)); // a failure to write is told at the end
    return true;
  };
  const auto finDePartie = [&] {
    const bool bien = debutDePartie || (avantDernier == '\r' && dernier == '\n');
    debutDePartie = true;
    dernier = '\n';
    avantDernier = '\r';
    return bien;
  };
  std::uint64_t pos = 0;
  std::size_t n = 0;
  // 1. Up to the record, and the record found.
  if (retirer > 1) {
    auto reste = static_cast<std::uint64_t>(retirer - 1);
    for (;;) {
      if (!lire(pos, n)) return Erreur::LectureImpossible;
      if (n == 0) return std::nullopt; // fewer lines
      const std::size_t bloc = std::min(n, Tranche);
      // A LF, or a CR that no LF follows (the LF of a CR LF is counted, the CR not).
      std::uint64_t fins = 0;
      for (std::size_t i = 0; i + 1 < bloc; ++i) fins += (b[i] == '\n') | ((b[i] == '\r') & (b[i + 1] != '\n'));
      fins += b[bloc - 1] == '\n' || (b[bloc - 1] == '\r' && (n == bloc || b[bloc] != '\n'));
      if (fins < reste) {
        reste -= fins;
        if (!garder(b, bloc, n > bloc)) return std::nullopt;
        if (!nouveau.ok()) return Erreur::EcritureImpossible;
        pos += bloc;
        continue;
      }
      const char* const fin = b + n;
      const bool finDuFichier = pos + n == taille;
      const char* p = b;
      for (; reste > 0; --reste) p = ApresFinDeLigne(ChercherFinDeLigne(p, fin), fin);
      const char* q = ChercherFinDeLigne(p, fin);
      if (q == fin && !finDuFichier) return std::nullopt;
      const std::string_view ligne(p, static_cast<std::size_t>(q - p));
      if (p == fin || !ligne.starts_with(TagId) || ligne.substr(TagId.size()) != identifiant) return std::nullopt;
      if (!garder(b, static_cast<std::size_t>(p - b), false) || !finDePartie()) return std::nullopt;
      // The record goes up to its separator line, included, or up to the next "[ID]" line or the end.
      const char* apres = fin;
      while (q != fin) {
        const char* r = ApresFinDeLigne(q, fin);
        q = ChercherFinDeLigne(r, fin);
        if (q == fin && !finDuFichier) return std::nullopt; // longer than a block
        const std::string_view suivante(r, static_cast<std::size_t>(q - r));
        if (suivante.starts_with(TagId)) {
          apres = r;
          break;
        }
        if (suivante == Separateur) {
          apres = q == fin ? fin : ApresFinDeLigne(q, fin);
          break;
        }
      }
      if (apres == fin && !finDuFichier) return std::nullopt;
      pos += static_cast<std::uint64_t>(apres - b);
      break;
    }
  }
  // 2. The rest of the theme.
  for (;;) {
    if (!lire(pos, n)) return Erreur::LectureImpossible;
    if (n == 0) break;
    const std::size_t bloc = std::min(n, Tranche);
    if (!garder(b, bloc, n > bloc)) return std::nullopt;
    if (!nouveau.ok()) return Erreur::EcritureImpossible;
    pos += bloc;
  }
  if (!finDePartie()) return std::nullopt;
  if (!nouveau.ok()) return Erreur::EcritureImpossible;
  if (!ajout.empty()) {
    EnTeteSiVide(cible, fichier, nouveau);
    nouveau.ligne(ajout);
    nouveau.ligne(Separateur);
  }
  return InstallerContenu(dossier, fichier, cible, nouveau);
}

// The theme without the record whose first line is line `retirer`, with `ajout` at the end: see
// ReecrireLigneALigne, which ReecrireParBlocs spares most themes.
Erreur Reecrire(const fs::path& dossier, std::string_view fichier, std::int64_t retirer, std::string_view identifiant,
                std::string_view ajout, std::int64_t* ailleurs) {
  // One preparation for both ways: the theme's lock is held and the question of its other names
  // asked once, even when the blocks give way to the lines.
  Cible cible;
  if (const Erreur e = PreparerCible(dossier, fichier, cible); e != Erreur::Aucune) return e;
  if (const auto e = ReecrireParBlocs(dossier, fichier, cible, retirer, identifiant, ajout)) return *e;
  return ReecrireLigneALigne(dossier, fichier, cible, retirer, identifiant, ajout, ailleurs);
}

// The theme's present content under a temporary name of the folder: a second name for it (its
// content is never changed in place), or a copy where the file system has no hard links.
Erreur PreparerSauvegarde(const fs::path& dossier, const Cible& cible, fs::path& temporaire) {
  temporaire = NomTemporaire(dossier);
  if (!Etape("sauvegarde")) return Erreur::SauvegardeImpossible;
  switch (DonnerUnSecondNom(cible.reel, cible.fd, temporaire)) {
  case SecondNom::Echec: {
    // A theme that another program replaced meanwhile was not read as it is now: the work is done
    // again on its new content, rather than reported as a backup that cannot be made.
    struct stat present {};
    if (::stat(cible.reel.c_str(), &present) != 0 || present.st_dev != cible.st.st_dev ||
        present.st_ino != cible.st.st_ino)
      return Erreur::ModifieAilleurs;
    return Erreur::SauvegardeImpossible;
  }
  case SecondNom::Copie: return Erreur::Aucune; // a copy of the descriptor read: the content read
  case SecondNom::Lien: break;
  }
  // The name must still have led to the content that was read.
  struct stat lie {};
  if (::lstat(temporaire.c_str(), &lie) == 0 && lie.st_dev == cible.st.st_dev && lie.st_ino == cible.st.st_ino)
    return Erreur::Aucune;
  ::unlink(temporaire.c_str());
  return Erreur::ModifieAilleurs;
}

} // namespace

namespace interne {

Erreur InstallerContenu(const fs::path& dossier, std::string_view fichier, const Cible& cible,
                        EcrivainAtomique& nouveau, bool aussiTempDat) {
  if (!nouveau.ok()) return Erreur::EcritureImpossible;
  // 1. The present content, kept under a temporary name first: the backup of the previous
  //    rewrite stays as it is until the new content is in place.
  //    A backup that cannot be made does not stop the change: the user is told that there is none.
  fs::path sauvegarde;
  switch (PreparerSauvegarde(dossier, cible, sauvegarde)) {
  case Erreur::Aucune: break;
  case Erreur::ModifieAilleurs: return Erreur::ModifieAilleurs;
  default: sauvegarde.clear(); break;
  }
  // 2. The new content on disk, also under the name Temp.dat, then put at the theme's name if the
  //    theme is still what was read.
  if (const Erreur e =
          nouveau.remplacerSiInchange(cible.st, cible.fd, aussiTempDat ? dossier / NomFichierScratch : fs::path());
      e != Erreur::Aucune) {
    if (!sauvegarde.empty()) ::unlink(sauvegarde.c_str());
    return e;
  }
  // 3. Only now does the backup take its name.  The theme holds its new content whatever happens
  //    here: a backup that cannot take its name leaves the previous one as it was, and the user is
  //    told that the content just replaced has no backup, and what stood in the way.
  const std::string nomSauvegarde = NomSauvegarde(fichier);
  bool sauvegardee = !sauvegarde.empty();
  if (!sauvegardee) {
    NoterCirconstances({});
  } else if (!Renommer(sauvegarde, dossier / nomSauvegarde)) {
    const int cause = errno;
    ::unlink(sauvegarde.c_str());
    NoterCirconstances({nomSauvegarde, ObstacleDuRenommage(cause, dossier / nomSauvegarde), -1});
    sauvegardee = false;
  }
  SynchroniserDossier(dossier);
  if (!ReporterCroissance(cible.fd, cible.st, cible.reel)) {
    // The former content, which holds those bytes, is the backup when there is one.
    NoterCirconstances({sauvegardee ? nomSauvegarde : std::string()});
    return Erreur::ReportImpossible;
  }
  return sauvegardee ? Erreur::Aucune : Erreur::SansSauvegarde;
}

} // namespace interne

Erreur InstallerFichierTemporaire(const fs::path& dossier, std::string_view fichier) {
  return Recommencer([&] {
    Cible cible;
    if (const Erreur e = PreparerCible(dossier, fichier, cible); e != Erreur::Aucune) return e;
    const Descripteur source(OuvrirTheme(dossier / NomFichierScratch));
    if (!source.ouvert()) return Erreur::LectureImpossible;
    // A copy of Temp.dat, complete and on disk under a temporary name, then put in the theme's place.
    EcrivainAtomique nouveau(cible.reel, cible.st);
    nouveau.copierDe(source);
    if (!nouveau.ok()) return Erreur::EcritureImpossible;
    return InstallerContenu(dossier, fichier, cible, nouveau, false);
  });
}

Erreur RemplacerDocument(const fs::path& dossier, std::string_view fichier, std::int64_t ligne,
                         std::string_view identifiant, std::string_view texteDocument) {
  Attente attente;
  return Recommencer([&] {
    if (ligne <= 0)
      return texteDocument.empty() ? Erreur::Aucune : Reecrire(dossier, fichier, 0, {}, texteDocument, nullptr);
    std::int64_t ailleurs = 0;
    const Erreur e = Reecrire(dossier, fichier, ligne, identifiant, texteDocument, &ailleurs);
    if (e != Erreur::DocumentIntrouvable) return e;
    // The record is no longer at that line (the file changed since it was displayed): the first
    // record of its identifier, as a display would find it now, or none.
    if (ailleurs > 0) return Reecrire(dossier, fichier, ailleurs, identifiant, texteDocument, nullptr);
    return texteDocument.empty() ? Erreur::DocumentIntrouvable
                                 : Reecrire(dossier, fichier, 0, {}, texteDocument, nullptr);
  });
}

Erreur RetirerDocument(const fs::path& dossier, std::string_view fichier, std::int64_t ligne,
                       std::string_view identifiant) {
  if (ligne <= 0) {
    Attente attente;
    return Erreur::Aucune;
  }
  return RemplacerDocument(dossier, fichier, ligne, identifiant, {});
}

std::string RemplacerMotCleDansValeur(std::string_view valeur, std::string_view ancien, std::string_view nouveau) {
  std::string v;
  v.reserve(valeur.size() + 2);
  v.push_back('/');
  v.append(valeur);
  v.push_back('/');
  const auto entoure = [](std::string_view mot) {
    std::string r;
    r.reserve(mot.size() + 2);
    r.push_back('/');
    r.append(mot);
    r.push_back('/');
    return r;
  };
  const std::string cherche = entoure(ancien);
  if (!ancien.empty() && v.find(cherche) != std::string::npos) {
    const std::string remplace = entoure(nouveau);
    std::string r;
    std::size_t p = 0;
    for (std::size_t q = v.find(cherche); q != std::string::npos; q = v.find(cherche, p)) {
      r.append(v, p, q - p);
      r.append(remplace);
      p = q + cherche.size();
    }
    r.append(v, p);
    v.clear();
    for (std::size_t i = 0; i < r.size(); ++i) {
      v.push_back(r[i]);
      if (r[i] == '/' && i + 1 < r.size() && r[i + 1] == '/') ++i; // "//" -> "/", without overlap
    }
  }
  if (!v.empty() && v.front() == '/') v.erase(0, 1);
  if (!v.empty() && v.back() == '/') v.pop_back();
  return v;
}

namespace {

// RemplacerMotCle without a step per line, for a theme whose lines all end with CR LF (every theme
// this program writes): read in blocks of 1 MB cut after their last line end, only the keyword lines
// that hold the old keyword rewritten, every other byte written as it is.  Nothing when the theme
// is not such a file or one of its lines is longer than a block: RemplacerMotCle then goes line by
// line.
std::optional<Erreur> RemplacerMotCleParBlocs(const fs::path& dossier, std::string_view fichier, Cible& cible,
                                              std::string_view ancien, std::string_view nouveau) {
  const auto taille = static_cast<std::uint64_t>(cible.st.st_size);
  constexpr std::size_t Tranche = std::size_t{1} << 20;
  std::string tampon(Tranche, '\0');
  EcrivainAtomique contenu(cible.reel, cible.st);
  std::string valeur;
  for (std::uint64_t pos = 0; pos < taille;) {
    std::size_t n = 0;
    while (n < tampon.size() && pos + n < taille) {
      const ssize_t r = ::pread(cible.fd, tampon.data() + n, tampon.size() - n, static_cast<off_t>(pos + n));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return Erreur::LectureImpossible; // unreadable, or cut short meanwhile
      n += static_cast<std::size_t>(r);
    }
    // The block up to its last line end: the file's last line must have one too.
    const char* const b = tampon.data();
    const void* dernier = ::memrchr(b, '\n', n);
    if (dernier == nullptr) return std::nullopt;
    const std::size_t bloc = static_cast<std::size_t>(static_cast<const char*>(dernier) - b) + 1;
    if (pos + n == taille && bloc != n) return std::nullopt;
    if (b[0] == '\n' || !PairesEnCrLf(b, bloc)) return std::nullopt;
    const std::string_view octets(b, bloc);
    // Only a keyword line that holds the old keyword can change (an empty one, or one across a line
    // end, changes nothing).  Keyword lines are found by their tag after a line end.
    const bool possible = !ancien.empty() && ancien.find_first_of("\r\n") == std::string_view::npos;
    std::size_t ecrit = 0;
    // A "[" is rare in a text: each one found, the line it begins is looked at.
    const auto ligneSuivante = [&](std::size_t depuis) -> std::size_t {
      for (std::size_t p = depuis + 1; p < bloc;) {
        const void* t = std::memchr(b + p, '[', bloc - p);
        if (t == nullptr) break;
        p = static_cast<std::size_t>(static_cast<const char*>(t) - b);
        if (b[p - 1] == '\n' && octets.substr(p).starts_with(TagMotsCles)) return p;
        ++p;
      }
      return std::string_view::npos;
    };
    std::size_t debut = !possible                          ? std::string_view::npos
                        : octets.starts_with(TagMotsCles) ? 0
                                                          : ligneSuivante(0);
    while (debut != std::string_view::npos) {
      const std::size_t fin = octets.find('\r', debut);
      const std::string_view avant = octets.substr(debut + TagMotsCles.size(), fin - debut - TagMotsCles.size());
      if (avant.find(ancien) != std::string_view::npos) {
        valeur = RemplacerMotCleDansValeur(avant, ancien, nouveau);
        if (valeur != avant) {
          contenu.ecrire(octets.substr(ecrit, debut + TagMotsCles.size() - ecrit));
          contenu.ecrire(valeur);
          ecrit = fin;
        }
      }
      debut = ligneSuivante(fin);
    }
    contenu.ecrire(octets.substr(ecrit));
    if (!contenu.ok()) return Erreur::EcritureImpossible;
    pos += bloc;
  }
  return InstallerContenu(dossier, fichier, cible, contenu);
}

} // namespace

Erreur RemplacerMotCle(const fs::path& dossier, std::string_view fichier, std::string_view ancien,
                       std::string_view nouveau) {
  Attente attente;
  return Recommencer([&] {
    // One preparation for both ways (see Reecrire).
    Cible cible;
    if (const Erreur e = PreparerCible(dossier, fichier, cible); e != Erreur::Aucune) return e;
    if (const auto e = RemplacerMotCleParBlocs(dossier, fichier, cible, ancien, nouveau)) return *e;
    LecteurLignes lecteur(cible.lecture());
    if (!lecteur.ouvert()) return Erreur::LectureImpossible;
    EcrivainAtomique contenu(cible.reel, cible.st);
    std::string ligneModifiee;
    std::string_view l;
    while (lecteur.lire(l) && contenu.ok()) {
      if (l.starts_with(TagMotsCles)) {
        ligneModifiee.assign(TagMotsCles);
        ligneModifiee.append(RemplacerMotCleDansValeur(l.substr(TagMotsCles.size()), ancien, nouveau));
        contenu.ligne(ligneModifiee);
      } else {
        contenu.ligne(l);
      }
    }
    if (lecteur.erreur()) return Erreur::LectureImpossible;
    return InstallerContenu(dossier, fichier, cible, contenu);
  });
}

void NettoyerFichiersTemporaires(const fs::path& dossier) {
  // Temp.dat and the backups belong to the editing windows open on the folder: they go when the
  // last one closes, and only when that is certain; the certainty is held until the end, so that
  // no window opens meanwhile.  A temporary file goes when its own lock, actually taken, says that
  // no live process holds it.
  const SeulSurLeDossier seul(dossier);
  const bool derniere = seul.certain();
  if (derniere) ::unlink((dossier / NomFichierScratch).c_str());
  // A second name of the lock file is what remains of its making by a program stopped meanwhile.
  struct stat verrous {};
  const bool avecVerrous = ::lstat((dossier / NomFichierVerrous).c_str(), &verrous) == 0;
  std::error_code ec;
  std::vector<fs::path> aSupprimer;
  for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string nom = it->path().filename().string();
    std::error_code ec2;
    if (nom.empty() || !it->is_regular_file(ec2)) continue;
    const bool sauvegarde = nom[0] != '.' && nom.size() > 4 && EgalSansCasse(std::string_view(nom).substr(nom.size() - 4), ".old");
    struct stat st {};
    const bool resteDuVerrou = EstTemporaire(nom) && avecVerrous && ::lstat(it->path().c_str(), &st) == 0 &&
                               st.st_dev == verrous.st_dev && st.st_ino == verrous.st_ino;
    if ((EstTemporaire(nom) && (resteDuVerrou || Abandonne(it->path()))) || (sauvegarde && derniere))
      aSupprimer.push_back(it->path());
  }
  for (const auto& p : aSupprimer) ::unlink(p.c_str());
}

} // namespace orv
