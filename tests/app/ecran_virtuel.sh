#!/bin/sh
# Runs a command on a virtual X server of its own (Xvfb, 1280 x 1024 in 24 bits), with DISPLAY
# and XAUTHORITY set for it, and stops the server afterwards; exits with the command's status.
#   ecran_virtuel.sh COMMANDE [ARGUMENT...]
#
# The screenshot and screen reader tests run side by side under ctest -j, each with its server:
# - the server picks a free display number itself (-displayfd), a socket no other server holds,
#   instead of the script guessing one from the lock files in /tmp, which two tests starting
#   together read at the same moment;
# - it writes that number once it accepts connections: the command starts then, not before;
# - it never resets (-noreset).  A server whose last client leaves resets itself and drops the
#   clients connecting meanwhile: the accessibility bus launcher and registry open and close the
#   display in quick succession as they start, and the registry, dropped so, exits with "Cannot
#   open default display", which leaves the program it should list off the bus;
# - it lets in only the holders of a cookie of its own, written before it starts, valid for
#   whatever number it picks;
# - its messages are kept and shown when it cannot start.
set -eu
dossier=$(mktemp -d)
xvfb=
arreter() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$dossier"
}
trap arreter EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# An entry of family "any" (ffff) with no address and no display number: it matches the display
# whatever its number.  MIT-MAGIC-COOKIE-1 in hexadecimal, then 16 random bytes.
printf 'ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 %s\n' "$(mcookie)" |
  xauth -q -f "$dossier/autorisation" nmerge - 2>/dev/null
mkfifo "$dossier/numero"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$dossier/autorisation" \
  3>"$dossier/numero" </dev/null >"$dossier/journal" 2>&1 &
xvfb=$!
# The server closes the pipe once it has written its number, or when it exits without one.
numero=
read -r numero <"$dossier/numero" || true
case $numero in
  '' | *[!0-9]*)
    echo "ecran_virtuel.sh: the virtual X server did not start:" >&2
    cat "$dossier/journal" >&2
    exit 1
    ;;
esac

DISPLAY=:$numero
XAUTHORITY=$dossier/autorisation
export DISPLAY XAUTHORITY
set +e
"$@"
statut=$?
set -e
exit $statut
