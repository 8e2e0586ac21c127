// The locks of a shared folder: sessions of the editing windows, rewrites of a theme, temporary
// files in progress; the lock file itself, made usable by every account that may write the folder.
#include "store/Verrous.h"

#include "store/Interne.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orv {

namespace {

std::atomic<long long> delaiVerrouMs{2000};
std::atomic<bool> sansVerrous{false};

// Where each theme's last writer notes the instant it took the theme: 4096 slots of 16 bytes.
constexpr long long Emplacements = 4096;
constexpr long long TailleEmplacement = 16;

// The mode the lock file needs: read and write for the owner, and for the group and the others
// when they may write the folder (a private folder keeps it private).
mode_t ModeVoulu(const struct stat& dossier) {
  mode_t m = S_IRUSR | S_IWUSR;
  if (dossier.st_mode & S_IWGRP) m |= S_IRGRP | S_IWGRP;
  if (dossier.st_mode & S_IWOTH) m |= S_IROTH | S_IWOTH;
  return m;
}

// Gives a lock file of the user's its owner group and mode for the folder's sharing.  A file with
// other names is left as it is (its mode would be theirs too).
void DonnerLeMode(int fd, const struct stat& st, const fs::path& dossier) {
  struct stat dos {};
  if (st.st_uid != ::geteuid() || st.st_nlink > 1 || ::stat(dossier.c_str(), &dos) != 0) return;
  // In a folder shared by a group without the set-group-ID bit, the file takes the folder's group.
  if ((dos.st_mode & S_IWGRP) && st.st_gid != dos.st_gid && ::fchown(fd, static_cast<uid_t>(-1), dos.st_gid) != 0) {
    // Not a member of that group: the mode below still says who may use it.
  }
  const mode_t voulu = ModeVoulu(dos);
  if ((st.st_mode & 07777) != voulu && ::fchmod(fd, voulu) != 0) {
    // Kept as it is: an account that cannot use it is told so.
  }
}

// A new lock file appears at its name with its final mode already: made under a name of its own,
// given its mode, then linked in place (never over a lock file that another program made
// meanwhile).  Where the file system has no hard links it is made in place, and another account
// that opens it before its mode is given is refused and told so.
int CreerVerrous(const fs::path& dossier, int drapeaux) {
  const fs::path chemin = dossier / NomFichierVerrous;
  const fs::path provisoire = interne::NomTemporaire(dossier);
  const int fd = ::open(provisoire.c_str(), drapeaux | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
  if (fd < 0) return ::open(chemin.c_str(), drapeaux | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
  struct stat st {};
  if (::fstat(fd, &st) == 0) DonnerLeMode(fd, st, dossier);
  const bool lie = ::link(provisoire.c_str(), chemin.c_str()) == 0;
  const int cause = errno;
  ::unlink(provisoire.c_str());
  if (lie) return fd;
  ::close(fd);
  if (cause == EEXIST) {
    errno = EEXIST;
    return -1;
  }
  return ::open(chemin.c_str(), drapeaux | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
}

// The lock file opened for reading and writing, made first when it is missing; never through a
// symbolic link, never a fifo or a device (which could block or act on their opening).  Its mode
// is set, by its owner, to what the folder's sharing needs, whatever the umask of whoever made it.
Descripteur OuvrirVerrous(const fs::path& dossier, Obstacle& obstacle) {
  const fs::path chemin = dossier / NomFichierVerrous;
  constexpr int Drapeaux = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = -1;
  for (int essai = 0; essai < 4 && fd < 0; ++essai) {
    fd = ::open(chemin.c_str(), Drapeaux);
    if (fd >= 0 || errno != ENOENT) break;
    fd = CreerVerrous(dossier, Drapeaux);
    if (fd >= 0 || errno != EEXIST) break;
  }
  if (fd < 0) {
    const int cause = errno;
    struct stat present {};
    const bool existe = ::lstat(chemin.c_str(), &present) == 0;
    if (existe && S_ISLNK(present.st_mode)) obstacle = Obstacle::LienSymbolique;
    else if (existe && S_ISDIR(present.st_mode)) obstacle = Obstacle::Dossier;
    else if (existe && !S_ISREG(present.st_mode)) obstacle = Obstacle::Special;
    else if (cause == EACCES || cause == EPERM) obstacle = existe ? Obstacle::Droits : Obstacle::DossierProtege;
    else if (cause == EROFS) obstacle = Obstacle::DossierProtege;
    else if (cause == ELOOP) obstacle = Obstacle::LienSymbolique;
    else if (cause == EISDIR) obstacle = Obstacle::Dossier;
    else if (cause == ENXIO) obstacle = Obstacle::Special;
    else obstacle = Obstacle::Systeme;
    return {};
  }
  Descripteur d(fd);
  struct stat st {};
  if (::fstat(d, &st) != 0 || !S_ISREG(st.st_mode)) {
    obstacle = Obstacle::Special;
    return {};
  }
  // A lock file left with another mode (by an earlier version, or the user) is set right by its owner.
  DonnerLeMode(d, st, dossier);
  obstacle = Obstacle::Aucun;
  return d;
}

// An open file description lock on one byte (or the whole file for longueur 0).
bool Poser(int fd, short type, long long debut, long long longueur) {
  if (sansVerrous.load()) {
    errno = ENOLCK;
    return false;
  }
  struct flock f {};
  f.l_type = type;
  f.l_whence = SEEK_SET;
  f.l_start = static_cast<off_t>(debut);
  f.l_len = static_cast<off_t>(longueur);
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &f) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// A failure of Poser that means another program holds the lock.
bool Tenu(int cause) { return cause == EAGAIN || cause == EACCES; }
// A failure of Poser that means the file system has no such locks.
bool NonSupporte(int cause) { return cause == ENOLCK || cause == EINVAL || cause == EOPNOTSUPP || cause == ENOSYS; }

// Takes a lock, waiting at most the set delay while another program holds it.  The answer: 0 when
// taken, else the errno of the last try.
int PoserEnAttendant(int fd, short type, long long debut, long long longueur) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(delaiVerrouMs.load());
  for (;;) {
    if (Poser(fd, type, debut, longueur)) return 0;
    const int cause = errno;
    if (!Tenu(cause) || std::chrono::steady_clock::now() >= limite) return cause;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The byte of a theme: 1 + a hash of its file name, kept below 2^31 for servers with 32-bit offsets.
std::uint64_t Hachage(std::string_view fichier) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : fichier) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return h;
}
long long OctetDuTheme(std::uint64_t h) { return 1 + static_cast<long long>(h % 0x7FFFFFFEULL); }

void EnOctets(std::uint64_t v, unsigned char* p) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint64_t DepuisOctets(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= std::uint64_t{p[i]} << (8 * i);
  return v;
}

// Notes that the theme was taken now (little-endian: the file may be shared between machines).
void NoterPrise(int fd, std::uint64_t h) {
  // Never into a file that has other names: it could be someone's file linked there.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_nlink != 1) return;
  unsigned char e[TailleEmplacement];
  EnOctets(h, e);
  EnOctets(static_cast<std::uint64_t>(std::time(nullptr)), e + 8);
  if (::pwrite(fd, e, sizeof e, static_cast<off_t>(static_cast<long long>(h % Emplacements) * TailleEmplacement)) !=
      static_cast<ssize_t>(sizeof e)) {
    // Only the message of a writer that gives up loses its figure.
  }
}

// For how many seconds the present holder has held the theme, or -1 when its slot does not say.
std::int64_t TenuDepuis(int fd, std::uint64_t h) {
  unsigned char e[TailleEmplacement];
  if (::pread(fd, e, sizeof e, static_cast<off_t>(static_cast<long long>(h % Emplacements) * TailleEmplacement)) !=
          static_cast<ssize_t>(sizeof e) ||
      DepuisOctets(e) != h)
    return -1;
  const auto depuis = static_cast<std::int64_t>(DepuisOctets(e + 8));
  const std::int64_t maintenant = std::time(nullptr);
  return maintenant >= depuis ? maintenant - depuis : 0;
}

// Said once per folder and process.
void SignalerVerrousAbsents(const fs::path& dossier) {
  static std::mutex verrou;
  static std::set<std::string> dits;
  std::error_code ec;
  const fs::path canonique = fs::weakly_canonical(dossier, ec);
  const std::string cle = (ec ? dossier : canonique).string();
  {
    std::lock_guard<std::mutex> v(verrou);
    if (!dits.insert(cle).second) return;
  }
  DonnerAvis({Avis::Genre::VerrousAbsents, cle});
}

} // namespace

bool DossierPrive(const fs::path& dossier) {
  struct stat st {};
  return ::stat(dossier.c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

VerrouTheme::VerrouTheme(const fs::path& dossier, std::string_view fichier) {
  const std::uint64_t h = Hachage(fichier);
  octet_ = OctetDuTheme(h);
  Obstacle obstacle = Obstacle::Aucun;
  fd_ = OuvrirVerrous(dossier, obstacle);
  if (!fd_.ouvert()) {
    // A folder that cannot be reached holds no theme to rewrite.
    struct stat st {};
    if (::stat(dossier.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      erreur_ = Erreur::LectureImpossible;
      return;
    }
    // Where nobody else can write, going on without the lock is safe.
    if (DossierPrive(dossier)) return;
    erreur_ = Erreur::VerrouInutilisable;
    NoterCirconstances({std::string(NomFichierVerrous), obstacle, -1});
    return;
  }
  const int cause = PoserEnAttendant(fd_, F_WRLCK, octet_, 1);
  if (cause == 0) {
    NoterPrise(fd_, h);
    return;
  }
  if (NonSupporte(cause)) {
    // Nothing better than going on without; the rewrite still checks that the theme did not change.
    SignalerVerrousAbsents(dossier);
    return;
  }
  if (Tenu(cause)) {
    erreur_ = Erreur::ThemeOccupe;
    NoterCirconstances({std::string(fichier), Obstacle::Aucun, TenuDepuis(fd_, h)});
    return;
  }
  if (DossierPrive(dossier)) return;
  erreur_ = Erreur::VerrouInutilisable;
  NoterCirconstances({std::string(NomFichierVerrous), Obstacle::Systeme, -1});
}

SessionEdition::SessionEdition(const fs::path& dossier) {
  Obstacle obstacle = Obstacle::Aucun;
  fd_ = OuvrirVerrous(dossier, obstacle);
  // A clean-up holds the byte exclusively for an instant: the session waits for it.
  if (fd_.ouvert() && PoserEnAttendant(fd_, F_RDLCK, 0, 1) != 0) fd_.fermer();
}

SeulSurLeDossier::SeulSurLeDossier(const fs::path& dossier) {
  Obstacle obstacle = Obstacle::Aucun;
  fd_ = OuvrirVerrous(dossier, obstacle);
  // Only a lock actually taken makes it certain; in doubt the clean-up keeps what it would delete.
  certain_ = fd_.ouvert() && Poser(fd_, F_WRLCK, 0, 1);
}

void MarquerEnCours(int fd) { Poser(fd, F_WRLCK, 0, 0); }

bool Abandonne(const fs::path& chemin) {
  const Descripteur fd(::open(chemin.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (!fd.ouvert()) return errno == ENOENT || errno == ELOOP;
  // Taken only when the lock says that nobody holds it.
  return Poser(fd, F_WRLCK, 0, 0);
}

namespace essai {
void DelaiVerrou(std::chrono::milliseconds delai) { delaiVerrouMs.store(delai.count()); }
void SansVerrous(bool oui) { sansVerrous.store(oui); }
} // namespace essai

} // namespace orv
