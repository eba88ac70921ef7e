#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test, package and play. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libglm-dev libfribidi-dev
  librecast-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libharfbuzz-dev libgl-dev libpng-dev
  fonts-wqy-microhei fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri mesa-utils
  libxml2-dev
  dpkg-dev file jq appstream desktop-file-utils librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
