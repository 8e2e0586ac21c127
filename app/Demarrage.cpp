#include "app/Demarrage.h"

#include "store/Procedures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::demarrage {

namespace {

fs::path Chemin(const QString& dossier) { return fs::path(QFile::encodeName(dossier).toStdString()); }

bool ContientDesThemes(const QString& dossier) { return !ListerThemes(Chemin(dossier)).empty(); }

QString Absolu(const QString& dossier) { return QDir::cleanPath(QDir(dossier).absolutePath()); }

// The toolkit's documented command-line options (QGuiApplication, QApplication, and the X11
// ones), which QApplication takes out of the arguments itself.  It accepts them with one dash or
// two; those marked `egal` also as -option=value.
struct OptionDuToolkit {
  const char* nom;
  bool valeur;
  bool egal;
};
constexpr OptionDuToolkit OptionsDuToolkit[] = {
    {"platform", true, false},        {"platformpluginpath", true, false}, {"platformtheme", true, false},
    {"plugin", true, false},          {"qwindowgeometry", true, false},    {"qwindowicon", true, false},
    {"qwindowtitle", true, false},    {"session", true, false},            {"display", true, false},
    {"geometry", true, false},        {"style", true, true},               {"stylesheet", true, true},
    {"qmljsdebugger", false, true},   {"reverse", false, false},           {"widgetcount", false, false},
};

// The toolkit option that `argument` is, if any, and whether its value is in the same word.
const OptionDuToolkit* OptionToolkit(const QString& argument, bool& valeurJointe) {
  if (!argument.startsWith(u'-') || argument.size() < 2) return nullptr;
  const QString mot = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
  for (const OptionDuToolkit& o : OptionsDuToolkit) {
    const QString nom = QString::fromLatin1(o.nom);
    valeurJointe = o.egal && mot.startsWith(nom + u'=');
    if (mot == nom || valeurJointe) return &o;
  }
  return nullptr;
}

// What a folder lets this process do, as far as the program needs it.
enum class Acces { Absent, PasUnDossier, Inaccessible, Illisible, Complet };

Acces AccesAuDossier(const QString& dossier) {
  const QByteArray chemin = QFile::encodeName(dossier);
  struct stat etat{};
  if (::stat(chemin.constData(), &etat) != 0)
    return errno == ENOENT || errno == ENOTDIR ? Acces::Absent : Acces::Inaccessible;
  if (!S_ISDIR(etat.st_mode)) return Acces::PasUnDossier;
  // The effective identity, as every later opening will use it (root passes, as it does there).
  if (::faccessat(AT_FDCWD, chemin.constData(), X_OK, AT_EACCESS) != 0) return Acces::Inaccessible;
  if (::faccessat(AT_FDCWD, chemin.constData(), R_OK, AT_EACCESS) != 0) return Acces::Illisible;
  return Acces::Complet;
}

} // namespace

// --- Command line ------------------------------------------------------------------------------

Options LireOptions(const QStringList& tous) {
  Options o;
  // The toolkit's options stay for QApplication; what is left must be ours.
  QStringList arguments;
  for (qsizetype i = 0; i < tous.size(); ++i) {
    bool valeurJointe = false;
    const OptionDuToolkit* t = i > 0 ? OptionToolkit(tous[i], valeurJointe) : nullptr;
    if (!t) {
      arguments.append(tous[i]);
      continue;
    }
    if (t->valeur && !valeurJointe && ++i >= tous.size()) {
      o.erreur = QStringLiteral("l'option %1 demande une valeur.").arg(tous[i - 1]);
      return o;
    }
    if (QLatin1String(t->nom) == QLatin1String("platform")) o.plateforme = true;
  }

  // The parser's own help and version texts are English: the French ones are ours.
  QCommandLineParser analyseur;
  // A toolkit option such as -platformtheme is one word, not the letters -p -l -a ... -h.
  analyseur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption dossier(QStringLiteral("dossier"), QString(), QStringLiteral("CHEMIN"));
  const QCommandLineOption aide(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  analyseur.addOptions({dossier, aide, version});

  const bool lu = analyseur.parse(arguments);
  o.aide = analyseur.isSet(aide);
  o.version = analyseur.isSet(version);
  if (analyseur.isSet(dossier)) o.dossier = analyseur.value(dossier);
  if (!lu) {
    const QStringList inconnues = analyseur.unknownOptionNames();
    if (!inconnues.isEmpty()) {
      const QString tirets = inconnues.front().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
      o.erreur = QStringLiteral("option inconnue « %1 ».").arg(tirets + inconnues.front());
    } else {
      o.erreur = QStringLiteral("l'option --dossier demande un chemin.");
    }
  } else if (!analyseur.positionalArguments().isEmpty()) {
    o.erreur = QStringLiteral("argument inattendu « %1 » (un dossier se donne avec --dossier).")
                   .arg(analyseur.positionalArguments().front());
  } else if (o.dossier && o.dossier->isEmpty()) {
    o.erreur = QStringLiteral("l'option --dossier demande un chemin.");
  }
  return o;
}

bool AffichageDisponible(const Options& options) {
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    if (!qEnvironmentVariableIsEmpty(variable)) return true;
  return options.plateforme;
}

QString TexteAide() {
  return QStringLiteral(
      "Utilisation : orv2 [--dossier CHEMIN]\n"
      "\n"
      "ORV2 conserve et consulte une base de textes regroupés par thème ; chaque thème est un\n"
      "fichier texte du dossier de données.\n"
      "\n"
      "Options :\n"
      "  --dossier CHEMIN  prend les thèmes du dossier CHEMIN, qui doit exister\n"
      "  -h, --help        affiche cette aide et quitte\n"
      "  -v, --version     affiche la version et quitte\n"
      "\n"
      "Les options de Qt (-platform, -style, -reverse...) sont acceptées aussi.\n"
      "\n"
      "Sans --dossier, le dossier de données est le dossier du programme s'il contient des\n"
      "thèmes, ou si le programme n'est pas installé et que l'on peut y écrire. Sinon c'est\n"
      "$XDG_DATA_HOME/orv2 (par défaut ~/.local/share/orv2), créé au premier lancement avec\n"
      "le thème d'exemple. La fenêtre « À propos » (clic sur le logo ORV2) indique le dossier\n"
      "utilisé.\n");
}

QString TexteVersion() {
  return QStringLiteral("ORV2, gestion de textes, version %1\n").arg(QStringLiteral(ORV_VERSION));
}

// --- Data folder -------------------------------------------------------------------------------

Emplacements EmplacementsDuProgramme(const QString& dossierProgramme) {
  Emplacements e;
  e.programme = Absolu(dossierProgramme);
  // Fixed at build time from the installation's layout (bin/ and share/ under one prefix), so
  // that an installed tree moved elsewhere, or staged under DESTDIR, still finds its samples.
  e.exemples = QDir::cleanPath(e.programme + u'/' + QStringLiteral(ORV_EXEMPLES_RELATIFS));
  e.utilisateur = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                  QStringLiteral("/orv2"));
  return e;
}

