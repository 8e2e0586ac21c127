// Writing theme files: creation, append, rewriting through Temp.dat, installation with a backup.
//
// Every new content is written completely and flushed under a hidden temporary name in the
// theme's folder, then takes its final name by a rename: a theme file is never missing or partial,
// whatever stops the program.
#include "Interne.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstring>
#include <cstdlib>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

// ---------------------------------------------------------------------------------------------
// File-system steps, each of which a test can make fail
// ---------------------------------------------------------------------------------------------

namespace interne {

namespace {
// Atomic: a large file's buffers are written by a thread of their own.
std::atomic<int> pasCompte{0};
std::atomic<int> pasEchec{0};
} // namespace

// True when the step may go on; false (errno EIO) when a test asked this step to fail.
bool Pas() {
  const int n = ++pasCompte;
  const int echec = pasEchec.load();
  if (echec > 0 && n == echec) {
    errno = EIO;
    return false;
  }
  return true;
}

bool EcrireTout(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    if (!Pas()) return false;
    const ssize_t e = ::write(fd, p, n);
    if (e < 0 && errno == EINTR) continue;
    if (e <= 0) return false;
    p += e;
    n -= static_cast<std::size_t>(e);
  }
  return true;
}

} // namespace interne

namespace {
using namespace interne;

bool Synchroniser(int fd) { return Pas() && ::fdatasync(fd) == 0; }

bool Renommer(const fs::path& de, const fs::path& vers) { return Pas() && ::rename(de.c_str(), vers.c_str()) == 0; }

bool Lier(const fs::path& de, const fs::path& vers) { return Pas() && ::link(de.c_str(), vers.c_str()) == 0; }

void SynchroniserDossier(const fs::path& dossier) {
  const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

constexpr std::string_view PrefixeTemporaire = ".orv-";
constexpr std::string_view SuffixeTemporaire = ".tmp";

fs::path NomTemporaire(const fs::path& dossier) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string nom(PrefixeTemporaire);
  nom += std::to_string(::getpid());
  nom += '-';
  for (int i = 0; i < 12; ++i) nom.push_back(hex[static_cast<int>(Aleatoire() * 16) & 15]);
  nom += SuffixeTemporaire;
  return dossier / nom;
}

constexpr std::size_t TailleTampon = 1 << 20;

} // namespace

namespace essai {
void EchouerAuPas(int n) {
  using namespace interne;
  pasEchec = n;
  pasCompte = 0;
}
int PasComptes() { return interne::pasCompte; }
} // namespace essai

// ---------------------------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------------------------

std::string NomSauvegarde(std::string_view fichier) {
  std::string nom(fichier);
  for (std::size_t p = nom.find(".txt"); p != std::string::npos; p = nom.find(".txt", p + 4)) nom.replace(p, 4, ".old");
  // A backup always ends in ".old": it is never taken for a theme (whose name ends in ".txt" in
  // any letter case), it never replaces one, and the clean-up finds it.
  if (nom.size() > 4 && nom.compare(nom.size() - 4, 4, ".old") == 0 && nom != fichier) return nom;
  return std::string(fichier) + ".old";
}

bool NomFichierSur(std::string_view fichier) {
  return !fichier.empty() && fichier != "." && fichier != ".." && fichier.find('/') == std::string_view::npos &&
         fichier.find('\0') == std::string_view::npos;
}

// ---------------------------------------------------------------------------------------------
// Atomic writer
// ---------------------------------------------------------------------------------------------

EcrivainAtomique::EcrivainAtomique(const fs::path& dossier, std::string_view fichierFinal)
    : dossier_(dossier), final_(dossier / fichierFinal) {
  if (!NomFichierSur(fichierFinal)) {
    erreur_ = true;
    return;
  }
  ouvrir();
}

EcrivainAtomique::EcrivainAtomique(const fs::path& cheminFinal)
    : dossier_(cheminFinal.parent_path()), final_(cheminFinal) {
  if (dossier_.empty()) dossier_ = ".";
  ouvrir();
}

