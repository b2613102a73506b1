#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the Release configuration (warnings as errors) and
# runs the whole test suite. Extra arguments go to ctest (e.g. -R Store). It builds in its own
# folder, build-ci, so the Release build of play.sh (build/) never picks up -Werror.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset ci >/dev/null
cmake --build build-ci -j "$jobs"
# The desktop tests open a real window: give them a virtual display when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir build-ci --output-on-failure -j "$jobs" "$@"
fi
exec ctest --test-dir build-ci --output-on-failure -j "$jobs" "$@"
