#!/usr/bin/env bash
# Runs a fuzzer from its seed corpus with the options every run of it shares. New inputs go to
# NEW_INPUTS, or to a scratch folder so that the checked-in corpus stays as it is; a crashing input
# is kept in the current folder.
# Usage: run.sh FUZZER CORPUS RUNS [NEW_INPUTS [LIBFUZZER_OPTION...]]   (RUNS -1: until stopped)
set -euo pipefail
fuzzer=$1
corpus=$2
runs=$3
found=${4:-}
shift 3
[ $# -gt 0 ] && shift
if [ -z "$found" ]; then
  found=$(mktemp -d)
  trap 'rm -rf "$found"' EXIT
fi
"$fuzzer" -runs="$runs" -seed=1 -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$PWD/" -print_final_stats=1 "$@" "$found" "$corpus"
