#!/usr/bin/env bash
# Run by hand: bench/summary.sh [BUILD_DIR] [COUNT]
# Times one run of `tarnova-sim --summary` over a folder of COUNT (default 10 000) strategy files
# of one to twenty random cycles each, against one run per file.
set -euo pipefail
build=${1:-build}
count=${2:-10000}
sim="$build/sim/tarnova-sim"
[ -x "$sim" ] || { echo "no simulator at $sim; build first" >&2; exit 1; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
python3 - "$folder" "$count" <<'PY'
import random, sys
folder, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(1)
for i in range(count):
    with open(f"{folder}/s{i:05d}.txt", "w") as f:
        for _ in range(rng.randint(1, 20)):
            f.write(f"{rng.randint(0, 5000)} {rng.randint(0, 5000)} {rng.randint(0, 10)} "
                    f"{rng.randint(0, 10)} {rng.randint(3, 10)}\n")
PY
start=$(date +%s.%N)
"$sim" --summary "$folder" >"$folder.csv"
end=$(date +%s.%N)
rows=$(($(wc -l <"$folder.csv") - 1))
rm -f "$folder.csv"
echo "summary: $rows strategies in $(echo "$end - $start" | bc -l | cut -c1-5) s in one process"
start=$(date +%s.%N)
for f in $(ls "$folder" | head -n 200); do "$sim" "$folder/$f" >/dev/null 2>&1; done
end=$(date +%s.%N)
echo "one process per strategy: $(echo "($end - $start) / 200 * 1000" | bc -l | cut -c1-5) ms each (200 files)"
