// The benchmark of the theme store: what the generated theme holds, what an operation is given,
// and the table of operations that orv_bench measures.
//
// To measure one more operation, add an entry to the table in Operations.cpp: its name, the
// baselines its time is compared with and the factor it must stay within for each, whether it
// needs a fresh copy of the theme (operations that rewrite or append to the theme) and the
// function itself.  The rows of the whole windows are in Fenetres.cpp.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::banc {

namespace fs = std::filesystem;

// Many short strings in one block: the identifiers of a theme of a million records would take
// a hundred megabytes as strings of their own, which every measured child would inherit by fork.
class Identifiants {
public:
  void ajouter(std::string_view id) {
    octets_.append(id);
    fins_.push_back(static_cast<std::uint32_t>(octets_.size()));
  }
  std::size_t size() const { return fins_.size(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t debut = i == 0 ? 0 : fins_[i - 1];
    return std::string_view(octets_).substr(debut, fins_[i] - debut);
  }
  std::vector<std::string> copie() const {
    std::vector<std::string> v;
    v.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) v.emplace_back((*this)[i]);
    return v;
  }

private:
  std::string octets_;
  std::vector<std::uint32_t> fins_;
};

// What the generator put in the theme file, for the operations to pick their arguments and for
// the checks of the verification mode.
struct Jeu {
  std::string fichier;                   // theme file name, without folder
  std::size_t nbDocuments = 0;
  std::size_t longueurTexte = 0;         // characters of every "[TEXTE]" value
  std::uint64_t octets = 0;              // size of the theme file
  Identifiants identifiants;              // one per record, in file order, all distinct
  std::size_t nbMotsCles = 0;            // distinct keywords of the theme (letter case ignored)
  std::size_t nbAuteurs = 0;             // distinct non-blank authors
  std::string motCleFrequent;            // a keyword that many records carry (Windows-1252)
  std::string motCleNouveau;             // the name it is given by the keyword renaming
  std::size_t nbFrequent = 0;            // records carrying motCleFrequent

  // 1-based line of the "[ID]" line of record i (0-based): after the header and the separator,
  // six lines per record.
  std::int64_t ligneDocument(std::size_t i) const { return 3 + 6 * static_cast<std::int64_t>(i); }
};

// A run is timed from the fork of its child to the child's end, unless the operation marks the
// span itself: an action of the user inside a running program needs its application and window
// set up first, untimed, and ends when its effect is drawn, before the program's teardown.
class Chrono {
public:
  using Horloge = std::chrono::steady_clock; // the same clock in every process of the machine
  void debut() { debut_ = Horloge::now(); }  // the action starts (else: the fork)
  void fin() { fin_ = Horloge::now(); }      // its effect is complete (else: the child's end)
  std::optional<Horloge::time_point> debut_, fin_;
};

// What one run of an operation is given.  `dossier` holds the theme file `jeu.fichier`: the
// shared theme for operations that only read it, a fresh copy for those that change it; for
// DossierVide it is an empty folder.  Whatever a run leaves in a work folder is deleted after it.
struct Contexte {
  fs::path dossier;
  const Jeu& jeu;
  // Verification mode: besides succeeding, the operation checks its result thoroughly.
  bool verifier = false;
  Chrono* chrono = nullptr;
};

// The external command an operation's time is compared with, on the same theme file.
enum class Reference {
  GrepC, // grep -c '^\[ID\]' theme
  Cp,    // cp theme copy
  Rg,    // rg -c -i -F with the four words of the text selection (CriteresSelection)
};

// The four criteria of the selection's row, also given to rg: phrases and words that the
// generated texts never hold, so that every text is searched to its end (UTF-8).
inline constexpr const char* CriteresSelection[4] = {"sous-marin", "Château fort", "pomme de pin", "xylophone"};

// One target of an operation: time <= facteur x the baseline's time.
struct Cible {
  Reference reference;
  double facteur;
};

enum class Preparation {
  Partage,      // reads the theme: runs on the shared file
  CopieFraiche, // changes the theme: every run gets its own fresh copy (not timed)
  DossierVide,  // creates files of its own (a new theme): runs in an empty folder
};

// Runs the operation once; answers an empty string on success, else what went wrong.
using Fonction = std::function<std::string(const Contexte&)>;

struct Operation {
  std::string nom;
  std::vector<Cible> cibles; // the first gives the row; any other is printed under it
  Preparation preparation;
  Fonction executer;
  // Peak memory target in MB.
  double memoireMo = 64.0;
};

// The operations measured, in the order of the report.
const std::vector<Operation>& TableOperations();

// The whole windows, driven offscreen as a user would (Fenetres.cpp).
std::vector<Operation> OperationsFenetres();

// The selection on the theme written in UTF-8 (Encodages.cpp).
std::vector<Operation> OperationsEncodages();

} // namespace orv::banc
