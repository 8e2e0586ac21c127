// Whole files written safely: every file-system step goes through the hook that tests make fail;
// temporary files get names no other process can guess; a new content takes its final name only
// once it is complete and on disk, and, for a theme, only if the theme is still the file that was
// read.
#include "store/Interne.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <system_error>
#include <vector>
#include <algorithm>
#include <thread>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

// ---------------------------------------------------------------------------------------------
// Descriptors
// ---------------------------------------------------------------------------------------------

Descripteur& Descripteur::operator=(Descripteur&& autre) noexcept {
  if (this != &autre) {
    fermer();
    fd_ = autre.lacher();
  }
  return *this;
}

bool Descripteur::fermerEnVerifiant() {
  if (fd_ < 0) return true;
  return ::close(lacher()) == 0;
}

namespace interne {

namespace {
// Atomic: a large file's buffers are written by a thread of their own.
std::atomic<int> pasCompte{0};
std::atomic<int> pasEchec{0};
std::function<void()> avantEchec;
// The named steps a test asked to fail, each with what runs just before it fails.
std::mutex verrouEtapes;
std::vector<std::pair<std::string, std::function<void()>>> etapesEnEchec;
std::atomic<bool> etapesArmees{false};

constexpr std::string_view PrefixeTemporaire = ".orv-";
constexpr std::string_view SuffixeTemporaire = ".tmp";
} // namespace

// True when the step may go on; false (errno EIO) when a test asked this step to fail.
bool Pas() {
  const int n = ++pasCompte;
  const int echec = pasEchec.load();
  if (echec > 0 && n == echec) {
    if (avantEchec) avantEchec();
    errno = EIO;
    return false;
  }
  return true;
}

bool Etape(std::string_view nom) {
  if (!etapesArmees.load()) return true;
  std::function<void()> avant;
  {
    std::lock_guard<std::mutex> v(verrouEtapes);
    const auto it = std::find_if(etapesEnEchec.begin(), etapesEnEchec.end(),
                                 [&](const auto& e) { return e.first == nom; });
    if (it == etapesEnEchec.end()) return true;
    avant = std::move(it->second);
    etapesEnEchec.erase(it);
    etapesArmees = !etapesEnEchec.empty();
  }
  if (avant) avant();
  errno = EIO;
  return false;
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

fs::path NomTemporaire(const fs::path& dossier) {
  static constexpr char hex[] = "0123456789abcdef";
  unsigned char hasard[8] = {};
  for (std::size_t lu = 0; lu < sizeof hasard;) {
    const ssize_t n = ::getrandom(hasard + lu, sizeof hasard - lu, 0);
    if (n > 0) lu += static_cast<std::size_t>(n);
    else if (errno != EINTR) break; // the clock below still makes the name differ
  }
  const auto horloge = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::string nom(PrefixeTemporaire);
  for (int i = 0; i < 8; ++i) {
    const unsigned octet = hasard[i] ^ static_cast<unsigned char>(horloge >> (8 * i));
    nom.push_back(hex[octet >> 4]);
    nom.push_back(hex[octet & 15]);
  }
  nom += SuffixeTemporaire;
  return dossier / nom;
}

bool EstTemporaire(std::string_view nom) {
  return nom.starts_with(PrefixeTemporaire) && nom.size() > PrefixeTemporaire.size() + SuffixeTemporaire.size() &&
         nom.ends_with(SuffixeTemporaire);
}

} // namespace interne

namespace essai {
void EchouerAuPas(int n, std::function<void()> avant) {
  using namespace interne;
  avantEchec = std::move(avant);
  pasEchec = n;
  pasCompte = 0;
  std::lock_guard<std::mutex> v(verrouEtapes);
  etapesEnEchec.clear();
  etapesArmees = false;
}
void EchouerALEtape(std::string_view etape, std::function<void()> avant) {
  using namespace interne;
  std::lock_guard<std::mutex> v(verrouEtapes);
  etapesEnEchec.emplace_back(std::string(etape), std::move(avant));
  etapesArmees = true;
}
int PasComptes() { return interne::pasCompte; }
} // namespace essai

using namespace interne;

namespace {
constexpr std::size_t TailleTampon = 1 << 20;
} // namespace

// ---------------------------------------------------------------------------------------------
// Atomic writer
// ---------------------------------------------------------------------------------------------

EcrivainAtomique::EcrivainAtomique(const fs::path& dossier, std::string_view fichierFinal)
    : dossier_(dossier), final_(dossier / fichierFinal) {
  if (!NomFichierSur(fichierFinal)) {
    erreur_ = true;
    return;
  }
  ouvrir(0644);
}

EcrivainAtomique::EcrivainAtomique(const fs::path& cheminFinal)
    : dossier_(cheminFinal.parent_path()), final_(cheminFinal) {
  if (dossier_.empty()) dossier_ = ".";
  ouvrir(0644);
}

EcrivainAtomique::EcrivainAtomique(const fs::path& cheminFinal, const struct stat& remplace)
    : dossier_(cheminFinal.parent_path()), final_(cheminFinal) {
  if (dossier_.empty()) dossier_ = ".";
  // Private from its creation: a program that opened it before its mode is given could read it.
  ouvrir(0600);
  if (!fd_.ouvert()) return;
  // The owner can only be given by a privileged process, the group by a member of it.  The mode
  // comes after them, which may clear its set-id bits.
  if (::fchown(fd_, remplace.st_uid, remplace.st_gid) != 0 &&
      ::fchown(fd_, static_cast<uid_t>(-1), remplace.st_gid) != 0) {
    // Not allowed: the file stays the user's own, and the mode below says who else may read it.
  }
  struct stat copie {};
  if (::fstat(fd_, &copie) != 0 || ::fchmod(fd_, ModeDeCopie(remplace, copie)) != 0) erreur_ = true;
}

mode_t ModeDeCopie(const struct stat& original, const struct stat& copie) {
  mode_t m = original.st_mode & 07777;
  // Another owner: the user, who read the original, so nobody more.
  if (copie.st_uid != original.st_uid) m &= ~static_cast<mode_t>(S_ISUID);
  // Another group: its members get only what everybody had.
  if (copie.st_gid != original.st_gid)
    m = (m & ~static_cast<mode_t>(S_IRWXG | S_ISGID)) | ((m & S_IRWXO) << 3);
  return m;
}

void EcrivainAtomique::ouvrir(mode_t mode) {
  for (int essai = 0; essai < 8 && !fd_.ouvert(); ++essai) {
    temporaire_ = NomTemporaire(dossier_);
    if (!Pas()) break;
    // Readable too: what another program appends to it once it bears the theme's name is read back.
    fd_ = Descripteur(::open(temporaire_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!fd_.ouvert() && errno != EEXIST) break;
  }
  // Held until the file has its final name (is closed, for one not flushed): a clean-up meanwhile
  // leaves it alone.
  if (fd_.ouvert()) {
    MarquerEnCours(fd_);
  } else {
    erreur_ = true;
    temporaire_.clear();
  }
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

bool EcrivainAtomique::ecrireMaintenant(std::string_view octets) {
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
  fd_.fermer();
  if (!temporaire_.empty()) ::unlink(temporaire_.c_str());
  temporaire_.clear();
  erreur_ = true;
}

bool EcrivainAtomique::vider(bool plein) {
  if (erreur_) return false;
  if (!fil_ && plein && !sansFil_) {
    // A large file: from now on full buffers are written by a thread of their own.
    auto nouveau = std::make_unique<Fil>();
    Fil* f = nouveau.get();
    try {
      // A thread that cannot start (the limit of threads or of address space reached): the
      // buffers are written here, one after the other, as for a small file.
      if (!Etape("fil")) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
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
      fil_ = std::move(nouveau);
    } catch (const std::system_error&) {
      sansFil_ = true;
    }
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
      // Larger than a buffer: written at once, after everything before it, without a copy.
      if (!vider()) return;
      if (!ecrireMaintenant(octets)) erreur_ = true;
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

Erreur EcrivainAtomique::finirEtNommer(const fs::path& aussiSous) {
  // Everything written, on disk, and under its second name when it has one.  A file not flushed is
  // closed now instead, before it takes its name: a network file system reports at the close what
  // it could not write, and afterwards the file it replaces would be gone.  (A clean-up may then take
  // it before it is named: the rename fails, and says so.)
  const bool ecrit = vider() && (durable_ ? Synchroniser(fd_) : Pas() && fd_.fermerEnVerifiant());
  const Erreur e = !ecrit ? Erreur::EcritureImpossible : aussiSous.empty() ? Erreur::Aucune : DonnerAussiLeNom(aussiSous);
  if (e != Erreur::Aucune) abandonner();
  return e;
}

Erreur EcrivainAtomique::valider(bool sansRemplacer, const fs::path& aussiSous) {
  if (const Erreur e = finirEtNommer(aussiSous); e != Erreur::Aucune) return e;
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
    if (cause != EISDIR && cause != ENOTDIR) return Erreur::InstallationImpossible;
    NoterCirconstances({final_.filename().string(), Obstacle::Dossier, -1});
    return Erreur::DossierALaPlace;
  }
  terminer();
  return Erreur::Aucune;
}

void EcrivainAtomique::terminer() {
  // A flushed file keeps its lock until it has its final name; it is on disk already.  (One not
  // flushed was closed before.)  The new content is in place: a failure the close reports now
  // changes nothing of it, and taken for a failure of the operation it would have the caller
  // redo a change that is done, or throw away the backup of the content it replaced.
  if (fd_.ouvert() && !(fd_.fermerEnVerifiant() && Etape("fermeture"))) {
    // Nothing to undo.
  }
  temporaire_.clear();
  SynchroniserDossier(dossier_);
}

namespace {

bool MemeContenu(const struct stat& a, const struct stat& b) { return EmpreinteDe(a) == EmpreinteDe(b); }

// Appends the bytes [depuis, fin of file) of an open file to the file at `chemin`; false when they
// could not all be written there.
[[nodiscard]] bool ReporterLaFin(int source, std::uint64_t depuis, const fs::path& chemin) {
  if (!Etape("report")) return false;
  // Never through a link nor into a fifo planted at the theme's name meanwhile.
  const Descripteur fd(::open(chemin.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  struct stat st {};
  if (!fd.ouvert() || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::string tampon(1 << 16, '\0');
  bool ok = true;
  for (;;) {
    const ssize_t n = ::pread(source, tampon.data(), tampon.size(), static_cast<off_t>(depuis));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!EcrireTout(fd, tampon.data(), static_cast<std::size_t>(n))) {
      ok = false;
      break;
    }
    depuis += static_cast<std::uint64_t>(n);
  }
  return ::fdatasync(fd) == 0 && ok;
}

} // namespace

namespace interne {

bool ReporterCroissance(int fdLu, const struct stat& lu, const fs::path& chemin) {
  struct stat apres {};
  if (::fstat(fdLu, &apres) != 0) return false;
  return apres.st_size <= lu.st_size || ReporterLaFin(fdLu, static_cast<std::uint64_t>(lu.st_size), chemin);
}

} // namespace interne

Erreur EcrivainAtomique::remplacerSiInchange(const struct stat& lu, int fdLu, const fs::path& aussiSous) {
  if (const Erreur e = finirEtNommer(aussiSous); e != Erreur::Aucune) return e;
  // The new content and the theme swap names in one step; what now bears the temporary name is
  // then checked: still the file that was read, unchanged?  If not, another program changed the
  // theme meanwhile without taking the lock, and the swap is undone: its change stays.
  // The size of the new content: what lies past it after the swap was appended by another program.
  struct stat nous {};
  if (!Pas() || ::fstat(fd_, &nous) != 0) {
    abandonner();
    return Erreur::InstallationImpossible;
  }
  if (::renameat2(AT_FDCWD, temporaire_.c_str(), AT_FDCWD, final_.c_str(), RENAME_EXCHANGE) == 0) {
    struct stat ancien {}, apres {};
    const bool inchange = Etape("verification") && Pas() && ::lstat(temporaire_.c_str(), &ancien) == 0 &&
                          ::fstat(fdLu, &apres) == 0 && ancien.st_dev == lu.st_dev && ancien.st_ino == lu.st_ino &&
                          MemeContenu(apres, lu);
    if (inchange) {
      ::unlink(temporaire_.c_str());
      terminer();
      return Erreur::Aucune;
    }
    if (!Etape("retour") ||
        ::renameat2(AT_FDCWD, temporaire_.c_str(), AT_FDCWD, final_.c_str(), RENAME_EXCHANGE) != 0)
      return MettreDeCoteLAncien();
    // A program that appended to the theme between the two swaps wrote into the new content:
    // those bytes go back to the theme.
    // Those bytes live nowhere else: when they cannot go back, the new content that holds them is
    // kept under a theme's name of its own rather than removed.
    struct stat plus {};
    if (::fstat(fd_, &plus) != 0 ||
        (plus.st_size > nous.st_size && !ReporterLaFin(fd_, static_cast<std::uint64_t>(nous.st_size), final_))) {
      GarderSousUnNomDeTheme();
      return Erreur::ModifieAilleurs;
    }
    abandonner();
    return Erreur::ModifieAilleurs;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
    const int cause = errno;
    abandonner();
    if (cause != EISDIR && cause != ENOTDIR) return Erreur::InstallationImpossible;
    NoterCirconstances({final_.filename().string(), Obstacle::Dossier, -1});
    return Erreur::DossierALaPlace;
  }
  // A file system that cannot swap two names (some network ones): the check comes just before the
  // rename, and bytes appended to the former content in the instant between go after the new one.
  struct stat present {};
  if (::stat(final_.c_str(), &present) != 0 || !MemeContenu(present, lu)) {
    abandonner();
    return Erreur::ModifieAilleurs;
  }
  if (!Renommer(temporaire_, final_)) {
    abandonner();
    return Erreur::InstallationImpossible;
  }
  terminer();
  return Erreur::Aucune;
}

Erreur EcrivainAtomique::MettreDeCoteLAncien() {
  // The swap cannot be undone: the new content stays at the theme's name and the former one,
  // another program's change in it, now bears the temporary name, which a clean-up would take.
  GarderSousUnNomDeTheme();
  return Erreur::AncienContenuMisDeCote;
}

void EcrivainAtomique::GarderSousUnNomDeTheme() {
  // A theme's name of its own, never one that is taken: the next start lists it beside the theme,
  // and the user takes back from it what the other program wrote.
  for (int n = 1; n <= 99; ++n) {
    const fs::path garde = final_.parent_path() / NomAncienContenu(final_.filename().string(), n);
    if (!Pas()) break;
    if (::renameat2(AT_FDCWD, temporaire_.c_str(), AT_FDCWD, garde.c_str(), RENAME_NOREPLACE) == 0) break;
    // A file system that only swaps: a second name, which link() never gives over a taken one.
    if (errno == EINVAL && ::link(temporaire_.c_str(), garde.c_str()) == 0) {
      ::unlink(temporaire_.c_str());
      break;
    }
    if (errno != EEXIST) break;
  }
  // Whatever its name now, the content is not removed.
  temporaire_.clear();
  terminer();
}

namespace interne {

SecondNom DonnerUnSecondNom(const fs::path& de, int source, const fs::path& vers) {
  // The content never changes in place (every writer replaces a file by a rename), so a second
  // name for it is as good as a copy.
  if (Lier(de, vers)) return SecondNom::Lien;
  if (errno != EPERM && errno != EMLINK && errno != EOPNOTSUPP && errno != EXDEV) return SecondNom::Echec;
  const Descripteur ouvert(source >= 0 ? -1 : OuvrirTheme(de));
  if (source < 0 && !ouvert.ouvert()) return SecondNom::Echec;
  // The copy is never readable by more people than the file.
  struct stat st {};
  if (::fstat(source >= 0 ? source : static_cast<int>(ouvert), &st) != 0) return SecondNom::Echec;
  EcrivainAtomique copie(vers, st);
  copie.copierDe(source >= 0 ? source : ouvert);
  return copie.ok() && copie.valider() == Erreur::Aucune ? SecondNom::Copie : SecondNom::Echec;
}

} // namespace interne

Erreur EcrivainAtomique::DonnerAussiLeNom(const fs::path& chemin) {
  const fs::path lien = NomTemporaire(chemin.parent_path());
  if (DonnerUnSecondNom(temporaire_, -1, lien) == SecondNom::Echec) return Erreur::EcritureImpossible;
  if (Renommer(lien, chemin)) return Erreur::Aucune;
  const int cause = errno;
  ::unlink(lien.c_str());
  // What stands at that name is said by its name.
  const Obstacle obstacle = ObstacleDuRenommage(cause, chemin);
  if (obstacle == Obstacle::Systeme) return Erreur::EcritureImpossible;
  NoterCirconstances({chemin.filename().string(), obstacle, -1});
  return Erreur::DossierALaPlace;
}

namespace interne {

Obstacle ObstacleDuRenommage(int cause, const fs::path& chemin) {
  struct stat st {};
  const bool existe = ::lstat(chemin.c_str(), &st) == 0;
  if (cause == EISDIR || cause == ENOTEMPTY || cause == EEXIST || (existe && S_ISDIR(st.st_mode)))
    return Obstacle::Dossier;
  if (existe && (cause == EPERM || cause == EACCES)) return Obstacle::Droits;
  return Obstacle::Systeme;
}

} // namespace interne

} // namespace orv
