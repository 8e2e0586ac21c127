// The report of orv_bench: what the runs on one theme measured, the table of an operation's time
// and memory against its targets, and the comparison of two themes of the same size but a
// different shape (30,000 long records against a million short ones), where the cost must follow
// the bytes and not the number of records.
#pragma once

#include "bench/Banc.h"
#include "bench/Processus.h"

#include <optional>
#include <vector>

namespace orv::banc {

// The runs of one measure: best time and highest peak memory.
struct Resultat {
  std::optional<Mesure> meilleur;
  bool echec = false; // some run failed
  void ajouter(const Mesure& m);
};

// Everything measured on one theme, in one run of the bench.
struct Releve {
  std::size_t nbDocuments = 0, longueurTexte = 0;
  std::uint64_t octets = 0;
  int essais = 0;
  Resultat grep, cp, cpSync, rg, rgEncodage, enfantVide;
  double verrouMs = 0;              // taking a theme's lock and giving it back
  std::vector<Resultat> operations; // in the order of the operations measured

  const Mesure& reference(Reference r) const; // throws std::logic_error when absent
  // The ratio of operation i to its first baseline; empty when it failed.
  std::optional<double> ratio(std::size_t i, const std::vector<Operation>& ops) const;
};

// Prints the baselines and the table of the operations; answers whether every target is held
// (time targets only when `verdictsTemps`).
bool ImprimerReleve(const Releve& r, const std::vector<Operation>& ops, bool verdictsTemps);

// The largest quotient allowed between an operation's ratio on the theme of a million records and
// its ratio on the theme of 30,000, the same size in bytes.
inline constexpr double FacteurForme = 2.0;

// Prints, for every operation, its ratio on both themes side by side and their quotient against
// FacteurForme, and the memory on the many-record theme against the operation's target; answers
// whether every target is held.
bool ImprimerComparaison(const Releve& peu, const Releve& beaucoup, const std::vector<Operation>& ops);

} // namespace orv::banc
