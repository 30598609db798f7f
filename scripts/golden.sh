#!/usr/bin/env bash
# Makes the checked-in traces of tests/golden/ again from the simulator in build/, after a change
# of the model's figures that is meant. The test tst_golden compares the simulator's traces with
# them byte for byte; review the difference (git diff tests/golden) before committing it.
#   scripts/golden.sh
set -euo pipefail
cd "$(dirname "$0")/.."
sim=build/sim/tarnova-sim
[ -x "$sim" ] || { echo "golden.sh: build the simulator first (scripts/build.sh)" >&2; exit 1; }
for strategy in tests/golden/*.txt doc/lesson/*.txt; do
  name=$(basename "$strategy" .txt)
  "$sim" "$strategy" > "tests/golden/$name.csv.tmp" 2>/dev/null
  mv -f "tests/golden/$name.csv.tmp" "tests/golden/$name.csv"
  echo "tests/golden/$name.csv"
done
