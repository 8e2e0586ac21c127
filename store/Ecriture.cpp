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
  bool remplace = false;
  for (std::size_t p = nom.find(".txt"); p != std::string::npos; p = nom.find(".txt", p + 4)) {
    nom.replace(p, 4, ".old");
    remplace = true;
  }
  if (remplace) return nom;
  const auto point = nom.rfind('.');
  if (point != std::string::npos && point > 0) nom.resize(point);
  return nom + ".old";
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
  for (int essai = 0; essai < 8 && fd_ < 0; ++essai) {
    temporaire_ = NomTemporaire(dossier);
    if (!Pas()) break;
    fd_ = ::open(temporaire_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    erreur_ = true;
    temporaire_.clear();
    return;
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

Erreur EcrivainAtomique::valider(bool sansRemplacer, std::string_view aussiSous) {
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
      const bool existe = errno == EEXIST;
      abandonner();
      return existe ? Erreur::FichierExistant : Erreur::InstallationImpossible;
    }
    ::unlink(temporaire_.c_str());
  } else if (!Renommer(temporaire_, final_)) {
    abandonner();
    return Erreur::InstallationImpossible;
  }
  temporaire_.clear();
  SynchroniserDossier(dossier_);
  return Erreur::Aucune;
}

bool EcrivainAtomique::DonnerAussiLeNom(std::string_view nom) {
  // The content never changes in place (every writer replaces a file by a rename), so a second
  // name for it is as good as a copy.
  const fs::path lien = NomTemporaire(dossier_);
  if (Lier(temporaire_, lien)) {
    if (Renommer(lien, dossier_ / nom)) return true;
    ::unlink(lien.c_str());
    return false;
  }
  if (errno != EPERM && errno != EMLINK && errno != EOPNOTSUPP && errno != EXDEV) return false;
  const int source = OuvrirTheme(temporaire_);
  if (source < 0) return false;
  EcrivainAtomique copie(dossier_, nom);
  copie.copierDe(source);
  ::close(source);
  return copie.ok() && copie.valider() == Erreur::Aucune;
}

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

bool FinitParFinDeLigne(int fd) {
  const off_t taille = ::lseek(fd, 0, SEEK_END);
  if (taille <= 0) return taille == 0;
  char c = 0;
  return ::pread(fd, &c, 1, taille - 1) == 1 && c == '\n';
}

void EcrireEnregistrement(EcrivainAtomique& e, std::string_view texteDocument) {
  e.ligne(texteDocument);
  e.ligne(Separateur);
}

} // namespace

Erreur AjouterDocument(const fs::path& dossier, std::string_view fichier, std::string_view texteDocument) {
  if (!NomFichierSur(fichier)) return Erreur::NomInvalide;
  const int source = OuvrirTheme(dossier / fichier);
  if (source < 0) return Erreur::LectureImpossible;
  EcrivainAtomique e(dossier, fichier);
  e.copierDe(source);
  // A file whose last line lost its line end still gets the record on a line of its own.
  if (!FinitParFinDeLigne(source)) e.ecrire(FinLigne);
  ::close(source);
  EcrireEnregistrement(e, texteDocument);
  if (!e.ok()) return Erreur::EcritureImpossible;
  return e.valider();
}

// ---------------------------------------------------------------------------------------------
// Rewriting through Temp.dat
// ---------------------------------------------------------------------------------------------

namespace interne {


} // namespace interne

namespace {

// Whether line k (0 to 5) of a record of `identifiant` can be `l`: "[ID]" + identifier, the four
// field tags in order, the separator.
bool LigneDuRecord(std::string_view l, int k, std::string_view identifiant) {
  static constexpr std::string_view suite[] = {TagTitre, TagTexte, TagAuteur, TagMotsCles};
  if (k == 0)
    return l.size() == TagId.size() + identifiant.size() && CommencePar(l, TagId) && l.substr(TagId.size()) == identifiant;
  return k <= 4 ? CommencePar(l, suite[k - 1]) : l == Separateur;
}

// The "[ID]" line of the first whole six-line record of `identifiant`, or 0.
std::int64_t TrouverEnregistrement(const fs::path& chemin, std::string_view identifiant, bool& lisible) {
  LecteurLignes lecteur(chemin);
  lisible = lecteur.ouvert();
  std::int64_t candidat = 0; // "[ID]" line being checked
  std::string_view l;
  while (lecteur.lire(l)) {
    const std::int64_t n = lecteur.numero();
    if (candidat > 0 && !LigneDuRecord(l, static_cast<int>(n - candidat), identifiant)) candidat = 0;
    else if (candidat > 0 && n - candidat == 5) return candidat;
    if (candidat == 0 && LigneDuRecord(l, 0, identifiant)) candidat = n;
  }
  lisible = lisible && !lecteur.erreur();
  return 0;
}

// The theme without the six-line record of `identifiant` whose "[ID]" line is line `retirer`
// (nothing is left out when retirer is 0), with the record `ajout` at the end when it is not
// empty, installed in the theme's place.  One pass: the lines from `retirer` on are held back while
// they are checked, and written after all when they are not that record; then nothing is
// installed and the answer is DocumentIntrouvable.
Erreur Reecrire(const fs::path& dossier, std::string_view fichier, std::int64_t retirer, std::string_view identifiant,
                std::string_view ajout) {
  LecteurLignes lecteur(dossier / fichier);
  if (!lecteur.ouvert()) return Erreur::LectureImpossible;
  EcrivainAtomique nouveau(dossier, fichier);
  const bool demande = retirer > 0;
  std::vector<std::string> retenues;
  bool retire = false;
  std::string_view l;
  while (lecteur.lire(l) && nouveau.ok()) {
    const std::int64_t n = lecteur.numero();
    if (retirer > 0 && !retire && n >= retirer) {
      const int k = static_cast<int>(n - retirer);
      if (k == static_cast<int>(retenues.size()) && LigneDuRecord(l, k, identifiant)) {
        retenues.emplace_back(l);
        if (k < 5) continue;
        retenues.clear(); // the whole record: left out
        retire = true;
        continue;
      }
      retirer = 0; // not the record: what was held back goes out as it was
      for (const auto& r : retenues) nouveau.ligne(r);
      retenues.clear();
    }
    nouveau.ligne(l);
  }
  if (lecteur.erreur()) return Erreur::LectureImpossible;
  if (!nouveau.ok()) return Erreur::EcritureImpossible;
  if (demande && !retire) return Erreur::DocumentIntrouvable; // not there, or the file ends inside it
  if (!ajout.empty()) {
    nouveau.ligne(ajout);
    nouveau.ligne(Separateur);
  }
  return InstallerContenu(dossier, fichier, nouveau);
}

} // namespace

