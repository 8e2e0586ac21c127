#!/bin/sh
# Installs the program into a scratch folder the way a user would, checks and validates what was
# installed, then starts it as its menu entry does.  Two ways, as the README gives them:
#  - cmake --install of the build folder under DESTDIR, prefix /usr;
#  - the Debian package (with a fourth argument, the .deb made by outils/paquet-debian.sh),
#    unpacked with dpkg-deb -x: its fields (dependencies, no homepage), its stripped program with
#    the debugging symbols apart (orv2-dbgsym beside it), its manual pages and documentation.
# Either way: the command line answers in French with exit code 2, with or without a display; then
# the installed program, started by the desktop entry's Exec line from a folder it cannot write
# (a read-only bind mount in a mount namespace of its own when run as root, who writes through
# any permission; permissions otherwise), for a user whose home is empty, must show the sample
# theme, exactly as the program shows it from a folder holding that theme, the sample having
# been copied into ~/.local/share/orv2.  The screenshots are kept in DOSSIER_DES_CAPTURES.
#   installation.sh DOSSIER_DE_CONSTRUCTION CAPTURE_ECRAN DOSSIER_DES_CAPTURES [PAQUET.deb]
set -eu

nettoyer() {
  chmod -R u+rwx "$travail" 2>/dev/null || true
  rm -rf "$travail"
}
echec() {
  echo "ÉCHEC : $*" >&2
  exit 1
}

# capturer IMAGE PROGRAMME [ARGUMENTS...]: starts the program under a virtual X server, grabs its
# window once drawn, and checks that the program was still running then.
capturer() {
  QT_QPA_PLATFORM=xcb sh "$(dirname "$0")/ecran_virtuel.sh" sh -c '
    capture=$1 image=$2
    shift 2
    "$@" &
    programme=$!
    resultat=0
    "$capture" "$image" 30000 >/dev/null || resultat=1
    kill -0 "$programme" 2>/dev/null || { echo "the program is no longer running"; resultat=1; }
    kill "$programme" 2>/dev/null || true
    wait "$programme" 2>/dev/null || true
    exit $resultat
  ' capturer "$capture" "$@"
}

# The application identifier, which names the desktop files.
id=$(sed -n 's/^set(ORV_ID \(.*\))$/\1/p' "$(dirname "$0")/../../CMakeLists.txt")

# Second part, run by the first inside the protection of the program's folder.
if [ "${1:-}" = --installe ]; then
  etape=$2 maison=$3 capture=$4 image=$5
  if touch "$etape/usr/bin/essai" 2>/dev/null; then echec "le dossier du programme reste inscriptible"; fi
  # The menu entry's command, its field codes (%f, %U...) dropped, found through PATH.
  commande=$(sed -n 's/^Exec=//p' "$etape/usr/share/applications/$id.desktop" | sed 's/ *%[a-zA-Z]//g')
  [ -n "$commande" ] || echec "l'entrée de menu n'a pas de ligne Exec"
  unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
  HOME=$maison PATH=$etape/usr/bin:$PATH
  export HOME PATH
  capturer "$image" sh -c "exec $commande"
  exit 0
fi

construction=$1 capture=$2 captures=$3 paquet=${4:-}
travail=$(mktemp -d)
etape=$travail/etape
trap nettoyer EXIT
mkdir -p "$captures"
rm -f "$captures/reference.png" "$captures/vide.png" "$captures/installe.png"

# --- What is installed ---------------------------------------------------------------------------
if [ -z "$paquet" ]; then
  DESTDIR=$etape cmake --install "$construction" --prefix /usr >/dev/null
else
  dpkg-deb -x "$paquet" "$etape"
fi
for fichier in usr/bin/orv2 usr/share/orv2/Recettes_de_saison.txt usr/share/doc/orv2/README.html \
               usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
               usr/share/icons/hicolor/scalable/apps/$id.svg; do
  [ -f "$etape/$fichier" ] || echec "$fichier n'est pas installé"
done
[ -x "$etape/usr/bin/orv2" ] || echec "le programme installé n'est pas exécutable"
for taille in 16 22 24 32 48 64 128 256; do
  file "$etape/usr/share/icons/hicolor/${taille}x$taille/apps/$id.png" | grep -q "PNG image data, $taille x $taille," ||
    echec "l'icône PNG de $taille x $taille manque"
