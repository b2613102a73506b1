#!/usr/bin/env bash
# Crash safety: kill -9 at random moments during save bursts; every committed value must
# survive and the next start must be clean.
#
#   bash scripts/crash-test.sh [TRIALS] [STORE_BURST] [SIM]
#
# Each trial, in a fresh data folder:
#   1. store_burst writes transactions as fast as it can and prints each commit; it is killed
#      with SIGKILL after a random 20-400 ms, and `store_burst DIR check N` must find the last
#      printed commit N (or a later one), whole, in a store that opens without being moved aside;
#   2. the simulator plays a league run into the same kind of folder and is killed at a random
#      moment; its next start (a short death match) must exit 0 with no file moved aside.
# Defaults: 100 trials, the binaries of build-ci/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
trials="${1:-100}"
burst="${2:-$here/build-ci/bin/store_burst}"
sim="${3:-$here/build-ci/bin/vorndaggers-sim}"
work="$(mktemp -d "${TMPDIR:-/tmp}/vd-crash-XXXXXX")"
trap 'rm -rf "$work"' EXIT

failures=0
for ((t = 1; t <= trials; t++)); do
  dir="$work/store-$t"
  mkdir -p "$dir"
  out="$work/burst-$t.out"
  "$burst" "$dir" write > "$out" 2>/dev/null &
  pid=$!
  sleep "0.$(printf '%03d' $((20 + RANDOM % 380)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  committed=$(grep -a '^committed ' "$out" | tail -1 | cut -d' ' -f2 || true)
  committed=${committed:-0}
  if ! "$burst" "$dir" check "$committed" > "$work/check-$t.out" 2>&1; then
    echo "trial $t: store: $(cat "$work/check-$t.out")"
    failures=$((failures + 1))
  fi

  game="$work/game-$t"
  mkdir -p "$game"
  "$sim" --mode league --ads fill --seed "$t" --data-dir "$game" > /dev/null 2>&1 &
  pid=$!
  sleep "0.$(printf '%03d' $((10 + RANDOM % 300)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! "$sim" --mode deathmatch --seconds 5 --seed "$t" --data-dir "$game" > "$work/next-$t.out" 2>&1; then
    echo "trial $t: game: the next start failed: $(tail -3 "$work/next-$t.out")"
    failures=$((failures + 1))
  elif compgen -G "$game/save.db.corrupt-*" > /dev/null; then
    echo "trial $t: game: the store was moved aside after the kill"
    failures=$((failures + 1))
  fi
done

echo "crash safety: $trials trials, $failures failures"
[ "$failures" -eq 0 ]
