#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Lumetra needs.
# Skips apt entirely when everything is already installed. (libxtst6: the
# play-window tests press the mouse through the X test extension; x11-utils:
# xev, with which bench/xvfb_try.sh follows the windows shown;
# qt6-translations-l10n: Qt's standard dialogs in Chinese; lld: fast links;
# fonts-wqy-zenhei: a font with family names in several languages, for the
# font-list tests; openbox: a window manager, under which the play-window
# tests check that dialogs reopen where they were left; acl, attr: the save
# tests read a file's access list and attributes with getfacl and getfattr;
# strace: the save tests kill a writing child at a chosen system call;
# libxxhash-dev: the digests that tell a whole copy of a file's old bytes;
# btrfs-progs: the save tests make a nearly full copy-on-write disk;
# xfsprogs: and a nearly full XFS whose files share their blocks.)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
  libicu-dev libuchardet-dev libmediainfo-dev
  libfreetype-dev libfontconfig-dev libass-dev
  qt6-translations-l10n
  opencc libopencc-data
  mpv ffmpeg
  xvfb xauth libxtst6 xdotool x11-utils openbox fonts-noto-cjk fonts-wqy-zenhei imagemagick
  acl attr strace
  libxxhash-dev btrfs-progs xfsprogs
)

# A stamp holds the package list and the state of dpkg's database when all of
# them were last found installed; while both are the same, nothing is asked.
DPKG_STATUS=/var/lib/dpkg/status
STAMP=${LUMETRA_DEPS_STAMP:-$(cd "$(dirname "$0")/.." && pwd)/build/.deps-stamp}
state() {
  printf '%s\n' "${PACKAGES[@]}"
  stat -c '%s %Y' "$DPKG_STATUS" 2>/dev/null || echo none
}
current=$(state)
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$current" ]; then
  exit 0
fi

# One query for all: a package dpkg does not know is simply missing from the answer.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { sub(/:.*/, "", $1); print $1 }' || true)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! grep -qxF -- "$p" <<<"$installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  current=$(state)
fi

mkdir -p "$(dirname "$STAMP")"
printf '%s\n' "$current" >"$STAMP"
