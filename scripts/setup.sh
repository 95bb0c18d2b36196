#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking and
# running Tavik need. Does nothing (and needs no network) when they are all
# present: each package is checked by the name it is installed under.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
  # Qt's own dialogs (files, printing, colours) and menus in Russian.
  qt6-translations-l10n
  fonts-dejavu-core
  # The tests on a real X display: the X server, input, the screen capture
  # (xwd, xwininfo) and its conversion to PNG (xwdtopnm, pnmpaste, pnmtopng).
  xvfb xdotool x11-apps x11-utils netpbm
  # A window manager, for the steps that run under one as on a desktop.
  openbox
  # What a printed PDF holds: its pages (pdfinfo) and its text (pdftotext).
  poppler-utils
  valgrind
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y "${missing[@]}"
