// What the program decides before its window opens, and before the display is even reached, so
// that a mistake on the command line is answered in French in the terminal (exit code 2) with or
// without a display: the command line (--dossier, --help, --version, and the toolkit's own
// options, left to it) and the data folder, the one folder where the themes, the scratch and
// backup files and the export files live.
//
// The data folder, unless the command line names one:
//  - the program's own folder when it holds themes (a copy run beside its themes, as the
//    checkout's donnees/ folder);
//  - otherwise the user's data folder ($XDG_DATA_HOME/orv2, ~/.local/share/orv2 by default) when
//    the program is installed (its sample themes lie in the installation's data folder, which is
//    how an installed copy knows itself) or when its folder cannot be written.  An installed
//    program's folder is shared by every user and belongs to the package manager, even for root,
//    who may write anywhere: themes, Temp.dat and the export files must not land in /usr/bin;
//  - otherwise the program's own folder.
// The user's data folder is created on first use and receives the sample themes then, and only
// then: a user who later deletes every theme does not get the sample back behind his back.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace orv::demarrage {

// --- Command line ------------------------------------------------------------------------------

struct Options {
  std::optional<QString> dossier; // --dossier CHEMIN, as given
  bool aide = false;              // -h, --help
  bool version = false;           // -v, --version
  bool plateforme = false;        // the toolkit's -platform was given: it names the display
  QString erreur;                 // what is wrong with the command line (French), empty when fine
};

// Reads the whole command line, the program's name first, before the toolkit sees it.  The
// toolkit's documented options (-platform NAME, -style=NAME, -reverse...) are skipped, with their
// value, for QApplication to take later; any other option, or an argument that is not an option,
// is an error.
Options LireOptions(const QStringList& arguments);

// Whether the toolkit will find a display: a -platform option, QT_QPA_PLATFORM, or the address
// of an X or Wayland display in the environment.  Without any, QApplication would abort in
// English; the program says so in French instead.
bool AffichageDisponible(const Options& options);

// The texts of --help and --version, each ending with a line break.
QString TexteAide();
QString TexteVersion();

// --- Data folder -------------------------------------------------------------------------------

// The folders the choice looks at.
struct Emplacements {
  QString programme;   // the executable's folder
  QString exemples;    // where an installation puts the sample themes (need not exist)
  QString utilisateur; // the user's data folder for this program
};

// The folders of this program: its executable's folder `dossierProgramme`, the installation's
// sample folder at the fixed place relative to it, and $XDG_DATA_HOME/orv2.
Emplacements EmplacementsDuProgramme(const QString& dossierProgramme);

// The folder of the running executable, found without QCoreApplication (/proc/self/exe).
QString DossierDeLExecutable();

enum class Origine { LigneDeCommande, Programme, Utilisateur };

struct Choix {
  QString dossier; // absolute, without a final "/"
  Origine origine = Origine::Programme;
};

// The rule above; `demande` is the folder named on the command line, if any.
Choix ChoisirDossier(const Emplacements& emplacements, const std::optional<QString>& demande);

// Whether an installed program lies in `dossierProgramme`: the installation's sample folder holds
// at least one theme.
bool ProgrammeInstalle(const Emplacements& emplacements);

struct Preparation {
  bool pret = false; // the folder can be used
  // French.  When not ready: why.  When ready: a warning the user must see all the same (the
  // folder's list of files cannot be read, so no theme shows; the sample could not be copied).
  QString message;
};

// Makes the chosen folder ready.  A folder named on the command line, or one that exists, must be
// a folder that the program can enter ("inaccessible" otherwise); one whose list of files cannot
// be read is used with a warning.  The user's data folder is created when missing and then
// receives the sample themes (never overwriting a file).  Needs no display.
Preparation PreparerDossier(const Choix& choix, const Emplacements& emplacements);

} // namespace orv::demarrage
