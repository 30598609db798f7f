#!/usr/bin/env bash
# What a screen reader gets from the game, read through AT-SPI as one would read it. Starts an
# Xvfb, openbox, a private D-Bus session and the AT-SPI bus, starts the game with accessibility on
# in a fresh working folder (a day of 0.25 s, the end-of-cycle report on) and walks its
# accessibility tree with pyatspi (a11y_tree.py): the main window's names, roles and focus; the
# report's description, cells and focus; the focus after a zoom step; then plays a whole game to
# the grade and leaves through "ВЫХОД" by the keyboard alone (xdotool key into the activated
# window, never the mouse), checking where the focus is before every key that depends on it, while
# each cycle runs and after each report. At the end the game must have ended with status 0 and left
# the record of the game. Screenshots go to the folder ARTEFACTS. Every check prints a line; a
# check that fails is told and the run goes on where it can, and the test fails at the end with
# the list; a window that does not come stops it at once.
# Usage: a11y.sh GAME GUIDE ARTEFACTS
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${A11Y_INNER:-}" ]; then
  # A hard limit below the test's timeout: timeout sends TERM to the script (which then stops what
  # it started), and KILL 10 s later.
  A11Y_INNER=1 exec timeout -k 10 240 bash "$here/a11y.sh" "$@"
