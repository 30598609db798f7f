#!/usr/bin/env bash
# Installs what is missing, builds the game, installs it into build/stage and starts it through
# the installed launcher, as the desktop menu does: in the player's folder
# ${XDG_DATA_HOME:-~/.local/share}/tarnova, where it keeps its settings file tarnova.ini and reads
# the user guide tarnova.txt (copied there on the first start, never over one already there).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cmake --install build --prefix "$PWD/build/stage" >/dev/null
exec build/stage/bin/tarnova-start "$@"