QString DossierDeLExecutable() {
  return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

bool ProgrammeInstalle(const Emplacements& emplacements) {
  return !emplacements.exemples.isEmpty() && ContientDesThemes(emplacements.exemples);
}

Choix ChoisirDossier(const Emplacements& emplacements, const std::optional<QString>& demande) {
  if (demande) return {Absolu(*demande), Origine::LigneDeCommande};
  const QString programme = Absolu(emplacements.programme);
  if (ContientDesThemes(programme)) return {programme, Origine::Programme};
  if (ProgrammeInstalle(emplacements) || !QFileInfo(programme).isWritable())
    return {Absolu(emplacements.utilisateur), Origine::Utilisateur};
  return {programme, Origine::Programme};
}

Preparation PreparerDossier(const Choix& choix, const Emplacements& emplacements) {
  Preparation p;
  const Acces acces = AccesAuDossier(choix.dossier);
  if (choix.origine != Origine::Utilisateur || acces != Acces::Absent) {
    switch (acces) {
    case Acces::Absent:
      p.message = QStringLiteral("Le dossier « %1 » n'existe pas.").arg(choix.dossier);
      return p;
    case Acces::PasUnDossier:
      p.message = QStringLiteral("« %1 » n'est pas un dossier.").arg(choix.dossier);
      return p;
    case Acces::Inaccessible:
      p.message = QStringLiteral("Le dossier « %1 » est inaccessible : vous n'avez pas le droit d'y entrer.")
                      .arg(choix.dossier);
      return p;
    case Acces::Illisible:
      // Its files can still be opened by name: the window opens, but lists no theme.
      p.message = QStringLiteral("La liste des fichiers du dossier « %1 » ne peut pas être lue : "
                                 "aucun thème ne sera affiché.")
                      .arg(choix.dossier);
      break;
    case Acces::Complet: break;
    }
    p.pret = true;
    return p;
  }

  // First start with the user's data folder: create it and give it the sample themes.
  if (!QDir().mkpath(choix.dossier)) {
    p.message = QStringLiteral("Le dossier de données « %1 » n'a pas pu être créé.").arg(choix.dossier);
    return p;
  }
  p.pret = true;
  QStringList manques;
  for (const std::string& entree : ListerThemes(Chemin(emplacements.exemples))) {
    const std::string_view nom = FichierDeEntree(entree);
    const QString fichier = QFile::decodeName(QByteArray(nom.data(), static_cast<qsizetype>(nom.size())));
    // QFile::copy writes under a temporary name and renames: no half-copied theme is left, and
    // an existing file is never replaced.  It keeps the permissions of the installed sample,
    // which may be read-only: the user's copy is his to change.
    const QString copie = choix.dossier + u'/' + fichier;
    if (!QFile::copy(emplacements.exemples + u'/' + fichier, copie) ||
        !QFile::setPermissions(copie, QFile::permissions(copie) | QFileDevice::ReadOwner | QFileDevice::WriteOwner))
      manques.append(fichier);
  }
  if (!manques.isEmpty())
    p.message = QStringLiteral("Le thème d'exemple « %1 » n'a pas pu être copié dans « %2 ».")
                    .arg(manques.join(QStringLiteral(" », « ")), choix.dossier);
  return p;
}

} // namespace orv::demarrage
