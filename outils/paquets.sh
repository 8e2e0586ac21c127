# Installs the Debian packages given as arguments when some are missing (sourced by the scripts
# at the top of the checkout).  Runs apt-get only when needed, without any question, through
# sudo when not root.
installer_paquets() {
  local manquants=() paquet
  for paquet in "$@"; do
    if [ "$(dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null)" != "install ok installed" ]; then
      manquants+=("$paquet")
    fi
  done
  if [ ${#manquants[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installation des paquets manquants : ${manquants[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${manquants[@]}" </dev/null
}

# What building and running the program needs (librsvg2-bin draws the PNG icons from the SVG,
# cmark renders the README as the installed documentation).
PAQUETS_PROGRAMME=(build-essential cmake qt6-base-dev libgl-dev
                   fonts-liberation2 fonts-dejavu-core xdg-utils file qt6-translations-l10n librsvg2-bin cmark)
# What the tests need besides: a virtual X server for the screenshots and OCR to read a question
# box's buttons, clang for the sanitizers, Qt's window-system interface to queue input as the
# desktop does, the validators of the desktop entry and of the AppStream metadata, ripgrep,
# which the benchmark compares the selection with, the desktop's accessibility bus with a client
# of it in Python, to read the windows as a screen reader does, and debhelper, dpkg-dev and
# lintian to build the Debian package and check it.
PAQUETS_TESTS=(libgtest-dev googletest xvfb xauth xdotool tesseract-ocr clang libclang-rt-14-dev qt6-base-private-dev
               desktop-file-utils appstream ripgrep dbus at-spi2-core python3-dbus debhelper dpkg-dev lintian)