fi
[ $# -eq 3 ] || { echo "usage: a11y.sh GAME GUIDE ARTEFACTS" >&2; exit 2; }
game=$(realpath "$1")
guide=$(realpath "$2")
artefacts=$3
[ -x "$game" ] || { echo "FAIL: no game at $1"; exit 1; }
for tool in xprop /usr/bin/import; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

# Xvfb, $work, fail, wait_window, wait_gone, start_window_manager, expect_clean_exit; the D-Bus
# session and the AT-SPI bus, stopped at the end with everything else.
source "$here/lib.sh"
source "$here/atspi.sh"
trap 'exit 124' TERM INT

mkdir -p "$artefacts"
rm -f "$artefacts"/*.png "$artefacts"/tree-*.txt

start_window_manager
start_accessibility_bus
export XDG_DATA_HOME="$work/home/.local/share"
unset TARNOVA_GAMES
mkdir -p "$XDG_DATA_HOME"

# Checks through AT-SPI: a11y_tree.py with the game's process id. A check that fails is counted
# with the step $at it belongs to, the whole tree is kept beside the screenshots, and the run goes
# on. What the check printed stays in $checked.
failures=()
checked=""
at=""
a11y() { /usr/bin/python3 "$here/a11y_tree.py" "$gpid" "$@"; }
check() {
  local status
  checked=$(a11y "$@" 2>&1)
  status=$?
  [ -n "$checked" ] && printf '%s\n' "$checked"
  if [ $status -ne 0 ]; then
    local found
    found=$(printf '%s\n' "$checked" | grep '^FAIL: ' | head -n 1 | cut -c7-)
    failures+=("$at: ${found:-a11y_tree.py $* ended with status $status}")
    a11y dump >"$artefacts/tree-${#failures[@]}.txt" 2>&1
    echo "   (the whole tree: $artefacts/tree-${#failures[@]}.txt)"
    return 1
  fi
}
# The focus in the window $1 on the showing $2 named $3, within $4 seconds (5 by default).
check_focus() { check focus "$1" "$2" "$3" "${4:-5}"; }
# A screenshot of the whole screen as $artefacts/$1.png.
shoot() {
  sleep 0.3
  timeout 20 /usr/bin/import -window root "$artefacts/$1.png" 2>/dev/null &&
    [ -s "$artefacts/$1.png" ] || fail "no screenshot $1"
  echo "screenshot $1.png"
}

# The game, in its own per-user folder as the launcher runs it: a day of 0.25 s, the end-of-cycle
# report on, the guide beside the settings.
folder="$XDG_DATA_HOME/tarnova"
mkdir -p "$folder"
printf 'I21' >"$folder/tarnova.ini"  # a day of 0.5 s: time to look at a running cycle
cp "$guide" "$folder/tarnova.txt"
(cd "$folder" && exec env $a11y_env "$game") >"$work/game.log" 2>&1 &
gpid=$!
main=$(wait_window "$main_title") || fail "the main window did not appear"
echo "main window $main"
echo "AT-SPI registry $(registry_pid || echo 'not found')"

# 1. The main window as the tree gives it.
at="the main window at the start"
check main

# 2. The report, by Enter on the default button that has the focus.
at="the report of a new game"
keys "$main" Return
report=$(wait_window "Отчет") || fail "the report did not open with Enter"
check report new
shoot report
keys "$report" Return
wait_gone "Отчет" || fail "the report did not close with Enter"
at="the report closed"
check_focus "$main_title" "push button" "ОТЧЕТ"

# 3. A zoom step hides the window and shows it again: the keyboard goes back where it was, first
# "ОТЧЕТ", then "МЕТЕО ПРОГНОЗ".
at="Ctrl+I with the focus on 'ОТЧЕТ'"
keys "$main" ctrl+i
main=$(wait_window "$main_title") || fail "the main window did not come back after Ctrl+I"
check_focus "$main_title" "push button" "ОТЧЕТ"
shoot main-zoomed
at="Ctrl+O with the focus on 'ОТЧЕТ'"
keys "$main" ctrl+o
main=$(wait_window "$main_title") || fail "the main window did not come back after Ctrl+O"
check_focus "$main_title" "push button" "ОТЧЕТ"
at="Tab after the zoom steps"
keys "$main" Tab
check_focus "$main_title" "push button" "МЕТЕО ПРОГНОЗ"
at="Ctrl+I with the focus on 'МЕТЕО ПРОГНОЗ'"
keys "$main" ctrl+i
main=$(wait_window "$main_title") || fail "the main window did not come back after Ctrl+I"
check_focus "$main_title" "push button" "МЕТЕО ПРОГНОЗ"
shoot main-zoomed-meteo
at="Ctrl+O with the focus on 'МЕТЕО ПРОГНОЗ'"
keys "$main" ctrl+o
main=$(wait_window "$main_title") || fail "the main window did not come back after Ctrl+O"
check_focus "$main_title" "push button" "МЕТЕО ПРОГНОЗ"

# 4. A whole game by the keyboard. Two buttons on from "МЕТЕО ПРОГНОЗ" to "ВВОД ДАННЫХ"; in the
# dialog four fields on to the cycle length, which is selected on entry, so typing replaces it.
at="Tab Tab to 'ВВОД ДАННЫХ'"
keys "$main" "Tab Tab"
check_focus "$main_title" "push button" "ВВОД ДАННЫХ"
keys "$main" Return
input=$(wait_window "Ввод данных") || fail "'Ввод данных' did not open with Enter"
at="the decision dialog"
check decisions
keys "$input" "Tab Tab Tab Tab 1 0"
check field "Длительность следующего цикла" 10
keys "$input" Return
wait_gone "Ввод данных" || fail "'Ввод данных' did not close with Enter"
at="the decision dialog closed"
check_focus "$main_title" "push button" "ВВОД ДАННЫХ"
keys "$main" Tab
check_focus "$main_title" "push button" "ЗАПУСК ЦИКЛА"

# Cycles of ten days (5 s each) until the grade: Enter on "ЗАПУСК ЦИКЛА", the date keeps the
# focus while the cycle runs, Enter closes the report, and the focus is back on "ЗАПУСК ЦИКЛА".
cycles=0
next=cycle
grade_text=""
for _ in $(seq 25); do
  case $next in
    cycle)
      cycles=$((cycles + 1))
      echo "cycle $cycles"
      at="cycle $cycles"
      keys "$main" Return
      check running
      ;;
    report) ;;
    grade) break ;;
    *) fail "after a report: $next" ;;
  esac
  report=$(wait_window "Отчет") || fail "no report after cycle $cycles"
  check report any
  keys "$report" Return
  wait_gone "Отчет" || fail "the report did not close with Enter"
  next=$(a11y next 2>/dev/null)
  case $next in
    cycle) echo "ok: the focus is back on 'ЗАПУСК ЦИКЛА' [showing, push button]" ;;
    report|grade) echo "ok: then '$next'" ;;
    nomoney)
      fail "'Закончились деньги' after cycle $cycles: a game of '0 0 0 0 10' was to end with its grade"
      ;;
    *)
      printf '%s\n' "$next"
      a11y dump >"$artefacts/tree-after-cycle-$cycles.txt" 2>&1
      fail "after cycle $cycles the game went on in no way that could be followed" \
        "(the whole tree: $artefacts/tree-after-cycle-$cycles.txt)"
      ;;
  esac
done
[ "$next" = grade ] || fail "no grade after $cycles cycles"
grade=$(wait_window "Оценка действий") || fail "no grade dialog"
at="the grade"
check grade
grade_text=$(sed -n "s/.*Оценка: \([2-5]\).*/\1/p" <<<"$checked" | head -n 1)
shoot grade
keys "$grade" Return
wait_gone "Оценка действий" || fail "the grade did not close with Enter"
at="the grade closed"
check_focus "$main_title" "push button" "ОТЧЕТ"
check date "1 июня"

# The exit: five buttons on from "ОТЧЕТ" to "ВЫХОД", Enter, and OK (which has the focus) by Enter.
at="the exit"
keys "$main" "Tab Tab Tab Tab Tab"
check_focus "$main_title" "push button" "ВЫХОД"
keys "$main" Return
confirm=$(wait_window "Выход") || fail "no exit confirmation"
check named "Выход"
check_focus "Выход" "push button" "OK"
keys "$confirm" Return
expect_clean_exit "OK in the exit confirmation"
echo "ok: the game ended with status 0"

# The record of the game: one file, a line per cycle played, each the decisions entered by keys.
records=("$folder"/games/*.txt)
if [ ${#records[@]} -ne 1 ] || [ ! -f "${records[0]}" ]; then
  failures+=("the record: no single record in $folder/games: $(ls -A "$folder/games" 2>&1)")
else
  record=${records[0]}
  lines=$(grep -v '^#' "$record" | sort | uniq -c | sed 's/^ *//')
  recorded=$(sed -n 's/^# grade: \([0-9]\).*/\1/p' "$record")
  if [ "$lines" != "$cycles 0 0 0 0 10" ]; then
    failures+=("the record: it holds other decisions than $cycles cycles of '0 0 0 0 10': $lines")
  elif [ "$recorded" != "$grade_text" ]; then
    failures+=("the record: it states grade '$recorded', the grade dialog said '$grade_text'")
  else
    echo "ok: record $(basename "$record"): $cycles cycles of '0 0 0 0 10', grade $recorded"
  fi
fi

if [ ${#failures[@]} -gt 0 ]; then
  echo "FAIL: ${#failures[@]} check(s) failed:"
  printf '  - %s\n' "${failures[@]}"
  exit 1
fi
echo "PASS: the accessibility tree of the main window, the report, the focus after zoom steps," \
  "a whole game of $cycles cycles to grade $grade_text and the exit by the keyboard alone"
