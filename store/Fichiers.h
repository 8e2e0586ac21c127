// Reading and writing whole files as the store does: line by line, by byte ranges, and new
// content written whole under a temporary name before it takes its final name; the agreement
// asked before hard links are separated; the hooks of the tests.
#pragma once

#include "store/Erreurs.h"
#include "store/Format.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

struct stat;

namespace orv {

namespace fs = std::filesystem;

// An open file descriptor (or none, -1), closed by its one owner when the owner goes: it moves
// but is never copied, so that no two owners close it.  It stands for its number where a
// descriptor is asked for.
class Descripteur {
public:
  Descripteur() = default;
  explicit Descripteur(int fd) : fd_(fd) {}
  Descripteur(Descripteur&& autre) noexcept : fd_(autre.lacher()) {}
  Descripteur& operator=(Descripteur&& autre) noexcept;
  ~Descripteur() { fermer(); }

  operator int() const { return fd_; }
  bool ouvert() const { return fd_ >= 0; }
  // Closes it now (its locks go with it), where what the close reports changes nothing.
  void fermer() { (void)fermerEnVerifiant(); }
  // The same, for a file whose close may be where its writes fail (a network file system): false
  // when the close reported a failure.
  [[nodiscard]] bool fermerEnVerifiant();

private:
  int lacher() { return std::exchange(fd_, -1); }
  int fd_ = -1;
};

namespace interne {
class Projection;
}

// How a line reader gets the file's bytes: read() into a buffer, or, for one pass over a large
// theme, a mapping of the file, which spares the copy of every byte (see store/Projection.h).  A
// mapping that cannot be made falls back to the buffer.
enum class Acces { Tampon, Projection };

// Reads a file line by line (CR LF, a lone LF or a lone CR ends a line), without an allocation per
// line.
class LecteurLignes {
public:
  explicit LecteurLignes(const fs::path& chemin, Acces acces = Acces::Tampon);
  // A second reader of the file `autre` holds open, from byte `position` on (its first line may be
  // the end of a line): for one pass over a large theme made in two parts at once.  It maps the
  // file as `autre` does, with the same size, or reads it; ouvert() is false when it cannot.
  // Positions are the file's; numero() counts from `position`.
  LecteurLignes(const LecteurLignes& autre, std::uint64_t position);
  ~LecteurLignes();

  bool ouvert() const { return fd_.ouvert(); }
  bool erreur() const { return erreur_; }
  // The next line without its line end; valid until the next call.  False at the end.
  [[nodiscard]] bool lire(std::string_view& ligne);
  // Byte offset of the start of the line last returned.
  std::uint64_t position() const { return debutLigne_; }
  // Byte offset just after the line last returned and its line end.
  std::uint64_t positionSuivante() const { return offsetTampon_ + debut_; }
  // Whether the line last returned ended with CR LF (not a lone LF or CR, nor the end of the file).
  bool finCrLf() const { return finCrLf_; }
  std::int64_t numero() const { return numero_; }

private:
  [[nodiscard]] bool remplir();
  const char* octets() const;
  Descripteur fd_;
  // Declared after the descriptor: the mapping goes first.
  std::unique_ptr<interne::Projection> projection_;
  bool erreur_ = false;
  bool fin_ = false;
  bool finCrLf_ = false;
  std::string tampon_;
  std::size_t debut_ = 0, finDonnees_ = 0;
  std::uint64_t offsetTampon_ = 0, debutLigne_ = 0;
  std::int64_t numero_ = 0;
};

// Reads byte ranges of a file (records found by an earlier pass over it).
class LecteurPlages {
public:
  explicit LecteurPlages(const fs::path& chemin);
  bool ouvert() const { return fd_.ouvert(); }
  // The file as it was opened, for a reader that maps it.
  int descripteur() const { return fd_; }
  // Bytes [debut, fin) into `octets`; false when they cannot all be read.
  [[nodiscard]] bool lire(std::uint64_t debut, std::uint64_t fin, std::string& octets);

private:
  Descripteur fd_;
};

// Writes a new file under a temporary name in the same folder; `valider` flushes it to disk and
// gives it its final name (replacing it, or, with `sansRemplacer`, only when no such file exists).
// A writer destroyed without valider() removes its temporary file.
class EcrivainAtomique {
public:
  EcrivainAtomique(const fs::path& dossier, std::string_view fichierFinal);
  // The new file takes the place of this path; its temporary name is in the path's folder.
  explicit EcrivainAtomique(const fs::path& cheminFinal);
  // The same, for the file `remplace` describes: the new file gets its permissions (and, where
  // allowed, its owner).
  EcrivainAtomique(const fs::path& cheminFinal, const struct ::stat& remplace);
  ~EcrivainAtomique();
  // A file that can be made again from the themes (an export) need not wait for the disk: it is
  // still written whole before it takes its name, but not flushed.
  void sansSynchronisation() { durable_ = false; }

