#!/usr/bin/env bash
# Plays the same seeded runs with two simulator binaries and compares what each printed: the
# match trace (--trace) byte for byte and the JSON summary (--json) with its wall-clock field
# taken out. Meant for work that must not change what a seeded run does (speed work, clean-ups).
#
#   bash scripts/trace-compare.sh [options]
#
#   --base REV|BINARY  the binary to compare against: a vorndaggers-sim file, or a git revision
#                      that is checked out in a temporary worktree (--base-dir) and built there
#                      (Release, only the simulator). Default: git merge-base HEAD main.
#   --base-dir DIR     where that worktree lives (default: ${TMPDIR:-/tmp}/vd-trace-base); it is
#                      reused while it holds the same revision, and left in place afterwards
#                      (remove it with: git worktree remove --force DIR)
#   --new BINARY       the binary under test (default: the newer of build/bin/vorndaggers-sim
#                      and build-ci/bin/vorndaggers-sim of this checkout)
#   --seeds N          seeds 1..N (default 8); each seed plays:
#                        a death match in every arena (300 s cap; the player's control and the
#                        adverts change with the seed, so revives and idle players are covered),
#                        a league run of every zone of every league (adverts filled on odd seeds),
#                        and, for the first --careers seeds, a career of --career-matches matches
#   --first-seed S     start at seed S instead of 1
#   --careers K        how many of the seeds also play a career (default 2)
#   --career-matches M matches per career (default 12)
#   --jobs J           runs at once (default 4)
#   --keep DIR         keep every output under DIR (default: a temporary folder, removed)
#
# Prints one line per run that differs and a last line with the totals; exit status 0 when
# every run matched, 1 when one differed, 2 on a usage or build error.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

base=""
base_dir="${TMPDIR:-/tmp}/vd-trace-base"
new=""
seeds=8
first=1
careers=2
career_matches=12
jobs=4
keep=""

usage() { sed -n '2,28p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
while (($#)); do
  case "$1" in
    --base) base="$2"; shift 2 ;;
    --base-dir) base_dir="$2"; shift 2 ;;
    --new) new="$2"; shift 2 ;;
    --seeds) seeds="$2"; shift 2 ;;
    --first-seed) first="$2"; shift 2 ;;
    --careers) careers="$2"; shift 2 ;;
    --career-matches) career_matches="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -h|--help) usage ;;
    *) echo "trace-compare: unknown option $1" >&2; usage ;;
  esac
done

# ---- the two binaries ----
if [[ -z "$new" ]]; then
  # The newer of the two builds: build/ (Release, fast) or build-ci/ (the sanitizer build).
  for candidate in "$here/build/bin/vorndaggers-sim" "$here/build-ci/bin/vorndaggers-sim"; do
    if [[ -x "$candidate" ]] && { [[ -z "$new" ]] || [[ "$candidate" -nt "$new" ]]; }; then new="$candidate"; fi
  done
  [[ -n "$new" ]] && echo "trace-compare: testing $new"
fi
if [[ -z "$new" || ! -x "$new" ]]; then
  echo "trace-compare: no simulator to test (build one, or pass --new BINARY)" >&2
  exit 2
fi
if [[ -z "$base" ]]; then
  base="$(git -C "$here" merge-base HEAD main)"
fi
if [[ -f "$base" && -x "$base" ]]; then
  base_sim="$base"
else
  rev="$(git -C "$here" rev-parse --verify "$base^{commit}")" || { echo "trace-compare: $base is neither a binary nor a revision" >&2; exit 2; }
  if [[ -d "$base_dir" ]] && [[ "$(git -C "$base_dir" rev-parse HEAD 2>/dev/null)" != "$rev" ]]; then
    echo "trace-compare: $base_dir holds another revision; moving it to ${rev:0:12}"
    git -C "$base_dir" checkout --quiet --detach "$rev"
  elif [[ ! -d "$base_dir" ]]; then
    echo "trace-compare: checking out ${rev:0:12} in $base_dir"
    git -C "$here" worktree add --quiet --detach "$base_dir" "$rev"
  fi
  echo "trace-compare: building the simulator of ${rev:0:12} (Release)"
  cmake -S "$base_dir" -B "$base_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVD_WARNINGS_AS_ERRORS=OFF \
    -DVD_BUILD_DESKTOP=OFF > "$base_dir/.trace-compare-configure.log" 2>&1 ||
    { echo "trace-compare: configure failed, see $base_dir/.trace-compare-configure.log" >&2; exit 2; }
  cmake --build "$base_dir/build" -j "$jobs" --target vorndaggers-sim > "$base_dir/.trace-compare-build.log" 2>&1 ||
    { echo "trace-compare: build failed, see $base_dir/.trace-compare-build.log" >&2; exit 2; }
  base_sim="$base_dir/build/bin/vorndaggers-sim"
