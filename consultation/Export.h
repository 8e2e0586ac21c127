// The two export files of the consultation window, written without widgets.  Both are written
// whole under a temporary name and then put in place: a failure leaves the previous file as it was.
// They take the theme's text in its encoding, and are written in UTF-8 with CR LF line ends:
// they are read by the desktop's text editor, not by this program.
#pragma once

#include "store/Procedures.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::consultation {

// The file names are the store's (FichierDocumentUnique, FichierDocumentsMultiples): theme creation
// never gives them out.  An export never replaces a theme file that stands at its name
// (ExportSurUnTheme: any theme, with a byte-order mark or not), nor a folder (DossierALaPlace).

// The displayed document: title, empty line, text (its line breaks as CR LF), empty line, author,
// empty line.  The theme's bytes in, UTF-8 out, every line ended by CR LF.
Erreur EcrireDocumentUnique(const fs::path& dossier, std::string_view titre, std::string_view texte,
                            std::string_view auteur, Encodage encodage = Encodage::Windows1252);

// The documents of the selection, in the order of the identifiers given (the title list's order):
// for each, the stored title, the text with every "|" turned into CR LF, the author, and a line of
// 20 "-".  An identifier takes the first record that bears it, as a display finds it; an identifier
// that no record bears is left out.  One pass over the theme finds the records, which are then
// copied in the order asked; memory grows with the number of records, not with the theme's size.
// LectureImpossible when the theme cannot be read (nothing is written then).
Erreur EcrireDocumentsMultiples(const fs::path& dossier, std::string_view fichierTheme,
                                const std::vector<std::string>& identifiants,
                                Encodage encodage = Encodage::Windows1252);
// The same with `nombre` identifiers as a list that holds them its own way gives them:
// identifiant(i), valid until the next call, asked for once or so each.
Erreur EcrireDocumentsMultiples(const fs::path& dossier, std::string_view fichierTheme, std::size_t nombre,
                                const std::function<std::string_view(std::size_t)>& identifiant,
                                Encodage encodage = Encodage::Windows1252);

// The theme's bytes `texte` appended to `sortie` in UTF-8, every "|" made CR LF when `barres`: what
// the exports write (VersUtf8, faster on a whole theme's texts).
void AjouterEnUtf8(std::string& sortie, std::string_view texte, Encodage encodage, bool barres);

} // namespace orv::consultation
