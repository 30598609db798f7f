#!/usr/bin/env bash
# Configures and builds everything (the game, the simulator, the tests, the benchmark).
#   scripts/build.sh       into build/, as the game is shipped
#   scripts/build.sh san   into build-san/, with Clang, the sanitizers and the fuzz targets
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "")
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build
    ;;
  san)
    CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTARNOVA_SANITIZE=ON -DTARNOVA_FUZZ=ON
    cmake --build build-san
    ;;
  *)
    echo "usage: scripts/build.sh [san]" >&2
    exit 2
    ;;
esac