done
# The icon's letters are drawn, not written: the icon does not depend on the fonts installed.
if grep -q '<text' "$etape/usr/share/icons/hicolor/scalable/apps/$id.svg"; then echec "l'icône SVG contient du texte"; fi
grep -q '^Categories=Office;$' "$etape/usr/share/applications/$id.desktop" || echec "catégorie Office absente"
grep -q '^Comment\[fr\]=' "$etape/usr/share/applications/$id.desktop" || echec "l'entrée de menu n'est pas traduite"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$etape/usr/share/metainfo/$id.metainfo.xml" ||
  echec "licence absente des métadonnées AppStream"
# The manual pages, English and French, compressed by the package.
for page in usr/share/man/man1/orv2.1 usr/share/man/fr/man1/orv2.1; do
  [ -f "$etape/$page" ] || [ -f "$etape/$page.gz" ] || echec "$page n'est pas installée"
done
# No address that leads nowhere, in any installed file.
if grep -rlI -e 'example\.org' -e 'https\?://orv2' "$etape"; then echec "adresse fictive dans les fichiers ci-dessus"; fi
if grep -q 'example\.org' "$etape/usr/bin/orv2"; then echec "adresse fictive dans le programme"; fi

desktop-file-validate "$etape/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$etape/usr/share/metainfo/$id.metainfo.xml"
# The tree as a whole: the metadata's launchable desktop entry and its icon are found.
appstreamcli validate-tree --no-net "$etape"
echo "Installation validée."

# --- The Debian package ---------------------------------------------------------------------------
if [ -n "$paquet" ]; then
  champ() { dpkg-deb -f "$paquet" "$1"; }
  for dependance in libqt6widgets6 qt6-translations-l10n fonts-liberation2 fonts-dejavu-core xdg-utils; do
    champ Depends | tr ',' '\n' | grep -q "^ *$dependance\( \|$\)" || echec "le paquet ne dépend pas de $dependance"
  done
  [ "$(champ Recommends)" = qt6-wayland ] || echec "le paquet ne recommande pas qt6-wayland : $(champ Recommends)"
  [ -z "$(champ Homepage)" ] || echec "le paquet déclare un site : $(champ Homepage)"
  [ -f "$etape/usr/share/doc/orv2/copyright" ] || echec "le fichier copyright manque"
  # Stripped, its symbols in the -dbgsym package made with it, under its build-id.
  file "$etape/usr/bin/orv2" | grep -q ', stripped' || echec "le programme du paquet n'est pas dépouillé"
  symboles=$(ls "$(dirname "$paquet")"/orv2-dbgsym_*.deb) || echec "le paquet des symboles de débogage manque"
  identifiant=$(file "$etape/usr/bin/orv2" | sed -n 's/.*BuildID\[sha1\]=\([0-9a-f]*\).*/\1/p')
  contenu=$(dpkg-deb -c "$symboles")
  printf '%s\n' "$contenu" | grep -q "usr/lib/debug/.build-id/$(echo "$identifiant" | cut -c1-2)/$(echo "$identifiant" | cut -c3-).debug" ||
    echec "les symboles du programme (build-id $identifiant) ne sont pas dans $symboles"
  echo "Paquet Debian : $(basename "$paquet")."
fi

programme=$etape/usr/bin/orv2
exemple=$etape/usr/share/orv2/Recettes_de_saison.txt

# --- Command line, with and without a display -----------------------------------------------------
sans_affichage="env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
hors_ecran="env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen"
$sans_affichage "$programme" --version | grep -q '^ORV2, gestion de textes, version ' || echec "--version"
$sans_affichage "$programme" --help | grep -q '^Utilisation : orv2 \[--dossier CHEMIN\]$' || echec "--help"

