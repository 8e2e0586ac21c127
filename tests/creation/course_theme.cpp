// One change to a shared theme, made by a process of its own so that two of them can race on one
// folder, under one account or two: the program's own operations, and two changes another program
// could make without taking the program's lock (an append with O_APPEND, a replacement by rename).
//
//   course_theme DOSSIER OPERATION MARQUE DEPART
//
// DEPART is the instant (CLOCK_REALTIME, nanoseconds) at which to start, so that both processes of
// a race start together.  Prints "fait" when the change was made, "refus N" (the store's failure)
// when it was not.
//
// Two operations act as a whole editing window: "fenetre" opens a session on the folder before
// DEPART, saves its record, keeps the window open a few milliseconds (MARQUE's number modulo 20),
// checks that the backup and Temp.dat are still there, then closes with the clean-up; it adds
// " sauvegarde-perdue" to its answer when they were gone while its window was open.  "tenir" takes
// the theme's lock, prints "tenu", and keeps it until killed.
#include "creation/Edition.h"
#include "store/Procedures.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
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
  if (operation == "tenir") {
    const VerrouTheme verrou(dossier, fichier);
    std::puts(verrou.obtenu() ? "tenu" : "refus");
    std::fflush(stdout);
    for (;;) ::pause();
  }
  std::unique_ptr<SessionEdition> session;
  if (operation == "fenetre") session = std::make_unique<SessionEdition>(dossier);
  for (;;) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    if (t.tv_sec * 1000000000LL + t.tv_nsec >= depart) break;
  }

  Erreur e = Erreur::Aucune;
  std::string note;
  if (operation == "fenetre") {
    const Document d = LireDocument(dossier, fichier, marque);
    e = creation::EnregistrerDocument(dossier, fichier, d.trouve ? d.ligne : 0,
                                      FicheDuTexte(Enregistrement(marque, "revu " + marque)));
    ::usleep(static_cast<useconds_t>(1000 * (std::atoi(marque.c_str() + 1) % 20)));
    if (e == Erreur::Aucune && (!fs::exists(dossier / "t.old") || !fs::exists(dossier / "Temp.dat")))
      note = " sauvegarde-perdue";
    session->terminer();
    NettoyerFichiersTemporaires(dossier);
  } else if (operation == "ajouter") {
    e = AjouterDocument(dossier, fichier, Enregistrement(marque, "ajout " + marque));
  } else if (operation == "coller") {
    e = creation::CollerDocument(dossier, fichier, FicheDuTexte(Enregistrement(marque, "collage " + marque)), {}).erreur;
  } else if (operation == "retirer") {
    const Document d = LireDocument(dossier, fichier, marque);
    e = RetirerDocument(dossier, fichier, d.trouve ? d.ligne : 0, marque);
    if (e == Erreur::Aucune && !d.trouve) e = Erreur::DocumentIntrouvable;
  } else if (operation == "enregistrer") {
    const Document d = LireDocument(dossier, fichier, marque);
    e = creation::EnregistrerDocument(dossier, fichier, d.trouve ? d.ligne : 0,
                                      FicheDuTexte(Enregistrement(marque, "revu " + marque)));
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
  } else if (operation == "dehors-editeur") {
    // An editor that read the theme a moment ago and saves it by rename, without looking again.
    const int lu = ::open((dossier / fichier).c_str(), O_RDONLY | O_CLOEXEC);
    const std::string contenu = LireTout(lu) + Enregistrement(marque, "éditeur " + marque) + "\r\n-----\r\n";
    ::close(lu);
    const fs::path temporaire = dossier / ".t.txt.swp";
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || !EcrireTout(fd, contenu) || ::fsync(fd) != 0) std::abort();
    ::close(fd);
    if (::rename(temporaire.c_str(), (dossier / fichier).c_str()) != 0) std::abort();
  } else if (operation == "dehors-sed") {
    const std::string chemin = (dossier / fichier).string();
    ::execl("/bin/sed", "sed", "-i", "s/^\\[TITRE\\]fixe 3$/[TITRE]fixe 3 sed/", chemin.c_str(), nullptr);
    std::abort();
  } else if (operation == "dehors-cp") {
    // copie.txt: the version another user keeps, copied over the theme (written into the file itself).
    const std::string de = (dossier / "copie.txt").string(), vers = (dossier / fichier).string();
    ::execl("/bin/cp", "cp", de.c_str(), vers.c_str(), nullptr);
    std::abort();
  } else if (operation == "dehors-synchro") {
    // A sync tool puts the version it received (copie.txt) in the theme's place by rename.
    const int source = ::open((dossier / "copie.txt").c_str(), O_RDONLY | O_CLOEXEC);
    const std::string recu = LireTout(source);
    ::close(source);
    const fs::path temporaire = dossier / ".t.txt.sync";
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || !EcrireTout(fd, recu)) std::abort();
    ::close(fd);
    if (::rename(temporaire.c_str(), (dossier / fichier).c_str()) != 0) std::abort();
  } else if (operation == "dehors-remplace") {
    e = RemplacerDehors(dossier / fichier, Enregistrement(marque, "remplacé " + marque) + "\r\n-----\r\n");
  } else {
    return 2;
  }
  if (e == Erreur::Aucune)
    std::printf("fait%s\n", note.c_str());
  else
    std::printf("refus %d\n", static_cast<int>(e));
  return 0;
}
