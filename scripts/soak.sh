#!/usr/bin/env bash
# The soak: seeded matches of both modes with every frame checked (--check-invariants), meant
# for the ASan + UBSan build, so a memory fault or undefined behaviour fails a match too.
#
#   bash scripts/soak.sh [MATCHES] [SIM] [FIRST_SEED]
#
# Defaults: 1000 matches (half death matches of 120 s, half league runs with every advert
# watched), build-ci/bin/vorndaggers-sim (the sanitizer build), seeds from 1. Matches run on every core (SOAK_JOBS
# sets how many at once). Prints one line per failed match and a last line with the totals;
# exit status 0 when none failed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
matches="${1:-1000}"
sim="${2:-$here/build-ci/bin/vorndaggers-sim}"
first="${3:-1}"
jobs="${SOAK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
work="$(mktemp -d "${TMPDIR:-/tmp}/vd-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

play() {  # play SEED: one match; even seeds a league run, odd ones a death match
  local seed="$1" mode args
  if ((seed % 2 == 0)); then
    mode=league
    args=(--mode league --ads fill)
  else
    mode=deathmatch
    args=(--mode deathmatch --seconds 120)
  fi
  if "$sim" "${args[@]}" --seed "$seed" --memory --check-invariants --json > "$work/$seed.out" 2> "$work/$seed.err"; then
    echo "ok $mode $seed"
  else
    echo "FAILED $mode seed $seed (status $?): $(grep -m1 -E 'invariant|runtime error|ERROR: AddressSanitizer|LeakSanitizer' "$work/$seed.err" || tail -1 "$work/$seed.err")"
  fi
}
export -f play
export sim work

start=$(date +%s)
seq "$first" $((first + matches - 1)) | xargs -P "$jobs" -I{} bash -c 'play {}' > "$work/results"
elapsed=$(( $(date +%s) - start ))
failed=$(grep -c '^FAILED' "$work/results" || true)
grep '^FAILED' "$work/results" || true
echo "soak: $matches matches ($(grep -c ' league ' "$work/results" || true) league, $(grep -c ' deathmatch ' "$work/results" || true) death match), $failed failed, ${elapsed} s on $jobs cores"
[ "$failed" -eq 0 ]