# Folders that cannot be used, each seen by an account that is not root, which would pass through
# any permission: the second account "nobody" when the test runs as root.
chmod 755 "$travail"
mkdir "$travail/ferme" "$travail/illisible"
chmod 000 "$travail/ferme"
chmod 311 "$travail/illisible"
: >"$travail/fichier"
compte=
[ "$(id -u)" -ne 0 ] || compte="setpriv --reuid=65534 --regid=65534 --clear-groups"
# essayer CODE_ATTENDU TEXTE_ATTENDU ARGUMENTS...: with and without a display, the program stops
# before any window with that code and that French message on its error output.
essayer() {
  attendu=$1 texte=$2
  shift 2
  for affichage in "$sans_affichage" "$hors_ecran"; do
    code=0
    # shellcheck disable=SC2086 # $compte is a command and its arguments, or nothing
    $affichage $compte "$programme" "$@" </dev/null >/dev/null 2>"$travail/erreur" || code=$?
    [ $code -eq "$attendu" ] && grep -qF -- "$texte" "$travail/erreur" ||
      echec "orv2 $* ($affichage) : code $code, $(cat "$travail/erreur")"
  done
}
essayer 2 "orv2 : option inconnue « --bogus »." --bogus
essayer 2 "orv2 : l'option --dossier demande un chemin." --dossier
essayer 2 "orv2 : argument inattendu « textes »" textes
essayer 2 "orv2 : l'option -style demande une valeur." -style
essayer 2 "orv2 : Le dossier « $travail/absent » n'existe pas." --dossier "$travail/absent"
essayer 2 "orv2 : « $travail/fichier » n'est pas un dossier." --dossier "$travail/fichier"
essayer 2 "orv2 : Le dossier « $travail/ferme » est inaccessible" --dossier "$travail/ferme"
essayer 2 "orv2 : Le dossier « $travail/ferme/dedans » est inaccessible" --dossier "$travail/ferme/dedans"
# A folder whose list cannot be read is used, with a warning; without a display, the program then
# stops for want of one.
code=0
# shellcheck disable=SC2086
$sans_affichage $compte "$programme" --dossier "$travail/illisible" 2>"$travail/erreur" || code=$?
grep -qF "orv2 : attention : La liste des fichiers du dossier « $travail/illisible » ne peut pas être lue" \
  "$travail/erreur" && [ $code -eq 1 ] && grep -q "aucun affichage graphique" "$travail/erreur" ||
  echec "dossier illisible : code $code, $(cat "$travail/erreur")"
chmod 755 "$travail/ferme"
echo "Ligne de commande vérifiée, avec et sans affichage."

# --- The installed program's window --------------------------------------------------------------
# What the window shows on a folder holding the sample theme, and on an empty folder.
mkdir "$travail/exemple" "$travail/vide"
cp "$exemple" "$travail/exemple/"
capturer "$captures/reference.png" "$programme" --dossier "$travail/exemple"
capturer "$captures/vide.png" "$programme" --dossier "$travail/vide"
if cmp -s "$captures/reference.png" "$captures/vide.png"; then
  echec "les captures ne distinguent pas un thème d'un dossier vide"
fi

# The installed program as started from its menu entry: its folder cannot be written, and the
# user's home is empty.
maison=$travail/maison
mkdir "$maison"
if [ "$(id -u)" -eq 0 ]; then
  unshare --mount --propagation private sh -c '
    mount --bind "$1/usr" "$1/usr" && mount -o remount,bind,ro "$1/usr" && shift && exec sh "$@"
  ' proteger "$etape" "$0" --installe "$etape" "$maison" "$capture" "$captures/installe.png"
else
  chmod -R a-w "$etape/usr"
  sh "$0" --installe "$etape" "$maison" "$capture" "$captures/installe.png"
fi

donnees=$maison/.local/share/orv2
cmp -s "$donnees/Recettes_de_saison.txt" "$exemple" || echec "le thème d'exemple n'a pas été copié dans $donnees"
[ "$(ls -A "$donnees")" = "Recettes_de_saison.txt" ] || echec "$donnees contient : $(ls -A "$donnees")"
[ "$(ls -A "$etape/usr/bin")" = "orv2" ] || echec "le dossier du programme contient : $(ls -A "$etape/usr/bin")"
cmp -s "$captures/installe.png" "$captures/reference.png" ||
  echec "le programme installé ne montre pas le thème d'exemple (captures dans $captures)"
echo "Lancé par son entrée de menu, le programme installé montre le thème d'exemple, copié dans ~/.local/share/orv2."
