#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the test configuration and runs the whole test suite
# in it. Extra arguments go to ctest (e.g. -R Store). The test configuration (preset "ci", folder
# build-ci) is one tree with everything in it: the game's libraries, both apps, the tests and the
# benchmarks, built with AddressSanitizer and UndefinedBehaviorSanitizer and warnings as errors.
# Its own folder keeps play.sh's Release build (build/) free of all that.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset ci >/dev/null
cmake --build build-ci -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
# Mesa's shader disk cache keeps a writer thread that is still shutting down while the leak
# checker stops every thread at exit; under load the checker then crashed ("Tracer caught signal
# 11", status 134) in about one window test run in twelve. The tests need no shader cache.
export MESA_SHADER_CACHE_DISABLE=true
# The desktop tests open a real window: give them a virtual display when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir build-ci --output-on-failure -j "$jobs" "$@"
fi
exec ctest --test-dir build-ci --output-on-failure -j "$jobs" "$@"
