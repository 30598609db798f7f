#!/usr/bin/env bash
# A whole game from outside, as a player plays it: installs the build into a scratch prefix, starts
# the game through the installed launcher under an Xvfb and a window manager of its own with a
# fresh XDG_DATA_HOME, and plays only by keyboard and mouse through xdotool: the setup dialog set
# to a 0.25 s day with the report off, decisions entered in "Ввод данных", cycles started with
# "ЗАПУСК ЦИКЛА" until the grade (two zoom steps during the first cycle), a new game, and the exit
# through "ВЫХОД" and OK. It checks the windows that appear, by caption and size, in order (no
# message comes before the main window: the launcher wrote the default settings); the main
# window's size at each zoom level; that every window, frame included, stands in the centre of
# the screen within 2 px (the main window at each zoom level, the setup dialog opened twice, the
# decisions, the report, the grade, the exit confirmation); the settings file in the per-user
# folder; and the record of the game in its games folder, which the installed tarnova-sim replays
# to the grade, points and money the record states. Then the game is started once more without
# the launcher, in a folder without settings: the first message comes before the main window, and
# stands in the centre, framed as the window manager said it would be. Screenshots of the main
# window, the report and the grade are kept in the folder ARTEFACTS.
# Usage: whole_game.sh BUILD_DIR GUIDE ARTEFACTS
set -u
build=$1
guide=$2
artefacts=$3
source "$(dirname "$0")/lib.sh"

