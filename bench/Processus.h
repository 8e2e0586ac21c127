// The processes of orv_bench: how one run is measured (a forked child, or an external command,
// timed from its start to its end, its peak resident size read from wait4), the temporary folders
// the runs work in, and the interruption by Ctrl+C that stops the running child and removes them.
#pragma once

#include "bench/Banc.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv::banc {

using Horloge = std::chrono::steady_clock;

constexpr double Mo = 1024.0 * 1024.0;

// --- Interruption ---------------------------------------------------------------------------

// Thrown by PointDArret once SIGINT or SIGTERM has been received.
struct Interrompu {};

void InstallerSignaux();
void PointDArret();

// --- Folders ----------------------------------------------------------------------------------

// A folder made under `base` and removed with everything in it by the destructor.
class DossierTemporaire {
public:
  explicit DossierTemporaire(const fs::path& base); // throws std::runtime_error
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;
  const fs::path& chemin() const { return chemin_; }

private:
  fs::path chemin_;
};

fs::path BaseTemporaire();                        // $TMPDIR, else /tmp
std::uint64_t EspaceLibre(const fs::path& dossier); // bytes; throws std::runtime_error
void Vider(const fs::path& dossier);              // removes everything inside
void Synchroniser(const fs::path& fichier);       // flushes the file to disk

// --- Measuring one run ------------------------------------------------------------------------

struct Mesure {
  double secondes = 0;
  double memoireMo = 0; // peak resident size of the child
  bool reussi = false;
  int code = -1; // exit status of a child that exited
};

// Runs the work in a forked child; the child exits 0 when the work answers true.  What the work
// marks on `chrono` comes back to the parent through a pipe and bounds the time measured.
Mesure DansUnEnfant(const std::function<bool()>& travail, Chrono* chrono = nullptr);

// Runs an external command, its standard output sent to `sortie`, in the C locale.
Mesure Commande(const std::vector<std::string>& arguments, const fs::path& sortie);

} // namespace orv::banc
