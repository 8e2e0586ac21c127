#!/bin/sh
# Installs the program as a package would (cmake --install under DESTDIR, prefix /usr) into a
# scratch folder, checks and validates what was installed, checks that the Debian package made by
# CPack holds the same files, then starts the installed program the
# way a user of an installed copy does: from a folder it cannot write (a read-only bind mount in a
# mount namespace of its own when run as root, who writes through any permission; permissions
# otherwise), with an empty XDG_DATA_HOME.  Its window must show the sample theme, exactly as the
# program shows it from a folder holding that theme, and the sample must have been copied into
# $XDG_DATA_HOME/orv2.  The screenshots are kept in DOSSIER_DES_CAPTURES.
#   installation.sh DOSSIER_DE_CONSTRUCTION CAPTURE_ECRAN DOSSIER_DES_CAPTURES
set -eu

nettoyer() {
  chmod -R u+w "$travail" 2>/dev/null || true
  rm -rf "$travail"
}
echec() {
  echo "ÉCHEC : $*" >&2
  exit 1
}

# capturer IMAGE PROGRAMME [ARGUMENTS...]: starts the program under a virtual X server, grabs its
# window once drawn, and checks that the program was still running then.
capturer() {
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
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

# Second part, run by the first inside the protection of the program's folder.
if [ "${1:-}" = --installe ]; then
  etape=$2 xdg=$3 capture=$4 image=$5
  if touch "$etape/usr/bin/essai" 2>/dev/null; then echec "le dossier du programme reste inscriptible"; fi
  XDG_DATA_HOME=$xdg capturer "$image" "$etape/usr/bin/orv2"
  exit 0
fi

construction=$1 capture=$2 captures=$3
travail=$(mktemp -d)
etape=$travail/etape
trap nettoyer EXIT
mkdir -p "$captures"
rm -f "$captures/reference.png" "$captures/vide.png" "$captures/installe.png"

# --- What is installed ---------------------------------------------------------------------------
DESTDIR=$etape cmake --install "$construction" --prefix /usr >/dev/null
id=org.example.orv2
for fichier in usr/bin/orv2 usr/share/orv2/Recettes_de_saison.txt \
               usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
               usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/256x256/apps/$id.png; do
  [ -f "$etape/$fichier" ] || echec "$fichier n'est pas installé"
done
[ -x "$etape/usr/bin/orv2" ] || echec "le programme installé n'est pas exécutable"
file "$etape/usr/share/icons/hicolor/256x256/apps/$id.png" | grep -q 'PNG image data, 256 x 256' ||
  echec "l'icône PNG n'est pas une image de 256 x 256"
grep -q '^Categories=Office;$' "$etape/usr/share/applications/$id.desktop" || echec "catégorie Office absente"

desktop-file-validate "$etape/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$etape/usr/share/metainfo/$id.metainfo.xml"
# The tree as a whole: the metadata's launchable desktop entry and its icon are found.
appstreamcli validate-tree --no-net "$etape"
echo "Installation validée."

# The Debian package is made from the same rules: it holds the same files, and depends on Qt.
cpack -G DEB --config "$construction/CPackConfig.cmake" -B "$travail/paquet" >/dev/null
paquet=$(ls "$travail"/paquet/orv2_*.deb)
dpkg-deb -c "$paquet" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./||' | sort >"$travail/paquet.txt"
(cd "$etape" && find . -type f | sed 's|^\./||' | sort) >"$travail/etape.txt"
cmp -s "$travail/paquet.txt" "$travail/etape.txt" || echec "le paquet Debian ne contient pas les fichiers installés"
dpkg-deb -f "$paquet" Depends | grep -q 'libqt6widgets6' || echec "le paquet Debian ne dépend pas de Qt"
echo "Paquet Debian : $(basename "$paquet")."

programme=$etape/usr/bin/orv2
exemple=$etape/usr/share/orv2/Recettes_de_saison.txt

# --- Command line, without any display ----------------------------------------------------------
sans_affichage() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
sans_affichage "$programme" --version | grep -q '^ORV2, gestion de textes, version ' || echec "--version"
sans_affichage "$programme" --help | grep -q '^Utilisation : orv2 \[--dossier CHEMIN\]$' || echec "--help"
code=0
QT_QPA_PLATFORM=offscreen "$programme" --dossier "$travail/absent" 2>"$travail/erreur" || code=$?
[ $code -eq 2 ] && grep -q "n'existe pas" "$travail/erreur" || echec "--dossier sur un dossier absent : code $code"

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
# user has no data folder yet.
xdg=$travail/xdg
mkdir "$xdg"
if [ "$(id -u)" -eq 0 ]; then
  unshare --mount --propagation private sh -c '
    mount --bind "$1/usr" "$1/usr" && mount -o remount,bind,ro "$1/usr" && shift && exec sh "$@"
  ' proteger "$etape" "$0" --installe "$etape" "$xdg" "$capture" "$captures/installe.png"
else
  chmod -R a-w "$etape/usr"
  sh "$0" --installe "$etape" "$xdg" "$capture" "$captures/installe.png"
fi

cmp -s "$xdg/orv2/Recettes_de_saison.txt" "$exemple" ||
  echec "le thème d'exemple n'a pas été copié dans \$XDG_DATA_HOME/orv2"
[ "$(ls -A "$xdg/orv2")" = "Recettes_de_saison.txt" ] || echec "\$XDG_DATA_HOME/orv2 contient : $(ls -A "$xdg/orv2")"
[ "$(ls -A "$etape/usr/bin")" = "orv2" ] || echec "le dossier du programme contient : $(ls -A "$etape/usr/bin")"
cmp -s "$captures/installe.png" "$captures/reference.png" ||
  echec "le programme installé ne montre pas le thème d'exemple (captures dans $captures)"
echo "Le programme installé montre le thème d'exemple, copié dans \$XDG_DATA_HOME/orv2."