void EcrivainAtomique::ouvrir() {
  for (int essai = 0; essai < 8 && fd_ < 0; ++essai) {
    temporaire_ = NomTemporaire(dossier_);
    if (!Pas()) break;
    fd_ = ::open(temporaire_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    erreur_ = true;
    temporaire_.clear();
  }
}

void EcrivainAtomique::memesDroits(std::uint32_t mode, std::uint32_t proprietaire, std::uint32_t groupe) {
  if (fd_ < 0) return;
  // The owner can only be given by a privileged process; a file of someone else's stays readable
  // by its mode.  The mode comes after the owner, which may clear its set-id bits.
  if (::fchown(fd_, proprietaire, groupe) != 0) {
    // Not allowed: the file stays the user's own.
  }
  if (::fchmod(fd_, static_cast<mode_t>(mode & 07777)) != 0) erreur_ = true;
}

EcrivainAtomique::~EcrivainAtomique() { abandonner(); }

// The thread that writes full buffers while the next one fills.
struct EcrivainAtomique::Fil {
  std::thread fil;
  std::mutex verrou;
  std::condition_variable signal;
  std::string enVol;
  bool aEcrire = false, arret = false, echec = false;

  void attendre() {
    std::unique_lock<std::mutex> v(verrou);
    signal.wait(v, [&] { return !aEcrire; });
  }
  void arreter() {
    {
      std::lock_guard<std::mutex> v(verrou);
      arret = true;
    }
    signal.notify_all();
    if (fil.joinable()) fil.join();
  }
};

bool EcrivainAtomique::ecrireMaintenant(const std::string& octets) {
  if (!EcrireTout(fd_, octets.data(), octets.size())) return false;
  ecrits_ += octets.size();
  // Start the write-back of what is written as it goes, so that the final flush has little
  // left to wait for.
  constexpr std::uint64_t Tranche = 8u << 20;
  if (durable_ && ecrits_ - lances_ >= Tranche) {
    ::sync_file_range(fd_, static_cast<off_t>(lances_), static_cast<off_t>(ecrits_ - lances_), SYNC_FILE_RANGE_WRITE);
    lances_ = ecrits_;
  }
  return true;
}

void EcrivainAtomique::abandonner() {
  if (fil_) {
    fil_->arreter();
    fil_.reset();
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporaire_.empty()) ::unlink(temporaire_.c_str());
  temporaire_.clear();
  erreur_ = true;
}

bool EcrivainAtomique::vider(bool plein) {
  if (erreur_) return false;
  if (!fil_ && plein) {
    // A large file: from now on full buffers are written by a thread of their own.
    fil_ = std::make_unique<Fil>();
    Fil* f = fil_.get();
    f->fil = std::thread([this, f] {
      std::unique_lock<std::mutex> v(f->verrou);
      for (;;) {
        f->signal.wait(v, [&] { return f->aEcrire || f->arret; });
        if (!f->aEcrire) return;
        v.unlock();
        const bool ok = ecrireMaintenant(f->enVol);
        v.lock();
        f->echec = f->echec || !ok;
        f->aEcrire = false;
        f->signal.notify_all();
      }
    });
  }
  if (!fil_) {
    if (!tampon_.empty() && !ecrireMaintenant(tampon_)) erreur_ = true;
    tampon_.clear();
    return !erreur_;
  }
  fil_->attendre();
  if (!tampon_.empty()) {
    {
      std::lock_guard<std::mutex> v(fil_->verrou);
      fil_->enVol.swap(tampon_);
      fil_->aEcrire = true;
    }
    fil_->signal.notify_all();
    tampon_.clear();
  }
  if (!plein) fil_->attendre();
  {
    std::lock_guard<std::mutex> v(fil_->verrou);
    if (fil_->echec) erreur_ = true;
  }
  return !erreur_;
}

void EcrivainAtomique::ecrire(std::string_view octets) {
  if (erreur_) return;
  if (tampon_.size() + octets.size() > TailleTampon) {
    if (octets.size() > TailleTampon) {
      // Larger than a buffer: written at once, after everything before it.
      if (!vider()) return;
      if (!EcrireTout(fd_, octets.data(), octets.size())) erreur_ = true;
      return;
    }
    if (!vider(true)) return;
  }
  tampon_.append(octets);
}

void EcrivainAtomique::copierDe(int source) {
  if (!vider()) return;
  if (::lseek(source, 0, SEEK_SET) < 0) {
    erreur_ = true;
    return;
  }
  bool noyau = true; // copy_file_range when the file systems allow it
  std::string tampon;
  for (;;) {
    if (!Pas()) {
      erreur_ = true;
      return;
    }
    if (noyau) {
      const ssize_t n = ::copy_file_range(source, nullptr, fd_, nullptr, 1 << 26, 0);
      if (n > 0) continue;
      if (n == 0) return;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
        erreur_ = true;
        return;
      }
      noyau = false;
      tampon.resize(TailleTampon);
    }
    const ssize_t n = ::read(source, tampon.data(), tampon.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      erreur_ = true;
      return;
    }
    if (n == 0) return;
    if (!EcrireTout(fd_, tampon.data(), static_cast<std::size_t>(n))) {
      erreur_ = true;
      return;
    }
  }
}

