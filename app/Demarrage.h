// What the program decides before its window opens: the command line (--dossier, --help,
// --version, answered in French) and the data folder, the one folder where the themes, the
// scratch and backup files and the export files live.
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
  QString erreur;                 // what is wrong with the command line (French), empty when fine
};

// Reads the arguments, the program's name first.  Toolkit options must have been taken out before
// (QApplication does it); an unknown option or an argument that is not an option is an error.
Options LireOptions(const QStringList& arguments);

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
  QString message;   // French: why it cannot be used, or what went wrong on the way (sample copy)
};

// Makes the chosen folder ready: a folder named on the command line must exist; the user's data
// folder is created when missing and then receives the sample themes (never overwriting a file).
Preparation PreparerDossier(const Choix& choix, const Emplacements& emplacements);

} // namespace orv::demarrage
