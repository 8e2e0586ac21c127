// The report of orv_bench: the table of one theme's operations and the comparison of two shapes.
#include "bench/Rapport.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace orv::banc {

namespace {

// Pads to a width counted in characters (UTF-8), not bytes.
std::string Colonne(const std::string& texte, std::size_t largeur, bool aDroite = false) {
  // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx); "Opération" is 10 bytes but
  // 9 characters, so padding to 33 adds 24 spaces.
  std::size_t n = 0;
  for (unsigned char c : texte) n += (c & 0xC0) != 0x80;
  // Longer text is not cut: it gets no padding and pushes the next columns right.
  const std::string blancs(largeur > n ? largeur - n : 0, ' ');
  return aDroite ? blancs + texte : texte + blancs;
}

std::string Format(const char* format, double v) {
  char tampon[64];
  // snprintf cuts anything longer than 63 characters and always ends the buffer.
  std::snprintf(tampon, sizeof tampon, format, v);
  return tampon;
}

const char* NomReference(Reference r) {
  switch (r) {
  case Reference::GrepC: return "grep -c";
  case Reference::Cp: return "cp";
  case Reference::Rg: return "rg";
  }
  // Reached only by a value outside the three enumerators.
  return "?";
}

} // namespace

void Resultat::ajouter(const Mesure& m) {
  if (!m.reussi) echec = true;
  if (!meilleur) {
    meilleur = m;
    return;
  }
  meilleur->secondes = std::min(meilleur->secondes, m.secondes);
  meilleur->memoireMo = std::max(meilleur->memoireMo, m.memoireMo);
}

const Mesure& Releve::reference(Reference r) const {
  const Resultat* res = nullptr;
  switch (r) {
  case Reference::GrepC: res = &grep; break;
  case Reference::Cp: res = &cp; break;
  case Reference::Rg: res = &rg; break;
  }
  // Both an unknown value and a baseline never measured end here.
  if (res == nullptr || !res->meilleur) throw std::logic_error("référence absente");
  return *res->meilleur;
}

// The best time divided by the first target's baseline time, e.g. 0.30 s / 0.15 s = 2.00; at()
// throws on an index past either vector.
std::optional<double> Releve::ratio(std::size_t i, const std::vector<Operation>& ops) const {
  const Resultat& res = operations.at(i);
  if (res.echec || !res.meilleur) return std::nullopt;
  return res.meilleur->secondes / reference(ops.at(i).cibles.front().reference).secondes;
}

