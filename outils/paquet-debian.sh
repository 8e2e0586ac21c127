#!/usr/bin/env bash
# Builds the Debian package (binary only, unsigned) from a copy of the checkout in build-deb/, so
# that dpkg-buildpackage, which writes its results beside the source tree, leaves nothing outside
# the checkout; then checks it with lintian, which must report no error and no warning, as it must
# for the source package made from the same copy.  The package, its debugging symbols
# (orv2-dbgsym), the source package and the .changes are left in build-deb/.
#   outils/paquet-debian.sh
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(dpkg-parsechangelog -S Version)
sortie=build-deb
source=$sortie/orv2-$version
rm -rf "$sortie"
mkdir -p "$source"
# The tracked files as they are in the working tree, uncommitted changes included, and the files
# not yet added; never the build folders nor the data folder (both ignored by git).
git ls-files -z --cached --others --exclude-standard | xargs -0 -r sh -c '
  for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh | tar -c --null -T - | tar -x -C "$source"

# The source package, from the clean copy, before the build adds to it.
(cd "$sortie" && dpkg-source -b "orv2-$version")

# A compiler cache, when there is one, spares a second full build of an unchanged tree.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
(cd "$source" && dpkg-buildpackage -b -us -uc -j2)

changes=$(ls "$sortie"/orv2_"$version"_*.changes)
echo "lintian $(lintian --version | awk '{print $2}') sur $(basename "$changes") :"
# --fail-on warning: an error or a warning fails the build; overrides are shown with their reason.
lintian --fail-on error,warning --display-info --show-overrides "$changes" "$sortie/orv2_$version.dsc"
echo "Paquet Debian construit et vérifié : $(ls "$sortie"/orv2_"$version"_*.deb)"
