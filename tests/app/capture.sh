#!/bin/sh
# Starts the program on a data folder of its own holding the sample theme, under a virtual X
# server, and grabs the screen once its window is drawn.
# With a fifth argument, then clicks "Créer/modifier les documents" as a user would and grabs the
# editing window too.  With a sixth, then clicks the editing window's "Supprimer le thème" and
# grabs its question box, whose buttons must read in French (checked by OCR: "Annuler", never
# "Cancel"); the box is then cancelled.
#   capture.sh ORV2 CAPTURE_ECRAN DOSSIER_EXEMPLES FICHIER.png [EDITION.png [QUESTION.png]]
set -eu
programme=$1
capture=$2
exemples=$3
image=$4
edition=${5:-}
question=${6:-}

dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
# The program's folder is its data folder.
cp "$programme" "$dossier/orv2"
cp "$exemples"/*.txt "$dossier/"
rm -f "$image"
[ -z "$edition" ] || rm -f "$edition"
[ -z "$question" ] || rm -f "$question"

QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
sh "$(dirname "$0")/ecran_virtuel.sh" sh -c '
  "$1/orv2" &
  programme=$!
  resultat=0
  "$2" "$3" 30000 || resultat=1
  if [ -n "$4" ] && [ $resultat -eq 0 ]; then
    # The button lies at 12,12 (149 x 21 pixels) in the consultation window.
    fenetre=$(xdotool search --sync --onlyvisible --name "consultation" | head -n 1)
    xdotool mousemove --window "$fenetre" 86 22 click 1
    # The editing window shown; the grab waits for it to be drawn.
    xdotool search --sync --onlyvisible --name "modification" >/dev/null
    "$2" "$4" 30000 || resultat=1
  fi
  if [ -n "$5" ] && [ $resultat -eq 0 ]; then
    # "Supprimer le thème" lies at 232,16 (25 x 21 pixels) in the editing window.
    edition=$(xdotool search --sync --onlyvisible --name "modification" | head -n 1)
    xdotool mousemove --window "$edition" 244 26 click 1
    # The question box, titled as the editing window: the screen is grabbed again until OCR reads
    # its question and its buttons (a grab can fall between the drawing of the two), or a minute has
    # passed, not once after a fixed pause.
    fin=$(($(date +%s) + 60))
    while :; do
      agrandi=$(mktemp --suffix=.png)
      "$2" "$5" 30000 "$agrandi" || resultat=1
      # Sparse text: a screen of controls is no page, and the page layout analysis sometimes loses
      # the small buttons of the box.
      texte=$(tesseract --psm 11 "$agrandi" - 2>/dev/null || true)
      rm -f "$agrandi"
      if { printf "%s\n" "$texte" | grep -q "supprimer" && printf "%s\n" "$texte" | grep -q "Annuler"; } ||
        [ "$(date +%s)" -ge "$fin" ]; then break; fi
      sleep 0.5
    done
    printf "%s\n" "$texte" | grep -q "supprimer" || { echo "no question box on the screen"; resultat=1; }
    printf "%s\n" "$texte" | grep -q "Annuler" || { echo "the question box has no \"Annuler\" button"; resultat=1; }
    if printf "%s\n" "$texte" | grep -q "Cancel"; then
      echo "the question box shows \"Cancel\""
      resultat=1
    fi
    # Cancelled: the theme stays.
    xdotool key Escape
    sleep 1
    [ -f "$1/Recettes_de_saison.txt" ] || { echo "the sample theme is gone"; resultat=1; }
  fi
  if ! kill -0 "$programme" 2>/dev/null; then
    echo "the program is no longer running"
    resultat=1
  fi
  kill "$programme" 2>/dev/null || true
  wait "$programme" 2>/dev/null || true
  exit $resultat
' capture "$dossier" "$capture" "$image" "$edition" "$question"