// grep, cp, rg, rgEncodage and enfantVide must each hold a measure, since their `meilleur` is read
// unchecked; only cpSync may be empty.
bool ImprimerReleve(const Releve& r, const std::vector<Operation>& ops, bool verdictsTemps) {
  // The temporary string lives to the end of the statement, so its c_str stays valid during
  // printf.
  std::printf("\nRéférences (%s) :\n", r.essais > 1 ? ("meilleur de " + std::to_string(r.essais)).c_str() : "une exécution");
  std::printf("  grep -c '^\\[ID\\]' thème : %9.1f ms\n", r.grep.meilleur->secondes * 1000);
  std::printf("  cp thème copie          : %9.1f ms\n", r.cp.meilleur->secondes * 1000);
  std::printf("  rg -c -i -F, 4 mots     : %9.1f ms (les quatre mots de la sélection)\n", r.rg.meilleur->secondes * 1000);
  std::printf("  rg, windows-1252        : %9.1f ms (information : le même avec --encoding windows-1252, sans\n"
              "                            lequel rg ne trouve aucun mot accentué dans ces fichiers)\n",
              r.rgEncodage.meilleur->secondes * 1000);
  if (r.cpSync.meilleur)
    std::printf("  cp puis sync de la copie: %9.1f ms (information : les réécritures d'un thème le mettent\n"
                "                            sur le disque avant de le renommer, cp non)\n",
                r.cpSync.meilleur->secondes * 1000);
  std::printf("  processus enfant vide   : %9.1f ms, mémoire max %.1f Mo (héritée de fork, comprise dans\n"
              "                            la mémoire de chaque opération)\n",
              r.enfantVide.meilleur->secondes * 1000, r.enfantVide.meilleur->memoireMo);
  // The lock's cost as a share of cp, e.g. 0.02 ms / 150 ms = 0.00013.
  std::printf("  verrou d'un thème       : %9.4f ms pour le prendre et le rendre, %.5f x cp (payé par\n"
              "                            chaque réécriture ; compris dans les temps ci-dessous)\n\n",
              r.verrouMs, r.verrouMs / (r.cp.meilleur->secondes * 1000));

  // The dashed rule adds 6 for the three two-space gaps in the header.
  const std::size_t l0 = 33, l1 = 12, l2 = 9, l3 = 7, l4 = 8, l5 = 9, l6 = 11, l7 = 8, l8 = 8;
  std::string entete = Colonne("Opération", l0) + Colonne("Temps (ms)", l1, true) + "  " + Colonne("Réf.", l2) +
                       Colonne("Ratio", l3, true) + "  " + Colonne("Cible", l4) + Colonne("Verdict", l5) +
                       Colonne("Mém. (Mo)", l6, true) + "  " + Colonne("Cible", l7) + Colonne("Verdict", l8);
  std::printf("%s\n%s\n", entete.c_str(), std::string(l0 + l1 + l2 + l3 + l4 + l5 + l6 + l7 + l8 + 6, '-').c_str());

  bool toutTenu = true;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const Operation& op = ops[i];
    const Resultat& res = r.operations[i];
    // A failed operation always fails the whole report, even in memory mode.
    if (res.echec || !res.meilleur) {
      std::printf("%s  ÉCHEC de l'opération (voir les messages ci-dessus)\n", Colonne(op.nom, l0).c_str());
      toutTenu = false;
      continue;
    }
    const Mesure& m = *res.meilleur;
    // One line per target: the first carries the operation's time and memory, the others
    // compare the same time with another baseline.
    for (std::size_t k = 0; k < op.cibles.size(); ++k) {
      const Cible& cible = op.cibles[k];
      // Each target is compared with its own baseline, so one operation can pass against one and
      // fail against another.
      const double ratio = m.secondes / r.reference(cible.reference).secondes;
      // A ratio equal to the factor passes.
      const bool tempsTenu = ratio <= cible.facteur;
      // In memory mode a time never fails the report; its verdict is shown as "-".
      toutTenu = toutTenu && (tempsTenu || !verdictsTemps);
      std::string ligne = Colonne(k == 0 ? op.nom : std::string(), l0) +
                          Colonne(k == 0 ? Format("%.1f", m.secondes * 1000) : std::string(), l1, true) + "  " +
                          Colonne(NomReference(cible.reference), l2) + Colonne(Format("%.2f", ratio), l3, true) + "  " +
                          Colonne(Format("<= %.1f", cible.facteur), l4) +
                          Colonne(verdictsTemps ? (tempsTenu ? "PASS" : "FAIL") : "-", l5);
      if (k == 0) {
        // Strict: a peak equal to the target fails; memory is judged once per operation, on its
        // first line, in both modes.
        const bool memoireTenue = m.memoireMo < op.memoireMo;
        toutTenu = toutTenu && memoireTenue;
        ligne += Colonne(Format("%.1f", m.memoireMo), l6, true) + "  " + Colonne(Format("< %.0f", op.memoireMo), l7) +
                 Colonne(memoireTenue ? "PASS" : "FAIL", l8);
      }
      std::printf("%s\n", ligne.c_str());
    }
  }
  // Printed for information only: these ratios never change toutTenu.
  if (verdictsTemps && r.cpSync.meilleur) {
    std::printf("\nRapportées à cp puis sync (information) :");
    // Empty before the first item, then a comma before each following one.
    const char* separateur = "";
    for (std::size_t i = 0; i < ops.size(); ++i)
      if (ops[i].cibles.front().reference == Reference::Cp && ops[i].preparation != Preparation::Partage &&
          r.operations[i].meilleur) {
        std::printf("%s %s %.2f", separateur, ops[i].nom.c_str(), r.operations[i].meilleur->secondes / r.cpSync.meilleur->secondes);
        separateur = ",";
      }
    std::printf("\n");
  }
  if (verdictsTemps && r.rgEncodage.meilleur) {
    std::printf("\nRapportées à rg --encoding windows-1252 (information) :");
    const char* separateur = "";
    for (std::size_t i = 0; i < ops.size(); ++i)
      for (const Cible& c : ops[i].cibles)
        if (c.reference == Reference::Rg && r.operations[i].meilleur) {
          std::printf("%s %s %.2f", separateur, ops[i].nom.c_str(),
                      r.operations[i].meilleur->secondes / r.rgEncodage.meilleur->secondes);
          separateur = ",";
        }
    std::printf("\n");
  }
  if (verdictsTemps) {
    std::printf("\nTemps : meilleur de %d, du fork à la fin de l'enfant ; pour une action dans les fenêtres, du\n"
                "clic à son effet dessiné.  Mémoire : pic des exécutions ; sa cible porte sur le thème de --memoire\n"
                "(textes de 65000 caractères, environ 2 Go).\n", r.essais);
  } else {
    std::printf("\nMode mémoire : les temps sont indicatifs (une seule exécution).\n");
  }
  return toutTenu;
}

