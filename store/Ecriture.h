// The write side of the store: creating a theme, appending a record, and the rewrites through
// Temp.dat with a backup, each atomic and each holding the theme's lock.
#pragma once

#include "store/Erreurs.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orv {

namespace fs = std::filesystem;

// The backup name: every ".txt" replaced by ".old" when that makes another name ending in ".old"
// (a name ending in ".txt"), else the whole name with ".old" appended ("NOTES.TXT.old").  So it
// always ends in ".old": never the theme's own name nor a theme's, always one the clean-up finds.
[[nodiscard]] std::string NomSauvegarde(std::string_view fichier);

// The theme name under which a rewrite keeps the theme's former content when it could not give it
// its name back (AncienContenuMisDeCote): "notes.txt" gives "notes (ancien contenu).txt", then
// "notes (ancien contenu 2).txt" (n = 2) and so on while a name is taken.  A ".txt" name, which the
// theme list shows at the next start.
[[nodiscard]] std::string NomAncienContenu(std::string_view fichier, int n = 1);

// True when the name is a plain file name that stays directly in the folder.
[[nodiscard]] bool NomFichierSur(std::string_view fichier);

// Creates a new theme file holding the header "ORV2 " + titre and the separator.  Never replaces
// an existing file (FichierExistant).
[[nodiscard]] Erreur CreerTheme(const fs::path& dossier, std::string_view fichier, std::string_view titre);

// Appends one record (TexteDocument, CR LF, "-----", CR LF) at the end of the theme.  The theme
// holds either its former content or the former content followed by the whole record.  A theme
// file left empty (0 bytes) first gets its header back, its file name as title.
[[nodiscard]] Erreur AjouterDocument(const fs::path& dossier, std::string_view fichier, std::string_view texteDocument);

// Removes the record whose "[ID]" line is line `ligne` when it bears the identifier, whole or cut
// short, with every line LireDocument shows of it; otherwise the first record of that identifier;
// otherwise nothing (DocumentIntrouvable).  ligne 0 leaves every file alone.
[[nodiscard]] Erreur RetirerDocument(const fs::path& dossier, std::string_view fichier, std::int64_t ligne,
                       std::string_view identifiant);

// Removal and append in one rewrite (the save of an edited document): the stored record is left
// out (as RetirerDocument finds it, or nothing when ligne is 0 or it is gone) and the new record
// goes at the end.
[[nodiscard]] Erreur RemplacerDocument(const fs::path& dossier, std::string_view fichier, std::int64_t ligne,
                         std::string_view identifiant, std::string_view texteDocument);

// Renames or (nouveau empty) removes a keyword in every "[MOTS_CLES]" line.
[[nodiscard]] Erreur RemplacerMotCle(const fs::path& dossier, std::string_view fichier, std::string_view ancien,
                       std::string_view nouveau);

// One keyword line value rewritten as RemplacerMotCle does (exposed for tests and the windows).
[[nodiscard]] std::string RemplacerMotCleDansValeur(std::string_view valeur, std::string_view ancien,
                                      std::string_view nouveau);

// Puts Temp.dat in the theme's place, the theme as it was kept under its backup name.  Atomic:
// at no instant is the theme file missing or partial.
[[nodiscard]] Erreur InstallerFichierTemporaire(const fs::path& dossier, std::string_view fichier);

// At an editing window's closing: deletes Temp.dat and every ".old" file when no other editing
// window holds a session on the folder, and every temporary file that no live process holds (one
// left by an interrupted write).
void NettoyerFichiersTemporaires(const fs::path& dossier);

} // namespace orv
