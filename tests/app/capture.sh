#!/bin/sh
# Starts the program on a data folder of its own holding the sample theme, under a virtual X
# server, and grabs the screen once its window is drawn.
# With a fifth argument, then clicks "Créer/modifier les documents" as a user would and grabs the
# editing window too.
#   capture.sh ORV2 CAPTURE_ECRAN DOSSIER_EXEMPLES FICHIER.png [EDITION.png]
set -eu
programme=$1
capture=$2
exemples=$3
image=$4
edition=${5:-}

dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
# The program's folder is its data folder.
cp "$programme" "$dossier/orv2"
cp "$exemples"/*.txt "$dossier/"
rm -f "$image"
[ -z "$edition" ] || rm -f "$edition"

QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  "$1/orv2" &
  programme=$!
  resultat=0
  "$2" "$3" 30000 || resultat=1
  if [ -n "$4" ] && [ $resultat -eq 0 ]; then
    # The button lies at 12,12 (149 x 21 pixels) in the consultation window.
    fenetre=$(xdotool search --sync --name "consultation" | head -n 1)
    xdotool mousemove --window "$fenetre" 86 22 click 1
    sleep 2
    "$2" "$4" 30000 || resultat=1
  fi
  if ! kill -0 "$programme" 2>/dev/null; then
    echo "the program is no longer running"
    resultat=1
  fi
  kill "$programme" 2>/dev/null || true
  wait "$programme" 2>/dev/null || true
  exit $resultat
' capture "$dossier" "$capture" "$image" "$edition"
