#!/usr/bin/env bash
# Run by hand: bench/search_money.sh [BUILD_DIR] [SECONDS] [SEED...]
# Runs `tarnova-sim --best --seconds SECONDS` (default 10) once for each seed (default 1 to 5),
# one after another, on the default threads, and writes a row per seed: the grade, the money
# left, the games searched and the games per second; then the least and the most money.
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
shift $(($# > 2 ? 2 : $#))
seeds=(1 2 3 4 5)
[ $# -eq 0 ] || seeds=("$@")
sim="$build/sim/tarnova-sim"
[ -x "$sim" ] || { echo "no simulator at $sim; build first" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out" "$out.err"' EXIT
least="" most=""
echo "seed,grade,money_grn,games,games_per_s"
for seed in "${seeds[@]}"; do
  "$sim" --best --seconds "$seconds" --seed "$seed" >"$out" 2>"$out.err"
  grade=$(sed -n 's/^# grade \([0-9]\),.*/\1/p' "$out")
  money=$(sed -n 's/^# grade .*money left \(-\{0,1\}[0-9]*\) grn \([0-9]*\) kop$/\1.\2/p' "$out" |
    awk -F. '{printf "%.2f", $1 + $2 / 100}')
  games=$(sed -n 's/^searched \([0-9]*\) games in .* (\([0-9]*\) games\/s).*/\1,\2/p' "$out.err")
  echo "$seed,$grade,$money,$games"
  least=$(echo "$money ${least:-$money}" | awk '{print ($1 < $2) ? $1 : $2}')
  most=$(echo "$money ${most:-$money}" | awk '{print ($1 > $2) ? $1 : $2}')
done
echo "money in $seconds s: from $least to $most grn"
