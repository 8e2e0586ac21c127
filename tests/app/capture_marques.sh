#!/bin/sh
# The worked example of the selection, on screen with its marks: the program is started under a
# virtual X server on a folder holding the example's four documents; Chat and souris are typed in
# the first two criterion boxes of the text field and "Selectionner" is clicked, as a user would.
# The screen is grabbed, the words found must show on the marks' light yellow, and OCR must read
# the document found.  Then the keyword nuit is clicked in its list and "Selectionner" again: the
# second picture shows "Le chat noir" with its text's match and its keyword marked.
#   capture_marques.sh ORV2 CAPTURE_ECRAN PIXELS_COULEUR FICHIER.png MOTS_CLES.png
set -eu
programme=$1
capture=$2
pixels=$3
image=$4
motsCles=$5

dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
cp "$programme" "$dossier/orv2"
# The theme in Windows-1252 (\342: â, \351: é), lines ended by CR LF.
printf '%b' 'ORV2 Animaux\r\n-----\r\n' \
  '[ID]A\r\n[TITRE]Le chat noir\r\n[TEXTE]Un chat dort.\r\n[AUTEUR]Anne\r\n[MOTS_CLES]animaux/nuit\r\n-----\r\n' \
  '[ID]B\r\n[TITRE]La souris\r\n[TEXTE]Le chat chasse la souris.\r\n[AUTEUR]Paul\r\n[MOTS_CLES]animaux\r\n-----\r\n' \
  '[ID]C\r\n[TITRE]Ch\342teaux de la Loire\r\n[TEXTE]Visite des ch\342teaux.\r\n[AUTEUR]Anne\r\n[MOTS_CLES]histoire\r\n-----\r\n' \
  '[ID]D\r\n[TITRE]Nuit d'"'"'\351t\351\r\n[TEXTE]Une nuit chaude.\r\n[AUTEUR]Marc\r\n[MOTS_CLES]nuit/\351t\351\r\n-----\r\n' \
  > "$dossier/Animaux.txt"
rm -f "$image" "$motsCles"

QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
sh "$(dirname "$0")/ecran_virtuel.sh" sh -c '
  dossier=$1 capture=$2 pixels=$3 image=$4 motsCles=$5
  # affiche IMAGE MESSAGE_MARQUES TEXTE1 MESSAGE1 TEXTE2 MESSAGE2: grabs the screen into IMAGE
  # until the picture holds the marks (a few hundred pixels of their colour) and OCR reads both
  # texts, or a minute has passed; then says what is missing.  The program answers the clicks at
  # its own pace on a machine loaded by other tests: the screen is grabbed again until it shows
  # the result, not once after a fixed pause.
  affiche() {
    fin=$(($(date +%s) + 60))
    while :; do
      manque=
      agrandi=$(mktemp --suffix=.png)
      "$capture" "$1" 30000 "$agrandi" || manque="no window drawn"
      "$pixels" "$1" FFE066 300 || manque="$manque
$2"
      texte=$(tesseract "$agrandi" - 2>/dev/null || true)
      rm -f "$agrandi"
      printf "%s\n" "$texte" | grep -q "$3" || manque="$manque
$4"
      printf "%s\n" "$texte" | grep -q "$5" || manque="$manque
$6"
      [ -n "$manque" ] || return 0
      if [ "$(date +%s)" -ge "$fin" ]; then
        printf "%s\n" "$manque" | sed "/^\$/d"
        return 1
      fi
      sleep 0.5
    done
  }
  "$dossier/orv2" &
  programme=$!
  resultat=0
  fenetre=$(xdotool search --sync --onlyvisible --name "consultation" | head -n 1)
  # The window drawn and still: laid out, the boxes where the clicks go.
  "$capture" "$image" 30000 >/dev/null || resultat=1
  # Criterion boxes 0 and 1 lie at 260,100 and 388,100 (89 x 23 pixels), "Selectionner" at
  # 748,100 (73 x 25 pixels).
  xdotool mousemove --window "$fenetre" 300 111 click 1
  xdotool type --delay 50 "Chat"
  xdotool mousemove --window "$fenetre" 430 111 click 1
  xdotool type --delay 50 "souris"
  xdotool mousemove --window "$fenetre" 784 112 click 1
  # "chat" and "souris" on the marks of the text.
  affiche "$image" "no mark on the screen" "Chat OU souris" "the selection is not shown" \
    "chasse" "the document found is not shown" || resultat=1
  # "nuit", the fourth keyword of the list at 12,108 (149 x 365 pixels, 12 pixels a line).
  xdotool mousemove --window "$fenetre" 24 151 click 1
  xdotool mousemove --window "$fenetre" 784 112 click 1
  # "chat" in the text and "nuit" in the keywords.
  affiche "$motsCles" "no mark on the screen after the keyword" "ET nuit" "the second selection is not shown" \
    "dort" "the document A is not shown" || resultat=1
  if ! kill -0 "$programme" 2>/dev/null; then
    echo "the program is no longer running"
    resultat=1
  fi
  kill "$programme" 2>/dev/null || true
  wait "$programme" 2>/dev/null || true
  exit $resultat
' capture "$dossier" "$capture" "$pixels" "$image" "$motsCles"
