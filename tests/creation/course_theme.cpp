// One change to a shared theme, made by a process of its own so that two of them can race on one
// folder: the program's own operations, and two changes another program could make without
// taking the program's lock (an append with O_APPEND, a replacement by rename).
//
//   course_theme DOSSIER OPERATION MARQUE DEPART
//
// DEPART is the instant (CLOCK_REALTIME, nanoseconds) at which to start, so that both processes of
// a race start together.  Prints "fait" when the change was made, "refus N" (the store's failure)
// when it was not.
#include "creation/Edition.h"
#include "store/Procedures.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace orv;

namespace {

std::string Enregistrement(const std::string& id, const std::string& titre) {
  return "[ID]" + id + "\r\n[TITRE]" + titre + "\r\n[TEXTE]texte de " + id + "\r\n[AUTEUR]course\r\n[MOTS_CLES]";
}

bool EcrireTout(int fd, const std::string& s) {
  for (std::size_t fait = 0; fait < s.size();) {
    const ssize_t n = ::write(fd, s.data() + fait, s.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    fait += static_cast<std::size_t>(n);
  }
  return true;
}

std::string LireTout(int fd) {
  std::string r;
  char tampon[65536];
  for (ssize_t n; (n = ::pread(fd, tampon, sizeof tampon, static_cast<off_t>(r.size()))) > 0;)
    r.append(tampon, static_cast<std::size_t>(n));
  return r;
}

// A careful program that does not know the lock: it swaps its new version in, and swaps back and
// starts over when the file it read changed meanwhile.
Erreur RemplacerDehors(const fs::path& theme, const std::string& ajout) {
  const fs::path temporaire = theme.parent_path() / ("dehors-" + std::to_string(::getpid()));
  for (int essai = 0; essai < 1000; ++essai) {
    const int lu = ::open(theme.c_str(), O_RDONLY | O_CLOEXEC);
    if (lu < 0) return Erreur::LectureImpossible;
    struct stat avant {};
    ::fstat(lu, &avant);
    const std::string contenu = LireTout(lu) + ajout;
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || !EcrireTout(fd, contenu) || ::fsync(fd) != 0) std::abort();
    ::close(fd);
    if (::renameat2(AT_FDCWD, temporaire.c_str(), AT_FDCWD, theme.c_str(), RENAME_EXCHANGE) != 0) std::abort();
    struct stat sorti {}, apres {};
    ::lstat(temporaire.c_str(), &sorti);
    ::fstat(lu, &apres);
    const bool inchange = sorti.st_ino == avant.st_ino && apres.st_size == avant.st_size &&
                          apres.st_mtim.tv_nsec == avant.st_mtim.tv_nsec && apres.st_mtim.tv_sec == avant.st_mtim.tv_sec;
    if (inchange) {
      ::unlink(temporaire.c_str());
      ::close(lu);
      return Erreur::Aucune;
    }
    ::renameat2(AT_FDCWD, temporaire.c_str(), AT_FDCWD, theme.c_str(), RENAME_EXCHANGE);
    ::unlink(temporaire.c_str());
    ::close(lu);
  }
  return Erreur::ModifieAilleurs;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const fs::path dossier = argv[1];
  const std::string operation = argv[2], marque = argv[3];
  const long long depart = std::atoll(argv[4]);
  const std::string fichier = "t.txt";
  for (;;) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    if (t.tv_sec * 1000000000LL + t.tv_nsec >= depart) break;
  }

  Erreur e = Erreur::Aucune;
  if (operation == "ajouter") {
    e = AjouterDocument(dossier, fichier, Enregistrement(marque, "ajout " + marque));
  } else if (operation == "coller") {
    e = creation::CollerDocument(dossier, fichier, Enregistrement(marque, "collage " + marque), {}).erreur;
  } else if (operation == "retirer") {
    const Document d = LireDocument(dossier, fichier, marque);
    e = RetirerDocument(dossier, fichier, d.trouve ? d.ligne : 0, marque);
    if (e == Erreur::Aucune && !d.trouve) e = Erreur::DocumentIntrouvable;
  } else if (operation == "enregistrer") {
    const Document d = LireDocument(dossier, fichier, marque);
    e = creation::EnregistrerDocument(dossier, fichier, d.trouve ? d.ligne : 0, marque,
                                      Enregistrement(marque, "revu " + marque));
  } else if (operation == "motcle") {
    e = RemplacerMotCle(dossier, fichier, "k" + marque, "n" + marque);
  } else if (operation == "trier") {
    auto entrees = ListerTitres(dossier, fichier);
    std::sort(entrees.begin(), entrees.end());
    e = TrierTheme(dossier, fichier, entrees);
  } else if (operation == "dehors-ajout") {
    const int fd = ::open((dossier / fichier).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 || !EcrireTout(fd, Enregistrement(marque, "dehors " + marque) + "\r\n-----\r\n")) std::abort();
    ::close(fd);
  } else if (operation == "dehors-remplace") {
    e = RemplacerDehors(dossier / fichier, Enregistrement(marque, "remplacé " + marque) + "\r\n-----\r\n");
  } else {
    return 2;
  }
  if (e == Erreur::Aucune)
    std::puts("fait");
  else
    std::printf("refus %d\n", static_cast<int>(e));
  return 0;
}
