#!/bin/sh
# Runs lecteur_ecran.py on a virtual X server in a session bus of its own, with a runtime folder of
# its own: the accessibility bus lives there, apart from any other test run at the same time.  The
# session bus starts once the X server accepts connections, so that the accessibility bus and its
# registry, which the session bus starts on demand, find DISPLAY set and the display open.
# Usage: lecteur_ecran.sh PROGRAMME DOSSIER_EXEMPLE
set -eu
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
ici=$(dirname "$0")
sh "$ici/ecran_virtuel.sh" dbus-run-session -- /usr/bin/python3 "$ici/lecteur_ecran.py" "$1" "$2" </dev/null
