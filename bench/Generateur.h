// Generation of the benchmark theme, written with the store's own writer.
#pragma once

#include "bench/Banc.h"

#include <functional>
#include <string>
#include <string_view>

namespace orv::banc {

// UTF-8 text (Latin-1 letters, œ, Œ, ’, €) to Windows-1252 bytes.
std::string VersCp1252(std::string_view utf8);

// Writes a theme of nbDocuments records into `dossier`, each with a text of longueurTexte
// characters, varied titles, a few hundred distinct authors and keywords, and distinct identifiers
// from NouvelIdentifiant.  The content depends only on the arguments, apart from the identifiers.
// `pointDArret` is called between records; it may throw to abandon (the partial file is removed).
// Throws std::runtime_error when the file cannot be written.
Jeu GenererTheme(const fs::path& dossier, std::size_t nbDocuments, std::size_t longueurTexte,
                 const std::function<void()>& pointDArret);

} // namespace orv::banc
