#!/usr/bin/env bash
# Installs what is missing, builds the program, puts it in its data folder donnees/ and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source outils/paquets.sh

installer_paquets "${PAQUETS_PROGRAMME[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF
cmake --build build -j2 --target orv2

executable=$(find build -type f -name orv2 -perm -u+x | head -n 1)
if [ -z "$executable" ]; then
  echo "Le programme orv2 est introuvable dans build/." >&2
  exit 1
fi

# The program's folder is its data folder: it lives beside the themes, which no build touches.
mkdir -p donnees
cp "$executable" donnees/.orv2.nouveau
mv -f donnees/.orv2.nouveau donnees/orv2

# The sample theme, only for a folder that holds no theme yet.
theme_present=false
shopt -s nullglob nocaseglob
for fichier in donnees/*.txt; do
  entete=$(head -c 5 "$fichier" | tr '[:lower:]' '[:upper:]')
  if [ "$entete" = "ORV2 " ]; then
    theme_present=true
    break
  fi
done
shopt -u nullglob nocaseglob
if [ "$theme_present" = false ]; then
  cp -n donnees-exemple/*.txt donnees/
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Aucun affichage graphique (DISPLAY) : le programme ne pourra pas ouvrir sa fenêtre." >&2
fi
exec ./donnees/orv2
