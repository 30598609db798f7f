#!/usr/bin/env bash
# Run by hand: bench/analysis_time.sh [BUILD_DIR] [GAMES] [RUNS]
# Times `tarnova-sim --analyse` (GAMES games, default the analysis's own 3000000) on a record of
# 20 three-day cycles, RUNS times (default 3), on the default threads, and checks that every run
# gives the same analysis. Writes a row per run: the seconds, the games searched, the cycles
# marked as lost grades.
set -euo pipefail
build=${1:-build}
games=${2:-3000000}
runs=${3:-3}
sim="$build/sim/tarnova-sim"
[ -x "$sim" ] || { echo "no simulator at $sim; build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A student's game of 20 cycles: the lake washed and aerated evenly, a July cycle left idle.
{
  echo "# record: tarnova 1"
  for cycle in $(seq 20); do
    if [ "$cycle" = 14 ]; then echo "0 0 0 0 3"; else echo "3499 3499 3 3 3"; fi
  done
} >"$work/record.txt"
echo "run,seconds,games,marked"
for run in $(seq "$runs"); do
  start=$(date +%s.%N)
  "$sim" --analyse --csv --games "$games" "$work/record.txt" >"$work/out$run.csv" 2>"$work/err"
  end=$(date +%s.%N)
  marked=$(awk -F, 'NR > 1 && $13 > 0 {printf "%s%s", sep, $1; sep = " "}' "$work/out$run.csv")
  searched=$(sed -n 's/^searched \([0-9]*\) games.*/\1/p' "$work/err")
  echo "$run,$(echo "$end - $start" | bc),$searched,${marked:-none}"
  [ "$run" = 1 ] || cmp -s "$work/out1.csv" "$work/out$run.csv" || echo "run $run differs from run 1"
done
echo "cycles: $(($(wc -l <"$work/out1.csv") - 1))"
