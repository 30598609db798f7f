#!/usr/bin/env bash
# The teacher's lab on a real display, as a teacher uses it: installs the build into a scratch
# prefix, starts tarnova-lab as its installed desktop entry says under an Xvfb and a window
# manager of its own, opens a class folder through the folder dialog by keyboard, selects every
# game, exports the chart for the projector through the save dialog, runs the search for two
# seconds and quits. It checks the exported PNG (1024 x 768), that the search's game joined the
# table (through the exported workbook), that the class folder is left as it was and that the lab
# ends cleanly. Screenshots of the table, the chart and the search are kept in ARTEFACTS.
# Usage: lab.sh BUILD_DIR SOURCE_DIR ARTEFACTS
set -u
build=$1
source_dir=$2
artefacts=$3
source "$(dirname "$0")/lib.sh"

mkdir -p "$artefacts"
rm -f "$artefacts"/*.png
# The whole screen, dialogs and menus included, as the teacher sees it.
keep() {
  sleep 0.5
  timeout 20 /usr/bin/import -window root "$artefacts/$1.png" 2>/dev/null || fail "no screenshot $1"
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$work/install.log")"
entry="$prefix/share/applications/io.github.tarnova.Tarnova.Lab.desktop"
[ -f "$entry" ] || fail "no desktop entry at $entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"
class="$work/7b"
for student in anna boris vera; do
  mkdir -p "$class/$student"
  cp "$source_dir/doc/lesson/$student.txt" "$class/$student/"
done
printf '1 2 3\n' >"$class/broken.txt"
before=$(find "$class" -printf '%p %s %T@\n' | sort)

start_window_manager

# In the save dialog titled $1, the name $2 typed in place of the one offered, Enter; then waits
# for the file to be written.
save_as() {
  local dialog
  dialog=$(wait_window "$1") || fail "no dialog '$1'"
  sleep 0.5
  xdotool windowactivate --sync "$dialog" 2>/dev/null
  xdotool key ctrl+a
  xdotool type --delay 5 "$2"
  xdotool key Return
  wait_gone "$1" || fail "the dialog '$1' stayed open"
  for _ in $(seq 50); do [ -s "$2" ] && return 0; sleep 0.1; done
  fail "nothing was written to $2"
}

# As a menu starts it: the Exec line with no files for %F, its program from the installed bin.
# shellcheck disable=SC2086
PATH="$prefix/bin:$PATH" ${exec_line//%F/} >"$work/game.log" 2>&1 &
gpid=$!
title='Тарнова — лаборатория учителя'
win=$(wait_window "$title") || fail "the lab's window did not appear"
sleep 1

# Ctrl+O, the folder typed into the dialog, Enter.
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key --clearmodifiers ctrl+o
dialog=$(wait_window 'Открыть папку с записями игр') || fail "no folder dialog"
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null
xdotool type --delay 5 "$class"
xdotool key Return
wait_gone 'Открыть папку с записями игр' || fail "the folder dialog stayed open"
sleep 1.5
keep table

# Every game selected: the table has the keyboard after the folder is read.
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key --clearmodifiers ctrl+a
sleep 0.5
keep selected
xdotool key --clearmodifiers ctrl+2
sleep 1.5
keep chart

# The chart for the projector: Ctrl+E, a file name, Enter.
xdotool key --clearmodifiers ctrl+e
save_as 'Сохранить график' "$work/projector.png"
size=$(identify -format '%wx%h' "$work/projector.png" 2>/dev/null)
[ "$size" = 1024x768 ] || fail "the exported chart is '${size:-missing}', not 1024x768"

# The search: Ctrl+B, a screenshot while it runs, then its end (10 s unless changed).
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key --clearmodifiers ctrl+1 ctrl+b
sleep 3
keep search
xdotool key --clearmodifiers ctrl+period
sleep 2
keep found

# The table as a workbook: the three lesson games, the broken file and the search's game.
xdotool key --clearmodifiers ctrl+s
save_as 'Сохранить таблицу' "$work/class.xlsx"
players=$(/usr/bin/python3 -c '
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1])["Игры"]
print(",".join(sorted(str(r[0]) for r in sheet.iter_rows(min_row=2, values_only=True))))' "$work/class.xlsx" 2>&1)
[ "$players" = "anna,boris,broken,vera,Лучшая стратегия" ] || fail "the workbook holds '$players'"

xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key --clearmodifiers ctrl+q
expect_clean_exit "Ctrl+Q"
[ "$(find "$class" -printf '%p %s %T@\n' | sort)" = "$before" ] || fail "the class folder was changed"
echo "PASS: the lab from its desktop entry: folder opened, chart exported, search run; screenshots in $artefacts"
