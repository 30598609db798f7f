#!/usr/bin/env bash
# Runs each fuzzer for a while by hand (the test command runs them only briefly). New inputs that
# reach new code are kept in build-san/fuzz-corpus/NAME; a crashing input is written to
# build-san/ and the run stops there.
# Usage: scripts/fuzz.sh [SECONDS_EACH] [NAME...]   (default 300 s; names: settings guide strategy)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(settings guide strategy)
scripts/install-deps.sh
scripts/build.sh san
root=$PWD
for name in "${names[@]}"; do
  corpus="build-san/fuzz-corpus/$name"
  mkdir -p "$corpus"
  echo "== fuzz_$name for $seconds s"
  (cd build-san && bash "$root/tests/fuzz/run.sh" "./tests/fuzz/fuzz_$name" "$root/tests/fuzz/corpus/$name" \
    -1 "$root/$corpus" -max_total_time="$seconds" -seed=0)
done