mkdir -p "$artefacts"
rm -f "$artefacts"/*.png "$artefacts"/*.xwd
keep() { screenshot "$artefacts" "$1" "$2" || fail "no screenshot of $2"; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$work/install.log")"
launcher="$prefix/bin/tarnova-start"
[ -x "$launcher" ] || fail "no launcher at $launcher"
export XDG_DATA_HOME="$work/data"
folder="$XDG_DATA_HOME/tarnova"

start_window_manager

# The windows seen, in order, as "caption WxH".
seen=()
# Waits for the window $1, checks its size $2 (WxH, or empty), writes it down and leaves its id in
# $win.
expect_window() {
  local size
  win=$(wait_window "$1") || fail "'$1' did not appear (after: ${seen[*]:-nothing})"
  sleep 0.2
  size=$(window_size "$win")
  [ -z "$2" ] || [ "$size" = "$2" ] || fail "'$1' is $size, not $2"
  seen+=("$1 $size")
}
# Clicks at the client point ($1, $2) of the main window, below its menu bar.
click_main() {
  xdotool windowactivate --sync "$main" 2>/dev/null
  xdotool mousemove --window "$main" "$1" $(($2 + menubar)) click 1
}
# The centre of a command button of the main window, at zoom level $zoom.
button_x() { echo $((296 + 50 * zoom + 64)); }
zoom=0

"$launcher" >"$work/game.log" 2>&1 &
gpid=$!

# A fresh per-user folder, into which the launcher writes the default settings: the main window
# comes first, with no message before it.
expect_window "$main_title" ""
main=$win
[ -z "$(xdotool search --name '^Ошибка$' 2>/dev/null)" ] || fail "a message came with the first start"
[ "$(cat "$folder/tarnova.ini")" = "I61" ] || fail "the launcher wrote no default settings"
size=$(window_size "$main")
[ "${size%x*}" = 441 ] || fail "main window $size, not 441 wide"
menubar=$((${size#*x} - 265))
{ [ "$menubar" -ge 15 ] && [ "$menubar" -le 40 ]; } || fail "main window $size: no menu bar above 265 rows"
check_centred "$main" "the main window at zoom level 0"
[ -f "$folder/tarnova.txt" ] || fail "the launcher did not put the guide into $folder"
cmp -s "$folder/tarnova.txt" "$guide" || fail "the guide in $folder differs from the shipped one"

# Setup: report off (the check box has the focus), the track bar to its first stop, OK by Enter:
# a day of 0.25 s.
press "$main" ctrl+s
expect_window "Настройка" "297x178"
setup=$win
check_centred "$setup" "the setup dialog"
press "$setup" "space Tab Home Return"
wait_gone "Настройка" || fail "the setup dialog did not close"
[ "$(cat "$folder/tarnova.ini")" = "I10" ] || fail "tarnova.ini holds '$(cat "$folder/tarnova.ini")' after setup, not I10"
# Opened a second time, the same dialog is centred as the first time; Esc leaves it unchanged.
press "$main" ctrl+s
expect_window "Настройка" "297x178"
check_centred "$win" "the setup dialog opened again"
press "$win" Escape
wait_gone "Настройка" || fail "the setup dialog did not close on Esc"

# Decisions: each field is selected on entry, so typing replaces it; Enter presses OK.
click_main "$(button_x)" $((144 + 12))
expect_window "Ввод данных" "414x221"
input=$win
check_centred "$input" "the decision dialog"
press "$input" "2 0 0 0 Tab 3 0 0 0 Tab 4 Tab 2 Tab 1 0 Return"
wait_gone "Ввод данных" || fail "the decision dialog did not close"

# Cycles of ten days, 2.5 s each, until the final report. Two zoom steps while the first runs:
# the buttons move right with the window's edge.
click_main "$(button_x)" $((176 + 12))
sleep 0.3
for step in 1 2; do
  click_main $((120 + 12)) $((8 + 12))
  zoom=$step
  want="$((441 + 50 * zoom))x$((265 + 66 * zoom + menubar))"
  for _ in $(seq 50); do
    size=$(window_size "$main")
    [ "$size" = "$want" ] && break
    sleep 0.1
  done
  [ "$size" = "$want" ] || fail "zoom level $zoom: main window $size, not $want"
  check_centred "$main" "the main window at zoom level $zoom"
  echo "zoom level $zoom during the cycle: $size"
done
seen+=("$main_title $size")
keep "$main" main-zoomed
report=""
for _ in $(seq 120); do
  report=$(xdotool search --onlyvisible --name '^Отчет$' 2>/dev/null | head -n 1)
  [ -n "$report" ] && break
  click_main "$(button_x)" $((176 + 12))
  sleep 0.5
done
[ -n "$report" ] || fail "no final report within a minute of cycles"
expect_window "Отчет" "356x284"
report=$win
check_centred "$report" "the report"
keep "$report" report
press "$report" Return
expect_window "Оценка действий" "346x184"
grade=$win
check_centred "$grade" "the grade"
keep "$grade" grade
press "$grade" Return
wait_gone "Оценка действий" || fail "the grade did not close"

# The game's record, in the games folder beside tarnova.ini, replays to what it states.
records=("$folder"/games/*.txt)
[ ${#records[@]} -eq 1 ] && [ -f "${records[0]}" ] || fail "no single record in $folder/games: ${records[*]}"
record=${records[0]}
value() { sed -n "s/^# $1: //p" "$record"; }
replay=$("$prefix/bin/tarnova-sim" "$record" 2>"$work/replay.err" | tail -n 1)
[ "$(cat "$work/replay.err")" = "grade $(value grade), penalty points $(value penalty)" ] ||
  fail "the record states grade $(value grade), $(value penalty) points; the replay: $(cat "$work/replay.err")"
IFS=, read -r _ _ grn kop _ <<<"$replay"
[ "$(value money)" = "$grn грн $kop коп" ] || fail "the record states $(value money); the replay $grn грн $kop коп"
grep -v '^#' "$record" | sort -u | grep -qx '2000 3000 4 2 10' || fail "the record holds other decisions: $(cat "$record")"
echo "record $(basename "$record"): grade $(value grade), $(value penalty) points, $(value money), replayed"

# A new game from the menu, confirmed with Да.
press "$main" ctrl+n
expect_window "Новая игра" ""
question=$win
press "$question" Return
wait_gone "Новая игра" || fail "the question did not close"
keep "$main" main

# Exit through "ВЫХОД" and OK.
click_main "$(button_x)" $((224 + 12))
expect_window "Выход" "257x113"
confirm=$win
check_centred "$confirm" "the exit confirmation"
press "$confirm" Return
expect_clean_exit "the exit confirmation"

order=$(printf '%s\n' "${seen[@]}" | sed 's/ [0-9]*x[0-9]*$//' | paste -sd '|')
expected="$main_title|Настройка|Настройка|Ввод данных|$main_title|Отчет|Оценка действий|Новая игра|Выход"
[ "$order" = "$expected" ] || fail "windows in the order $order, not $expected"
printf 'seen: %s\n' "${seen[@]}"
[ "$(cat "$folder/tarnova.ini")" = "K10" ] || fail "tarnova.ini holds '$(cat "$folder/tarnova.ini")' at the end, not K10"
for shot in main main-zoomed report grade; do
  ls "$artefacts/$shot".* >/dev/null 2>&1 || fail "no screenshot $shot"
done
# Without the launcher, in a folder without settings, the first start keeps its message, shown
# before the main window with the frame the window manager reported ahead.
mkdir "$work/bare"
cp "$guide" "$work/bare/tarnova.txt"
(cd "$work/bare" && exec "$prefix/bin/tarnova") >"$work/game.log" 2>&1 &
gpid=$!
expect_window "Ошибка" ""
box=$win
check_centred "$box" "the first message, framed as the window manager said it would"
press "$box" Return
expect_window "$main_title" ""
main=$win
zoom=0
click_main "$(button_x)" $((224 + 12))
expect_window "Выход" "257x113"
press "$win" Return
expect_clean_exit "the exit confirmation of the game started without the launcher"
[ "$(cat "$work/bare/tarnova.ini")" = "I61" ] || fail "the game without the launcher did not write its settings"

echo "PASS: a whole game by keyboard and mouse through the installed launcher; tarnova.ini = K10"
