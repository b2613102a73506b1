#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, ASan + UBSan) and runs each one.
#
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#
# Each target starts from a scratch copy of its seed corpus (tests/fuzz/corpus/<name>); an
# input that crashes is written to tests/fuzz/crashes/<name>/, where the GCC builds' tests
# replay it from then on (commit it with the fix). Prints, per target, the inputs run.
# Default: 60 s per target, every target. FUZZ_OPT (default -O1) is the build's optimisation:
# CI's brief runs take -O0, which builds in about 40 % less time (and runs fewer inputs a second).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp | sed 's/^fuzz_//')"); done
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset fuzz -DCMAKE_CXX_FLAGS_DEBUG="${FUZZ_OPT:--O1} -g1" > /dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}" > build-fuzz/fuzz-build.log 2>&1 ||
  { tail -30 build-fuzz/fuzz-build.log; exit 1; }

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
work="$(mktemp -d "${TMPDIR:-/tmp}/vd-fuzz-XXXXXX")"
trap 'rm -rf "$work"' EXIT
failed=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t" "tests/fuzz/crashes/$t"
  cp -r "tests/fuzz/corpus/$t/." "$work/$t/"
  if build-fuzz/bin/"fuzz_$t" "$work/$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="tests/fuzz/crashes/$t/" -print_final_stats=1 > "$work/$t.log" 2>&1; then
    runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $t: clean, $runs inputs in $seconds s"
  else
    echo "fuzz $t: FAILED; the input is in tests/fuzz/crashes/$t/"
    grep -m5 -E 'ERROR|runtime error|SUMMARY' "$work/$t.log" || tail -20 "$work/$t.log"
    failed=1
  fi
done
exit "$failed"
