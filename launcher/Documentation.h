// Where the program's documentation is, for the about box and the editing window's link: the
// program has no web site, so both lead to its README, rendered to HTML by the installation and
// opened by the desktop's default application like any other document.
#pragma once

#include <QString>

namespace orv {

// The documentation beside `dossierProgramme` (the executable's folder), the first that exists of:
//  - the installed one, README.html in the installation's documentation folder (share/doc/orv2
//    under the same prefix as bin/);
//  - README.html or README.md beside the program (a copy taken elsewhere with its README);
//  - README.md of the source tree the program was built from, for a build that is not installed.
// When none exists, the installed one's path: opening it then tells the user it is missing.
QString CheminDocumentation(const QString& dossierProgramme);

} // namespace orv
