// Where a document's field matches the selection's criteria: the byte ranges of a stored value
// that the search forms found, by the selection's own rules.  The window marks them; the
// selection's decision ("found") is the same question answered yes or no, and a test holds the
// two together on the selection's whole table of cases.
#pragma once

#include "store/Encodage.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv::consultation {

// A range of bytes [debut, fin) of a stored value, in the theme's encoding.
struct Plage {
  std::size_t debut = 0, fin = 0;
  friend bool operator==(const Plage&, const Plage&) = default;
};

// The ranges of `valeur` (the rest of the field's line, as stored: "|" for line breaks, in the
// theme's encoding) where one of `formes` matches: the search forms as the selection makes them
// (FormeRecherche of the criterion's Windows-1252 form), searched in the field `champ` by the
// selection's rules:
// - title, text, author: the form is looked for in NormaliserTexte of the value's Windows-1252
//   form; a range covers the words of an occurrence, from its first kept character to its last
//   (the characters that normalisation drops inside it included, the blanks around it not);
// - keywords: the form "/" + keyword + "/" is looked for in "/" + value + "/"; a range covers the
//   keyword between the slashes.
// Every occurrence counts, overlapping ones too; the ranges are sorted, and those that overlap or
// touch are joined.  A range never cuts a character of a UTF-8 value.  A form without any word
// (a criterion of blanks or punctuation only, or an empty keyword) matches every value holding
// the field, but shows nowhere: it gives no range.
std::vector<Plage> Correspondances(std::string_view valeur, int champ, const std::vector<std::string>& formes,
                                   Encodage encodage = Encodage::Windows1252);

// The ranges sorted, those that overlap or touch joined into one.
std::vector<Plage> Joindre(std::vector<Plage> plages);

// Whether one of `formes` matches `valeur` by the same rules: the selection's decision, answered
// by the plain code.
bool Correspond(std::string_view valeur, int champ, const std::vector<std::string>& formes,
                Encodage encodage = Encodage::Windows1252);

} // namespace orv::consultation
