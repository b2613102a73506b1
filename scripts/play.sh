#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game (Release) and starts it. Arguments go to
# the game (see --help). Without a display the headless simulator runs instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build build -j "$jobs" --target vorndaggers vorndaggers-sim
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the headless simulator instead of the game window."
  exec build/bin/vorndaggers-sim "$@"
fi
exec build/bin/vorndaggers "$@"
