#!/usr/bin/env bash
# Installs the Debian packages the build needs (as root), or prints the one line to run.
# Usage: scripts/deps.sh [play|test]
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev libmp3lame-dev
  librsvg2-dev libcairo2-dev libpango1.0-dev
  libcpp-httplib-dev libpq-dev fonts-wqy-microhei libgl1-mesa-dri
  abcmidi libfluidsynth-dev fluid-soundfont-gm)
if [ "${1:-play}" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3 clang-format sox libsox-fmt-mp3
    postgresql
    # The Android package's checks: aapt2 and the platform's framework resources to link against.
    aapt android-framework-res)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run this once, then try again:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