namespace interne {

Erreur Sauvegarder(const fs::path& dossier, std::string_view fichier) {
  // A hard link keeps the current version under the backup's name at no cost; the old backup is
  // replaced only once the new one is complete.
  const fs::path theme = dossier / fichier;
  const std::string nomSauvegarde = NomSauvegarde(fichier);
  bool sansLiens = false;
  {
    const fs::path lien = NomTemporaire(dossier);
    if (Lier(theme, lien)) {
      if (Renommer(lien, dossier / nomSauvegarde)) return Erreur::Aucune;
      ::unlink(lien.c_str());
      return Erreur::SauvegardeImpossible;
    }
    sansLiens = errno == EPERM || errno == EMLINK || errno == EOPNOTSUPP || errno == EXDEV;
  }
  if (!sansLiens) return Erreur::SauvegardeImpossible;
  // No hard links on this file system: a full copy.
  const int t = OuvrirTheme(theme);
  if (t < 0) return Erreur::SauvegardeImpossible;
  EcrivainAtomique copie(dossier, nomSauvegarde);
  copie.copierDe(t);
  ::close(t);
  return copie.ok() && copie.valider() == Erreur::Aucune ? Erreur::Aucune : Erreur::SauvegardeImpossible;
}

Erreur InstallerContenu(const fs::path& dossier, std::string_view fichier, EcrivainAtomique& nouveau) {
  if (!nouveau.ok()) return Erreur::EcritureImpossible;
  if (!FichierExiste(dossier / fichier)) return Erreur::LectureImpossible;
  // 1. The backup, made and checked first.
  const Erreur e = Sauvegarder(dossier, fichier);
  if (e != Erreur::Aucune) return e;
  // 2. The new content on disk, also under the name Temp.dat, then renamed over the theme.
  return nouveau.valider(false, NomFichierScratch);
}

} // namespace interne

Erreur InstallerFichierTemporaire(const fs::path& dossier, std::string_view fichier) {
  if (!NomFichierSur(fichier)) return Erreur::NomInvalide;
  const int source = OuvrirTheme(dossier / NomFichierScratch);
  if (source < 0) return Erreur::LectureImpossible;
  if (!FichierExiste(dossier / fichier)) {
    ::close(source);
    return Erreur::LectureImpossible;
  }
  const Erreur e = Sauvegarder(dossier, fichier);
  if (e != Erreur::Aucune) {
    ::close(source);
    return e;
  }
  // The new content, complete and on disk under a temporary name, then renamed over the theme.
  EcrivainAtomique nouveau(dossier, fichier);
  nouveau.copierDe(source);
  ::close(source);
  if (!nouveau.ok()) return Erreur::EcritureImpossible;
  return nouveau.valider();
}

Erreur RemplacerDocument(const fs::path& dossier, std::string_view fichier, std::int64_t ligne,
                         std::string_view identifiant, std::string_view texteDocument) {
  Attente attente;
  if (!NomFichierSur(fichier)) return Erreur::NomInvalide;
  if (ligne <= 0) return texteDocument.empty() ? Erreur::Aucune : Reecrire(dossier, fichier, 0, {}, texteDocument);
  const Erreur e = Reecrire(dossier, fichier, ligne, identifiant, texteDocument);
  if (e != Erreur::DocumentIntrouvable) return e;
  // The record is no longer at that line (the file changed since it was displayed): its first
  // whole record elsewhere, or none.
  bool lisible = false;
  const std::int64_t ailleurs = TrouverEnregistrement(dossier / fichier, identifiant, lisible);
  if (!lisible) return Erreur::LectureImpossible;
  if (ailleurs > 0) return Reecrire(dossier, fichier, ailleurs, identifiant, texteDocument);
  return texteDocument.empty() ? Erreur::DocumentIntrouvable : Reecrire(dossier, fichier, 0, {}, texteDocument);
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
  if (!NomFichierSur(fichier)) return Erreur::NomInvalide;
  LecteurLignes lecteur(dossier / fichier);
  if (!lecteur.ouvert()) return Erreur::LectureImpossible;
  EcrivainAtomique contenu(dossier, fichier);
  std::string ligneModifiee;
  std::string_view l;
  while (lecteur.lire(l) && contenu.ok()) {
    if (CommencePar(l, TagMotsCles)) {
      ligneModifiee.assign(TagMotsCles);
      ligneModifiee.append(RemplacerMotCleDansValeur(l.substr(TagMotsCles.size()), ancien, nouveau));
      contenu.ligne(ligneModifiee);
    } else {
      contenu.ligne(l);
    }
  }
  if (lecteur.erreur()) return Erreur::LectureImpossible;
  return InstallerContenu(dossier, fichier, contenu);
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
