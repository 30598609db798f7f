#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite twice: once as the
# game is shipped (build/), and once built with Clang under AddressSanitizer and
# UndefinedBehaviorSanitizer together with the fuzzers' short runs (build-san/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ctest --test-dir build --output-on-failure
scripts/build.sh san
ctest --test-dir build-san --output-on-failure