Erreur EcrivainAtomique::valider(bool sansRemplacer, const fs::path& aussiSous) {
  if (!vider() || (durable_ && !Synchroniser(fd_))) {
    abandonner();
    return Erreur::EcritureImpossible;
  }
  const bool ferme = ::close(fd_) == 0;
  fd_ = -1;
  if (!ferme) {
    abandonner();
    return Erreur::EcritureImpossible;
  }
  if (!aussiSous.empty() && !DonnerAussiLeNom(aussiSous)) {
    abandonner();
    return Erreur::EcritureImpossible;
  }
  if (sansRemplacer) {
    // link() refuses an existing name: no file of that name is ever replaced.
    if (!Lier(temporaire_, final_)) {
      const int cause = errno;
      abandonner();
      if (cause == EEXIST) return Erreur::FichierExistant;
      if (cause == ENAMETOOLONG) return Erreur::NomInvalide;
      return Erreur::InstallationImpossible;
    }
    ::unlink(temporaire_.c_str());
  } else if (!Renommer(temporaire_, final_)) {
    const int cause = errno;
    abandonner();
    return cause == EISDIR || cause == ENOTDIR ? Erreur::DossierALaPlace : Erreur::InstallationImpossible;
  }
  temporaire_.clear();
  SynchroniserDossier(dossier_);
  return Erreur::Aucune;
}

