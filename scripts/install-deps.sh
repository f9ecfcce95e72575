#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent: asks apt only for what is missing, and updates the lists once.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qt6-speech-dev
  qt6-declarative-dev libxkbcommon-dev libx11-dev libgl-dev zlib1g-dev liblzma-dev
  libbenchmark-dev libpotrace-dev libpoppler-qt6-dev potrace
  # run time: screens, pictures, sound, speech
  qt6-qpa-plugins libqt6svg6 qt6-image-formats-plugins qt6-speech-speechd-plugin qt6-translations-l10n
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  # tests: a real X server for manual checks, a PDF printer, a second SWF reader
  xvfb xauth cups printer-driver-cups-pdf poppler-utils python3 python3-yaswfp sox
  # the drawings: their generator, and the check of their curves against its fine polylines
  python3-shapely python3-numpy
  # the program read as a screen reader reads it: a session bus, the accessibility bus, its
  # Python client, and keys typed into the X server
  dbus dbus-bin at-spi2-core python3-pyatspi xdotool
  # sound: a private null audio sink gives the sound tests a device (scripts/run-tests.sh)
  pulseaudio pulseaudio-utils
  # package: the Debian package, its checkers, and a screenshot of the installed program
  dpkg-dev lintian desktop-file-utils appstream x11-apps x11-utils netpbm
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