  bool ok() const { return !erreur_; }
  void ecrire(std::string_view octets);
  void ligne(std::string_view texte) { ecrire(texte); ecrire(FinLigne); }
  // Copies the whole content of an open file descriptor (from its start) into the new file.
  void copierDe(int fdSource);
  // `aussiSous`: a second path (in the same file system when possible) given to the same content
  // before the final one.
  [[nodiscard]] Erreur valider(bool sansRemplacer = false, const fs::path& aussiSous = {});
  // Puts the new content at the final name only if the file there is still the one `fdLu` holds
  // open, as `lu` describes it (same file, size and time of change); ModifieAilleurs otherwise,
  // the file there left as it is.
  [[nodiscard]] Erreur remplacerSiInchange(const struct ::stat& lu, int fdLu, const fs::path& aussiSous);
  void abandonner();

private:
  void ouvrir(mode_t mode);
  // Hands the buffer over to be written; `plein` when it is full (a large file: the writing then
  // goes on beside the filling of the next buffer).  vider(false) waits for everything.
  [[nodiscard]] bool vider(bool plein = false);
  [[nodiscard]] bool ecrireMaintenant(std::string_view octets);
  [[nodiscard]] Erreur DonnerAussiLeNom(const fs::path& chemin);
  [[nodiscard]] Erreur finirEtNommer(const fs::path& aussiSous);
  void terminer();
  // The swap of names that installed the new content could not be undone: keeps the former
  // content under NomAncienContenu (AncienContenuMisDeCote).
  [[nodiscard]] Erreur MettreDeCoteLAncien();
  // The file under the temporary name is kept under NomAncienContenu, never removed.
  void GarderSousUnNomDeTheme();
  fs::path dossier_, final_, temporaire_;
  Descripteur fd_;
  bool erreur_ = false;
  std::string tampon_;
  std::uint64_t ecrits_ = 0, lances_ = 0;
  bool durable_ = true;
  bool sansFil_ = false; // no writer thread could be started
  struct Fil;
  std::unique_ptr<Fil> fil_;
};

// The permissions a copy of the file `original` describes may have, now that the copy is `copie`
// (its owner and group as they could be given): never more people than the original's.
mode_t ModeDeCopie(const struct ::stat& original, const struct ::stat& copie);

// Asked before a theme file that has other names (hard links) is rewritten: the new content takes
// only the name in the folder, the other names keep the former content.  Answering false stops
// the rewrite (LiensMultiples); with no question set, it stops too.
void DefinirAccordSeparation(std::function<bool(std::string_view fichier)> accord);

// Test hook: makes the n-th following file-system step fail (1 = the next one), 0 = none;
// `avant`, when given, runs just before that step fails (another program acting at that instant).
// Returns how many steps have been counted since the last call.
namespace essai {
void EchouerAuPas(int n, std::function<void()> avant = {});
[[nodiscard]] int PasComptes();
// Makes the next step of that name fail, once (`avant` as above); several names may wait at once,
// and EchouerAuPas forgets them all.  Named steps are not counted: arming one moves no numbered
// step.  The names: "sauvegarde" (the theme's former content given a second name, its backup),
// "fil" (the start of a writer thread), "verification" (the look, after the swap of names, at the
// content replaced), "retour" (the swap undone), "fermeture" (the close of a new content once it
// has its name), "report" (the carrying over of what another program appended meanwhile).
void EchouerALEtape(std::string_view etape, std::function<void()> avant = {});
// Makes every text hash alike in the indexes that find list entries and identifiers again in a
// theme (the sort, the export), so that the checks of their pairs and the exact index behind them
// are tried.
void ConfondreLesTextes(bool oui);
// Freezes the clock reading that NouvelIdentifiant reseeds from (negative: the real clock).
void FigerHorloge(double secondesDepuisMinuit);
} // namespace essai

} // namespace orv
