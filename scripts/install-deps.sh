#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Lumetra needs.
# Skips apt entirely when everything is already installed. (libxtst6: the
# play-window tests press the mouse through the X test extension;
# qt6-translations-l10n: Qt's standard dialogs in Chinese.)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
  libicu-dev libuchardet-dev libmediainfo-dev
  libfreetype-dev libfontconfig-dev libass-dev
  qt6-translations-l10n
  opencc libopencc-data
  mpv ffmpeg
  xvfb xauth libxtst6 xdotool fonts-noto-cjk imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