bool EcrivainAtomique::DonnerAussiLeNom(const fs::path& chemin) {
  // The content never changes in place (every writer replaces a file by a rename), so a second
  // name for it is as good as a copy.
  const fs::path dossier = chemin.parent_path();
  const fs::path lien = NomTemporaire(dossier);
  if (Lier(temporaire_, lien)) {
    if (Renommer(lien, chemin)) return true;
    ::unlink(lien.c_str());
    return false;
  }
  if (errno != EPERM && errno != EMLINK && errno != EOPNOTSUPP && errno != EXDEV) return false;
  const int source = OuvrirTheme(temporaire_);
  if (source < 0) return false;
  EcrivainAtomique copie(chemin);
  copie.copierDe(source);
  ::close(source);
  return copie.ok() && copie.valider() == Erreur::Aucune;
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

Erreur PreparerCible(const fs::path& dossier, std::string_view fichier, Cible& cible) {
  if (!NomFichierSur(fichier)) return Erreur::NomInvalide;
  cible.nom = dossier / fichier;
  // A theme that is a symbolic link is rewritten where its content lives: the link stays a link.
  char* reel = ::realpath(cible.nom.c_str(), nullptr);
  if (!reel) return Erreur::LectureImpossible;
  cible.reel = reel;
  std::free(reel);
  if (::stat(cible.reel.c_str(), &cible.st) != 0 || !S_ISREG(cible.st.st_mode)) return Erreur::LectureImpossible;
  if (cible.st.st_nlink > 1) {
    // The new content replaces the file by a rename: other names (hard links) would keep the
    // former content.  The program's own second name, Temp.dat, is not one of them.
    struct stat scratch {};
    const bool seulementScratch = cible.st.st_nlink == 2 &&
                                  ::stat((dossier / NomFichierScratch).c_str(), &scratch) == 0 &&
                                  scratch.st_dev == cible.st.st_dev && scratch.st_ino == cible.st.st_ino;
    if (!seulementScratch && !(accordSeparation && accordSeparation(fichier))) return Erreur::LiensMultiples;
  }
  return Erreur::Aucune;
}

void Cible::droits(EcrivainAtomique& e) const {
  e.memesDroits(static_cast<std::uint32_t>(st.st_mode), static_cast<std::uint32_t>(st.st_uid),
                static_cast<std::uint32_t>(st.st_gid));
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

} // namespace

Erreur AjouterDocument(const fs::path& dossier, std::string_view fichier, std::string_view texteDocument) {
  Cible cible;
  if (const Erreur e = PreparerCible(dossier, fichier, cible); e != Erreur::Aucune) return e;
  const int source = OuvrirTheme(cible.reel);
  if (source < 0) return Erreur::LectureImpossible;
  EcrivainAtomique e(cible.reel);
  cible.droits(e);
  e.copierDe(source);
  // A file whose last line lost its line end still gets the record on a line of its own.
  const std::optional<bool> finie = FinitParFinDeLigne(source);
  ::close(source);
  if (!finie) return Erreur::LectureImpossible;
  if (!*finie) e.ecrire(FinLigne);
  e.ligne(texteDocument);
  e.ligne(Separateur);
  if (!e.ok()) return Erreur::EcritureImpossible;
  return e.valider();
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
Erreur Reecrire(const fs::path& dossier, std::string_view fichier, std::int64_t retirer, std::string_view identifiant,
                std::string_view ajout, std::int64_t* ailleurs) {
  Cible cible;
  if (const Erreur e = PreparerCible(dossier, fichier, cible); e != Erreur::Aucune) return e;
  LecteurEnregistrements lecteur(cible.reel);
  if (!lecteur.ouvert()) return Erreur::LectureImpossible;
  EcrivainAtomique nouveau(cible.reel);
  cible.droits(nouveau);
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
    nouveau.ligne(ajout);
    nouveau.ligne(Separateur);
  }
  return InstallerContenu(dossier, fichier, cible, nouveau);
}

// The theme's present content under a temporary name of the folder: a second name for it (its
// content is never changed in place), or a copy where the file system has no hard links.
Erreur PreparerSauvegarde(const fs::path& dossier, const Cible& cible, fs::path& temporaire) {
  temporaire = NomTemporaire(dossier);
  if (Lier(cible.reel, temporaire)) return Erreur::Aucune;
  if (errno != EPERM && errno != EMLINK && errno != EOPNOTSUPP && errno != EXDEV) return Erreur::SauvegardeImpossible;
  const int t = OuvrirTheme(cible.reel);
  if (t < 0) return Erreur::SauvegardeImpossible;
  EcrivainAtomique copie(temporaire);
  copie.copierDe(t);
  ::close(t);
  return copie.ok() && copie.valider() == Erreur::Aucune ? Erreur::Aucune : Erreur::SauvegardeImpossible;
}

} // namespace

