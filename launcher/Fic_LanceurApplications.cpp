// Opening a file or a web address with the desktop's associated application, through xdg-open.
//
// xdg-open is started in its own session, two forks away from the program, so that it outlives
// the program and never becomes a zombie of it.  A small watcher process between the two waits
// for xdg-open and sends its exit status back through a pipe.  The program waits for that status
// for a short while only: when xdg-open fails (no application, file gone...) it does so at once,
// and when it is still running after that while, it is running the application (without a
// desktop environment xdg-open waits for the application to end), which is a success.

#include "launcher/Fic_LanceurApplications.h"

#include "toolkit/Dialogues.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr int kReussite = 42;      // any value above 32 means success
constexpr int kErreurGenerale = 0; // "Une erreur est survenue"
constexpr int kFichierNonTrouve = 2;
constexpr int kCheminNonTrouve = 3;
constexpr int kAccesRefuse = 5;
constexpr int kMemoireInsuffisante = 8;
constexpr int kPasDAssociation = 31;

// How long the program waits for xdg-open to give up before taking the opening as started.
constexpr int kDelaiVerdictMs = 2000;

// Sent by the watcher when it could not start xdg-open at all.
constexpr int kEchecFork = -1;

bool EstAdresseWeb(const QString& cible) {
  static const QRegularExpression schema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
  return schema.match(cible).hasMatch() && !cible.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

// The exit codes of xdg-open turned into the shell's codes.
int CodeDepuisStatut(int statut) {
  if (!WIFEXITED(statut)) return kErreurGenerale;
  switch (WEXITSTATUS(statut)) {
  case 0: return kReussite;
  case 2: return kFichierNonTrouve; // the file disappeared meanwhile
  case 3: return kPasDAssociation;  // no method available for opening it
  case 5: return kAccesRefuse;      // no permission to read the file
  case 126:
  case 127: return kPasDAssociation; // xdg-open itself could not be run
  default: return kErreurGenerale;   // syntax error, or the application failed
  }
}

void EcrireTout(int fd, const void* donnees, size_t taille) {
  const char* p = static_cast<const char*>(donnees);
  while (taille > 0) {
    const ssize_t n = ::write(fd, p, taille);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    taille -= static_cast<size_t>(n);
  }
}

// In a child of the program: closes every descriptor it inherited but the standard ones and
// `garde`, which is moved to descriptor 3 (close-on-exec) and returned; -1 when it cannot be.  The
// program's files stay with the program: an editing window's session on the folder among them,
// which a watcher that lives as long as the opened application would otherwise hold, and every
// clean-up of the folder would wait for it.
int GarderSeulement(int garde) {
  constexpr int Garde = 3;
  if (garde != Garde && ::dup3(garde, Garde, O_CLOEXEC) != Garde) return -1;
  if (::close_range(Garde + 1, ~0U, 0) != 0) {
    // A kernel without close_range: one by one, up to the limit of descriptors.
    struct rlimit limite = {};
    const rlim_t fin = ::getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY
                           ? limite.rlim_cur
                           : 65536;
    for (rlim_t fd = Garde + 1; fd < fin; ++fd) ::close(static_cast<int>(fd));
  }
  return Garde;
}

// Between fork and exec only async-signal-safe calls are made.
[[noreturn]] void LancerDetache(const char* programme, char* const argv[], int ecriture) {
  // Watcher: its own session, away from the program's terminal and process group.
  ::setsid();
  const int nul = ::open("/dev/null", O_RDWR);
  if (nul >= 0) {
    ::dup2(nul, STDIN_FILENO);
    ::dup2(nul, STDOUT_FILENO);
    ::dup2(nul, STDERR_FILENO);
    if (nul > STDERR_FILENO) ::close(nul);
  } else {
    // The standard descriptors may be the program's files too: none rather than those.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) ::close(fd);
  }
  sigset_t vide;
  sigemptyset(&vide);
  ::sigprocmask(SIG_SETMASK, &vide, nullptr);
  struct sigaction defaut = {};
  defaut.sa_handler = SIG_DFL;
  sigemptyset(&defaut.sa_mask);
  ::sigaction(SIGPIPE, &defaut, nullptr);
  ::sigaction(SIGCHLD, &defaut, nullptr);

  const pid_t ouvreur = ::fork();
  if (ouvreur == 0) {
    ::execv(programme, argv);
    ::_exit(errno == ENOENT ? 127 : 126);
  }
  int statut = kEchecFork;
  if (ouvreur > 0) {
    pid_t r;
    do {
      r = ::waitpid(ouvreur, &statut, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0) statut = kEchecFork;
  }
  // The program may have stopped listening long ago: a closed pipe must not kill the watcher
  // with SIGPIPE, the write just fails.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
  EcrireTout(ecriture, &statut, sizeof statut);
  ::_exit(0);
}

// Starts xdg-open on the argument and answers the shell's code.
int Ouvrir(const QString& programme, const QString& argument) {
  const QByteArray chemin = QFile::encodeName(programme);
  const QByteArray arg = QFile::encodeName(argument);
  char* argv[] = {const_cast<char*>(chemin.constData()), const_cast<char*>(arg.constData()), nullptr};

  int tube[2];
  if (::pipe2(tube, O_CLOEXEC) != 0) return errno == ENOMEM ? kMemoireInsuffisante : kErreurGenerale;

  const pid_t intermediaire = ::fork();
  if (intermediaire < 0) {
    const int erreur = errno;
    ::close(tube[0]);
    ::close(tube[1]);
    return erreur == ENOMEM ? kMemoireInsuffisante : kErreurGenerale;
  }
  if (intermediaire == 0) {
    ::close(tube[0]);
    const int ecriture = GarderSeulement(tube[1]);
    if (ecriture < 0) ::_exit(0);
    const pid_t veilleur = ::fork();
    if (veilleur == 0) LancerDetache(argv[0], argv, ecriture);
    // Without a watcher nobody reports anything: the program sees the pipe close.
    ::_exit(0);
  }
  ::close(tube[1]);
  int statut;
  pid_t r;
  do {
    r = ::waitpid(intermediaire, &statut, 0);
  } while (r < 0 && errno == EINTR);

  // Wait for the verdict of xdg-open, repainting the windows meanwhile (user input stays queued
  // until the wait ends).
  QDeadlineTimer echeance(kDelaiVerdictMs);
  int resultat = kReussite;
  bool fini = false;
  while (!fini) {
    pollfd attente = {tube[0], POLLIN, 0};
    const int prets = ::poll(&attente, 1, QCoreApplication::instance() ? 20 : 100);
    if (prets > 0) {
      int valeur = 0;
      const ssize_t n = ::read(tube[0], &valeur, sizeof valeur);
      if (n < 0 && errno == EINTR) continue;
      if (n == static_cast<ssize_t>(sizeof valeur)) {
        resultat = valeur == kEchecFork ? kErreurGenerale : CodeDepuisStatut(valeur);
      } else {
        resultat = kErreurGenerale; // the watcher ended without a word
      }
      fini = true;
    } else if (prets < 0 && errno != EINTR) {
      fini = true; // cannot listen: the opening was started all the same
    } else if (echeance.hasExpired()) {
      fini = true; // still running: it is running the application
    }
    if (!fini && QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  ::close(tube[0]);
  // The input held back meanwhile was already read from the window system: the event loop would
  // sleep on it until the next mouse move.  Waking it delivers that input as soon as the program
  // is back in its loop.
  if (QAbstractEventDispatcher* boucle = QAbstractEventDispatcher::instance()) boucle->wakeUp();
  return resultat;
}

} // namespace

int ExecuterShell(const QString& cible) {
  QString argument;
  if (EstAdresseWeb(cible)) {
    argument = cible;
  } else {
    QString chemin = cible;
    if (cible.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) chemin = QUrl(cible).toLocalFile();
    if (chemin.isEmpty()) return kFichierNonTrouve;
    const QFileInfo info(chemin);
    // An absolute path also keeps a name beginning with "-" from being read as an option.
    argument = info.absoluteFilePath();
    if (!info.exists()) return QFileInfo(argument).absoluteDir().exists() ? kFichierNonTrouve : kCheminNonTrouve;
    if (!info.isReadable()) return kAccesRefuse;
  }
  const QString programme = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (programme.isEmpty()) return kPasDAssociation;
  return Ouvrir(programme, argument);
}

QString MessageEchecShell(int code) {
  switch (code) {
  case 2: return QStringLiteral("Fichier non trouvé");
  case 3: return QStringLiteral("Chemin non trouvé");
  case 5: return QStringLiteral("Accès refusé ou opération interrompue");
  case 8: return QStringLiteral("Mémoire insuffisante");
  case 11: return QStringLiteral("Erreur dans le format de fichier");
  case 26: return QStringLiteral("Une violation de partage est survenue");
  case 27: return QStringLiteral("Association de fichier incomplète");
  case 28: return QStringLiteral("DDE Time out");
  case 29: return QStringLiteral("DDE transaction failed");
  case 30: return QStringLiteral("DDE busy");
  case 31: return QStringLiteral("Pas d'extension de fichier ou d'association");
  case 32: return QStringLiteral("DLL introuvable");
  default: return code > 32 ? QString() : QStringLiteral("Une erreur est survenue");
  }
}

void SignalerResultatShell(int code) {
  if (code > 32) return;
  ui::Message(nullptr, MessageEchecShell(code), ui::Boutons::Ok, ui::Icone::Avertissement, QStringLiteral("Problème"));
}

void OuvrirDocument(const QString& cible) { SignalerResultatShell(ExecuterShell(cible)); }

} // namespace orv
