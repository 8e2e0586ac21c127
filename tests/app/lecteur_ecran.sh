#!/bin/sh
# Runs lecteur_ecran.py on a virtual X server in a session bus of its own, with a runtime folder of
# its own: the accessibility bus lives there, apart from any other test run at the same time.
# Usage: lecteur_ecran.sh PROGRAMME DOSSIER_EXEMPLE
set -eu
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
xvfb-run -a dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/lecteur_ecran.py" "$1" "$2" </dev/null