namespace interne {

Erreur InstallerContenu(const fs::path& dossier, std::string_view fichier, const Cible& cible,
                        EcrivainAtomique& nouveau) {
  if (!nouveau.ok()) return Erreur::EcritureImpossible;
  // 1. The present content, kept under a temporary name first: the backup of the previous
  //    rewrite stays as it is until the new content is in place.
  fs::path sauvegarde;
  if (const Erreur e = PreparerSauvegarde(dossier, cible, sauvegarde); e != Erreur::Aucune) return e;
  // 2. The new content on disk, also under the name Temp.dat, then renamed over the theme.
  if (const Erreur e = nouveau.valider(false, dossier / NomFichierScratch); e != Erreur::Aucune) {
    ::unlink(sauvegarde.c_str());
    return e;
  }
  // 3. Only now does the backup take its name.  The theme holds its new content whatever happens
  //    here: a backup that cannot take its name leaves the previous one as it was.
  if (!Renommer(sauvegarde, dossier / NomSauvegarde(fichier))) ::unlink(sauvegarde.c_str());
  SynchroniserDossier(dossier);
  return Erreur::Aucune;
}

} // namespace interne

Erreur InstallerFichierTemporaire(const fs::path& dossier, std::string_view fichier) {
  Cible cible;
  if (const Erreur e = PreparerCible(dossier, fichier, cible); e != Erreur::Aucune) return e;
  const int source = OuvrirTheme(dossier / NomFichierScratch);
  if (source < 0) return Erreur::LectureImpossible;
  // A copy of Temp.dat, complete and on disk under a temporary name, then renamed over the theme.
  EcrivainAtomique nouveau(cible.reel);
  cible.droits(nouveau);
  nouveau.copierDe(source);
  ::close(source);
  if (!nouveau.ok()) return Erreur::EcritureImpossible;
  fs::path sauvegarde;
  if (const Erreur e = PreparerSauvegarde(dossier, cible, sauvegarde); e != Erreur::Aucune) return e;
  if (const Erreur e = nouveau.valider(); e != Erreur::Aucune) {
    ::unlink(sauvegarde.c_str());
    return e;
  }
  if (!Renommer(sauvegarde, dossier / NomSauvegarde(fichier))) ::unlink(sauvegarde.c_str());
  SynchroniserDossier(dossier);
  return Erreur::Aucune;
}

Erreur RemplacerDocument(const fs::path& dossier, std::string_view fichier, std::int64_t ligne,
                         std::string_view identifiant, std::string_view texteDocument) {
  Attente attente;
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

Erreur RemplacerMotCle(const fs::path& dossier, std::string_view fichier, std::string_view ancien,
                       std::string_view nouveau) {
  Attente attente;
  Cible cible;
  if (const Erreur e = PreparerCible(dossier, fichier, cible); e != Erreur::Aucune) return e;
  LecteurLignes lecteur(cible.reel);
  if (!lecteur.ouvert()) return Erreur::LectureImpossible;
  EcrivainAtomique contenu(cible.reel);
  cible.droits(contenu);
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
}

void NettoyerFichiersTemporaires(const fs::path& dossier) {
  ::unlink((dossier / NomFichierScratch).c_str());
  std::error_code ec;
  std::vector<fs::path> aSupprimer;
  for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string nom = it->path().filename().string();
    std::error_code ec2;
    if (nom.empty() || !it->is_regular_file(ec2)) continue;
    const bool temporaire = nom.rfind(PrefixeTemporaire, 0) == 0 && nom.size() > SuffixeTemporaire.size() &&
                            nom.compare(nom.size() - SuffixeTemporaire.size(), SuffixeTemporaire.size(),
                                        SuffixeTemporaire) == 0;
    const bool sauvegarde = nom[0] != '.' && nom.size() > 4 && EgalSansCasse(std::string_view(nom).substr(nom.size() - 4), ".old");
    if (temporaire || sauvegarde) aSupprimer.push_back(it->path());
  }
  for (const auto& p : aSupprimer) ::unlink(p.c_str());
}

} // namespace orv
