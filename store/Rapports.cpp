// The circumstances of the last failure and the notices of operations that were done: what the
// windows need to word a message beyond the failure's kind.  Per thread: each window's commands
// run on its own thread and read what their own calls left.
#include "store/Erreurs.h"

#include <utility>

namespace orv {

namespace {
thread_local Circonstances derniere;
thread_local std::vector<Avis> enAttente;
} // namespace

const Circonstances& CirconstancesDuDernierEchec() { return derniere; }

void NoterCirconstances(Circonstances c) { derniere = std::move(c); }

void DonnerAvis(Avis avis) { enAttente.push_back(std::move(avis)); }

std::vector<Avis> PrendreAvis() { return std::exchange(enAttente, {}); }

} // namespace orv