fi

# ---- the runs ----
if [[ -n "$keep" ]]; then
  work="$keep"
  mkdir -p "$work"
else
  work="$(mktemp -d "${TMPDIR:-/tmp}/vd-trace-compare-XXXXXX")"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/base" "$work/new"

arenas=()
for a in 1 2 3 4 5; do for b in 1 2 3; do arenas+=("Arena_${a}_${b}"); done; done
ads_of() { case $(( $1 % 3 )) in 0) echo fill ;; 1) echo nofill ;; *) echo fail ;; esac; }

runs="$work/runs.txt"
: > "$runs"
last=$((first + seeds - 1))
for ((s = first; s <= last; ++s)); do
  player=auto
  if ((s % 4 == 0)); then player=idle; fi
  for arena in "${arenas[@]}"; do
    echo "dm-$arena-s$s --mode deathmatch --arena $arena --seconds 300 --player $player --ads $(ads_of "$s") --seed $s" >> "$runs"
  done
  league_ads=nofill
  if ((s % 2 == 1)); then league_ads=fill; fi
  for league in 0 1 2; do
    for zone in 0 1 2 3 4; do
      echo "league-$league-$zone-s$s --mode league --league $league --zone $zone --ads $league_ads --seed $s" >> "$runs"
    done
  done
  if ((s - first < careers)); then
    echo "career-s$s --career $career_matches --ads $(ads_of "$s") --seed $s" >> "$runs"
  fi
done

play() {  # play WHICH NAME ARGS...: one run of one binary into $work/WHICH/NAME.*
  local which="$1" name="$2"
  shift 2
  local sim="$base_sim"
  [[ "$which" == new ]] && sim="$new"
  local out="$work/$which/$name"
  local trace=()
  [[ "$name" != career-* ]] && trace=(--trace "$out.trace")
  set +e
  "$sim" "$@" --memory --json "${trace[@]}" > "$out.json" 2> "$out.err"
  echo $? > "$out.status"
  set -e
  # the only field that depends on the machine
  sed -E 's/"wall_seconds":[-0-9.eE+]+,?//g' "$out.json" > "$out.summary"
}
export -f play
export work base_sim new

total=$(wc -l < "$runs")
echo "trace-compare: $total runs (seeds $first-$last, ${#arenas[@]} arenas, 15 league zones, $((careers < seeds ? careers : seeds)) careers) with"
echo "  base: $base_sim"
echo "  new:  $new"
start=$(date +%s)
{ sed 's/^/base /' "$runs"; sed 's/^/new /' "$runs"; } | xargs -P "$jobs" -L 1 bash -c 'play "$@"' _

differ=0
while read -r name _; do
  b="$work/base/$name"
  n="$work/new/$name"
  what=()
  cmp -s "$b.status" "$n.status" || what+=("exit status $(cat "$b.status") -> $(cat "$n.status")")
  cmp -s "$b.summary" "$n.summary" || what+=("summary")
  if [[ -f "$b.trace" || -f "$n.trace" ]]; then
    if ! cmp -s "$b.trace" "$n.trace" 2>/dev/null; then
      # cmp exits 1 on a difference: under set -e and pipefail that status must not end the script
      line="$(cmp "$b.trace" "$n.trace" 2>/dev/null | sed -n 's/.*line \([0-9]*\).*/\1/p' || true)"
      what+=("trace (first difference: ${line:+line $line}${line:-one run wrote no trace})")
    fi
  fi
  if ((${#what[@]})); then
    differ=$((differ + 1))
    echo "DIFFERS $name: ${what[*]}"
  fi
done < "$runs"
events=$(cat "$work"/new/*.trace 2>/dev/null | wc -l || true)
echo "trace-compare: $((total - differ)) of $total runs identical ($events trace lines), $differ differ, $(( $(date +%s) - start )) s"
[[ -n "$keep" ]] && echo "trace-compare: outputs kept in $work"
((differ == 0))
