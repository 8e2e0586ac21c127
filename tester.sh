#!/usr/bin/env bash
# Installs what is missing, builds the Debian package and checks it with lintian, builds everything
# and runs every test, then the theme store's tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer.  Exits non-zero on any failure.  Everything it makes stays in the
# build*/ folders of the checkout.
# Among the tests (tests/app/installation.sh): the program installed by cmake --install and from
# the Debian package, its desktop entry and AppStream metadata validated, and the installed
# program started by its menu entry's command from a read-only folder for a user whose home is
# empty.
set -euo pipefail
cd "$(dirname "$0")"
source outils/paquets.sh

installer_paquets "${PAQUETS_PROGRAMME[@]}" "${PAQUETS_TESTS[@]}"

# The package as a packager builds it (build-deb/), lintian clean; tested below with the rest.
outils/paquet-debian.sh
paquet=$(ls "$PWD"/build-deb/orv2_*.deb)

cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Release -DORV_PAQUET_DEBIAN="$paquet"
cmake --build build-tests -j2
# What the windows' libraries keep between runs (Qt's runtime folder, the shader and accessibility
# caches) goes to a folder of the build, not to /tmp or the home folder of whoever runs the tests.
environnement=$PWD/build-tests/environnement
rm -rf "$environnement"
mkdir -p -m 700 "$environnement/execution" "$environnement/cache"
export XDG_RUNTIME_DIR=$environnement/execution XDG_CACHE_HOME=$environnement/cache
ctest --test-dir build-tests --output-on-failure

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DORV_STORE_ONLY=ON -DORV_SANITIZE=ON
cmake --build build-asan -j2
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure
