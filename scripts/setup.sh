#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: only missing packages are
# installed, and the package lists are refreshed at most once per run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev
  librecast-dev libbullet-dev nlohmann-json3-dev libsqlite3-dev
  libfreetype-dev libharfbuzz-dev libicu-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth mesa-utils libgl1-mesa-dri libegl1 libgles2
  fonts-dejavu-core fonts-thai-tlwg fonts-noto-cjk
  librsvg2-dev timgm6mb-soundfont
  clang libclang-rt-14-dev appstream help2man dpkg-dev file
  linux-perf valgrind
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "setup: installing ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
