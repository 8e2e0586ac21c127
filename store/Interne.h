// Pieces shared by the store's writers; not for use outside store/.
#pragma once

#include "store/Procedures.h"

#include "store/Verrous.h"

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace orv::interne {

// The shared pseudo-random generator (splitmix64), inline for the stress test's inner loop.
extern std::uint64_t etatGenerateur;

[[nodiscard]] inline std::uint64_t TirageBrut() {
  etatGenerateur += PasSplitmix;
  return Melanger(etatGenerateur);
}

// 24 random bits as a value uniform on [0, 1): exactly representable, below 1.
inline float UniformeDe(std::uint64_t bits24) { return static_cast<float>(bits24 & 0xFFFFFF) * 0x1p-24f; }

// A name for a temporary file of the folder, ".orv-" and random letters from the system's
// generator: neither predictable nor shared with another process.
fs::path NomTemporaire(const fs::path& dossier);
[[nodiscard]] bool EstTemporaire(std::string_view nom);

// The file-system steps of the writers, each through the hook that tests make fail.
[[nodiscard]] bool Synchroniser(int fd);
[[nodiscard]] bool Renommer(const fs::path& de, const fs::path& vers);
[[nodiscard]] bool Lier(const fs::path& de, const fs::path& vers);
void SynchroniserDossier(const fs::path& dossier);

// `vers`, a name not taken yet, made a second name of the file `de`: a hard link, or where the file
// system has none a whole copy (of `source` when it is an open descriptor of that content, else of
// `de`).  Tells which, or Echec.
enum class SecondNom { Lien, Copie, Echec };
[[nodiscard]] SecondNom DonnerUnSecondNom(const fs::path& de, int source, const fs::path& vers);
// What stood in the way of a rename to `chemin` that failed with errno `cause`: a folder, a file
// the user may not replace, or Systeme for any other failure.
[[nodiscard]] Obstacle ObstacleDuRenommage(int cause, const fs::path& chemin);

// One file-system step; false when a test asked this step to fail (errno EIO).
[[nodiscard]] bool Pas();
// A step that tests make fail by its name (essai::EchouerALEtape); not counted by Pas.
[[nodiscard]] bool Etape(std::string_view nom);
// Writes everything or fails.
[[nodiscard]] bool EcrireTout(int fd, const char* p, std::size_t n);
// Opens a regular file for reading, or -1.
[[nodiscard]] int OuvrirTheme(const fs::path& chemin);

// The theme a rewrite replaces, from before it is read until its new content is in place: its
// name in the folder, the file its content lives in (the target of a symbolic link, or the same),
// that file open as it was read (so that a change by another program meanwhile can be seen), its
// identity and permissions at that moment, and the theme's lock.
struct Cible {
  fs::path nom, reel;
  struct ::stat st {};
  std::unique_ptr<VerrouTheme> verrou;
  // Declared after the lock: the content read is closed before the lock is released.
  Descripteur fd;
  // The content as it was opened, for the readers (the same file even if renamed meanwhile).
  fs::path lecture() const;
};
// Takes the theme's lock (ThemeOccupe when another writer keeps it), finds where its content
// lives and opens it; a theme with other names (hard links) is rewritten only with the user's
// agreement (LiensMultiples otherwise).
[[nodiscard]] Erreur PreparerCible(const fs::path& dossier, std::string_view fichier, Cible& cible);
// Puts the content written so far in the theme's place, provided the theme is still the file that
// was read: the present content kept under a temporary name, the new content flushed to disk,
// given the name Temp.dat too and put at the theme's name; then the kept content becomes the
// backup.  ModifieAilleurs, with nothing installed, when another program changed the theme since
// it was read: the caller reads it again and redoes its work.
[[nodiscard]] Erreur InstallerContenu(const fs::path& dossier, std::string_view fichier, const Cible& cible,
                        EcrivainAtomique& nouveau, bool aussiTempDat = true);
// A program that had the theme open before its new content took its place may still append to the
// former content (a log, an append with O_APPEND): once everything else is done, such bytes are
// appended to the new content too.  What such a program writes after this last look goes to the
// former content alone, which the backup keeps: no rename-based rewrite can follow a descriptor
// opened on the file it replaces.  False when such bytes could not all be appended.
[[nodiscard]] bool ReporterCroissance(int fdLu, const struct ::stat& lu, const fs::path& chemin);
// Runs a rewrite again, a few times, while another program changes the theme under it.
template <class F> Erreur Recommencer(F&& reecriture) {
  Erreur e = Erreur::ModifieAilleurs;
  for (int essai = 0; essai < 5 && e == Erreur::ModifieAilleurs; ++essai) e = reecriture();
  return e;
}

// n texts found again by their bytes, without a copy of them: the texts are asked for by their
// index (the view stays valid until the next call) and only hashes and indexes are kept, about 20
// bytes a text.  chercher() answers the first index whose text equals the key, suivant() the next
// index with the same text, in index order; Aucun when there is none.
//
// Not `exact`, texts are told apart by their hash alone and never asked for again: a million
// look-ups then read no text at random places, but two different texts may be taken for one,
// rarely (about once in a few thousand runs on a million texts).  The caller checks every pair it
// makes, in an order where reading the texts costs little, and does its work again with an exact
// index when one is wrong.
class IndexDeTextes {
public:
  static constexpr std::uint32_t Aucun = 0xFFFFFFFF;
  using Texte = std::function<std::string_view(std::size_t)>;
  IndexDeTextes(std::size_t n, Texte texte, bool exact);
  [[nodiscard]] std::uint32_t chercher(std::string_view cle) const;
  // The same in two steps, for many keys looked up in a row: the key's hash, whose case is asked
  // of the memory at once (annoncer), and the look-up itself a few keys later.
  [[nodiscard]] std::uint64_t annoncer(std::string_view cle) const;
  [[nodiscard]] std::uint32_t chercher(std::string_view cle, std::uint64_t hachage) const;
  [[nodiscard]] std::uint32_t suivant(std::uint32_t i) const { return suivants_[i]; }
  // Frees what the index holds.
  void vider();

private:
  [[nodiscard]] bool egal(std::uint32_t i, std::string_view cle) const;
  Texte texte_;
  bool exact_;
  std::vector<std::uint64_t> cases_;
  std::vector<std::uint32_t> suivants_;
  std::size_t masque_ = 0;
};

// Places in a file, in 4 bytes each where a vector of 64-bit places takes 8: the low 32 bits of
// each, and the indexes where the high bits change (none below 4 GB).
class Bornes {
public:
  void reserve(std::size_t n) { bas_.reserve(n); }
  void push_back(std::uint64_t place) {
    const auto haut = static_cast<std::uint32_t>(place >> 32);
    if (haut != (changements_.empty() ? 0 : changements_.back().haut))
      changements_.push_back({static_cast<std::uint32_t>(bas_.size()), haut});
    bas_.push_back(static_cast<std::uint32_t>(place));
  }
  [[nodiscard]] std::uint64_t operator[](std::size_t i) const {
    std::uint64_t haut = 0;
    if (!changements_.empty() && changements_.front().depuis <= i) {
      // The last change at or before i.
      std::size_t a = 0, b = changements_.size();
      while (b - a > 1) {
        const std::size_t m = (a + b) / 2;
        (changements_[m].depuis <= i ? a : b) = m;
      }
      haut = changements_[a].haut;
    }
    return haut << 32 | bas_[i];
  }
  [[nodiscard]] std::size_t size() const { return bas_.size(); }
  [[nodiscard]] bool empty() const { return bas_.empty(); }
  [[nodiscard]] std::uint64_t front() const { return (*this)[0]; }
  [[nodiscard]] std::uint64_t back() const { return (*this)[bas_.size() - 1]; }

private:
  struct Changement {
    std::uint32_t depuis, haut;
  };
  std::vector<std::uint32_t> bas_;
  std::vector<Changement> changements_;
};

// The pieces of a file whose bounds are `bornes` (piece k is [bornes[k], bornes[k + 1])) handed
// to `rendre` in the order `ordre` gives (piece indexes, each as many times as it is named), with
// about `budget` bytes of memory whatever the file's size: the output is gathered window by
// window, each window's pieces read forward through a mapping of the file that is forgotten behind
// them, so that neither the file nor the output is ever held whole and no read is made per piece.
// False when the file cannot be read or was cut short meanwhile (rendre may have been called).
using RendrePiece = std::function<void(std::size_t rang, std::string_view octets)>;
[[nodiscard]] bool RassemblerPieces(int fd, const std::vector<std::uint64_t>& bornes,
                                    const std::vector<std::uint32_t>& ordre, const RendrePiece& rendre,
                                    std::size_t budget = std::size_t{16} << 20);
[[nodiscard]] bool RassemblerPieces(int fd, const Bornes& bornes, const std::vector<std::uint32_t>& ordre,
                                    const RendrePiece& rendre, std::size_t budget);
// The window of the sort, which holds the title list and the records' places besides.
inline constexpr std::size_t TailleFenetreTri = std::size_t{2} << 20;

} // namespace orv::interne
