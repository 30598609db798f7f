#!/usr/bin/env bash
# Real-display smoke test: starts the built game under an Xvfb of its own in a fresh working
# folder without "tarnova.ini" but with the guide, answers the settings error, checks the main
# window, opens the report, the two forecasts, the decision dialog, the setup dialog and the guide
# from the keyboard and closes each, leaves the game through its exit confirmation and checks the
# settings file it wrote. With SMOKE_SHOTS set to a folder, a screenshot of each window goes there.
# Usage: smoke.sh GAME GUIDE
set -u
game=$1
guide=$2

source "$(dirname "$0")/lib.sh"

# Opens a window from the main window with the keys $2, checks its title $1, shoots it as $3 and
# closes it with the keys $4.
open_and_close() {
  local id
  press "$main" "$2"
  id=$(wait_window "$1") || fail "'$1' did not open with $2"
  shot "$id" "$3"
  press "$id" "$4"
  wait_gone "$1" || fail "'$1' did not close with $4"
  echo "opened and closed '$1'"
}

[ -n "$guide" ] && cp "$guide" "$work/tarnova.txt"
(cd "$work" && exec "$game") >"$work/game.log" 2>&1 &
gpid=$!

# The settings error comes first, before the main window.
box=$(wait_window "Ошибка") || fail "no 'Ошибка' box about tarnova.ini"
[ -z "$(xdotool search --onlyvisible --name "^$main_title\$" 2>/dev/null)" ] ||
  fail "the main window showed before the settings error"
shot "$box" "settings-error"
press "$box" Return

main=$(wait_window "$main_title") || fail "the main window did not appear"
size=$(window_size "$main")
width=${size%x*}
height=${size#*x}
[ "$width" = 441 ] || fail "main window width $width, not 441"
menubar=$((height - 265))
{ [ "$menubar" -ge 15 ] && [ "$menubar" -le 40 ]; } || fail "main window height $height: no room for a 265 pixel client area below a menu bar"
echo "main window $size"
shot "$main" "main"

# The focus is on "ОТЧЕТ": Enter opens the report; Tab moves along the command buttons.
open_and_close "Отчет" Return report Return
open_and_close "Метеопрогноз" "Tab Return" meteo Return
open_and_close "Прогноз сброса сточных вод предприятиями" "Tab Return" sbros Return
open_and_close "Ввод данных" "Tab Return" input Escape
open_and_close "Настройка" ctrl+s setup Escape
press "$main" ctrl+h
guide_id=$(wait_window "Руководство пользователя") || fail "the guide did not open with Ctrl+H"
shot "$guide_id" "guide"
echo "opened the guide"

# "ВЫХОД" (two buttons on from "ВВОД ДАННЫХ"), then OK in the confirmation, which has the focus.
press "$main" "Tab Tab Return"
confirm=$(wait_window "Выход") || fail "no exit confirmation"
shot "$confirm" "exit"
press "$confirm" Return
expect_clean_exit "the exit confirmation"

content=$(cat "$work/tarnova.ini" 2>/dev/null)
[ "$content" = "I61" ] || fail "tarnova.ini holds '$content', not 'I61'"
echo "PASS: error box, main window, report, forecasts, decisions, setup, guide, exit; tarnova.ini = I61"
