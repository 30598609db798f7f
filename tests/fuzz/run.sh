#!/usr/bin/env bash
# Runs a fuzzer a fixed number of times from its seed corpus. New inputs go to a scratch folder,
# so the checked-in corpus stays as it is; a crashing input is kept in the current folder.
# Usage: run.sh FUZZER CORPUS RUNS
set -euo pipefail
fuzzer=$1
corpus=$2
runs=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$fuzzer" -runs="$runs" -seed=1 -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$PWD/" -print_final_stats=1 "$scratch" "$corpus"
