#!/usr/bin/env bash
# Run by hand: bench/lab_speed.sh [BUILD_DIR] [COUNT]
# The teacher's lab over a class folder of COUNT (default 10 000) records: how long the table
# takes to be shown after the folder is opened (goal: within 1 s), and the chart of eight games
# after they are selected (goal: within 0.3 s). Offscreen unless QT_QPA_PLATFORM says otherwise.
set -euo pipefail
build=${1:-build}
count=${2:-10000}
program="$build/bench/tarnova-lab-speed"
[ -x "$program" ] || { echo "no $program; build first" >&2; exit 1; }
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$program" "$count"