// Each operation's ratio to its first baseline on each theme; `peu` is the few long records,
// `beaucoup` the many short ones.
bool ImprimerComparaison(const Releve& peu, const Releve& beaucoup, const std::vector<Operation>& ops) {
  std::printf("\nLe même volume en %zu documents de %zu caractères (%.1f Mo) et en %zu documents de %zu (%.1f Mo) :\n"
              "chaque opération rapportée à sa référence sur chaque thème, puis le quotient des deux rapports\n"
              "(cible <= %.1f) ; la mémoire est celle du thème aux nombreux documents.\n\n",
              peu.nbDocuments, peu.longueurTexte, static_cast<double>(peu.octets) / Mo, beaucoup.nbDocuments,
              beaucoup.longueurTexte, static_cast<double>(beaucoup.octets) / Mo, FacteurForme);
  // The dashed rule adds 4 for the two two-space gaps in the header.
  const std::size_t l0 = 33, l1 = 9, l2 = 10, l3 = 10, l4 = 10, l5 = 8, l6 = 11, l7 = 8, l8 = 8;
  const std::string entete = Colonne("Opération", l0) + Colonne("Réf.", l1) +
                             Colonne(std::to_string(peu.nbDocuments), l2, true) +
                             Colonne(std::to_string(beaucoup.nbDocuments), l3, true) + Colonne("Quotient", l4, true) +
                             "  " + Colonne("Verdict", l5) + Colonne("Mém. (Mo)", l6, true) + "  " + Colonne("Cible", l7) +
                             Colonne("Verdict", l8);
  std::printf("%s\n%s\n", entete.c_str(), std::string(l0 + l1 + l2 + l3 + l4 + l5 + l6 + l7 + l8 + 4, '-').c_str());
  bool toutTenu = true;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const auto a = peu.ratio(i, ops), b = beaucoup.ratio(i, ops);
    // A failure on either theme fails the operation and the report.
    if (!a || !b) {
      std::printf("%s  ÉCHEC de l'opération (voir les messages ci-dessus)\n", Colonne(ops[i].nom, l0).c_str());
      toutTenu = false;
      continue;
    }
    // E.g. ratios 1.50 and 2.40 give 1.60, within FacteurForme's 2.0; 1.50 and 3.30 give 2.20, a
    // FAIL.
    const double quotient = *b / *a;
    // The memory target is judged only on the many-record theme.
    const double memoire = beaucoup.operations[i].meilleur->memoireMo;
    const bool tempsTenu = quotient <= FacteurForme, memoireTenue = memoire < ops[i].memoireMo;
    toutTenu = toutTenu && tempsTenu && memoireTenue;
    std::printf("%s\n", (Colonne(ops[i].nom, l0) + Colonne(NomReference(ops[i].cibles.front().reference), l1) +
                         Colonne(Format("%.2f", *a), l2, true) + Colonne(Format("%.2f", *b), l3, true) +
                         Colonne(Format("%.2f", quotient), l4, true) + "  " + Colonne(tempsTenu ? "PASS" : "FAIL", l5) +
                         Colonne(Format("%.1f", memoire), l6, true) + "  " +
                         Colonne(Format("< %.0f", ops[i].memoireMo), l7) + Colonne(memoireTenue ? "PASS" : "FAIL", l8))
                            .c_str());
  }
  return toutTenu;
}

} // namespace orv::banc
