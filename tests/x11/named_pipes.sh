#!/usr/bin/env bash
# Real-display test of named pipes in place of the game's files: starts the built game under an
# Xvfb of its own in a folder where "tarnova.ini" and "tarnova.txt" are named pipes that nobody
# writes. The game must not wait for them: the settings error, then the guide error, then the
# main window with the guide's menu item greyed; at exit the settings cannot be saved (a third
# error), the game ends with status 0, and both pipes are still there, untouched.
# Usage: named_pipes.sh GAME
set -u
game=$1
source "$(dirname "$0")/lib.sh"

mkfifo "$work/tarnova.ini" "$work/tarnova.txt" || fail "cannot make the named pipes"
(cd "$work" && exec "$game") >"$work/game.log" 2>&1 &
gpid=$!

box=$(wait_window "Ошибка") || fail "no error box about tarnova.ini: the start waits on the pipe"
shot "$box" "fifo-settings-error"
first=$box
press "$box" Return
# The guide's box comes next, under the same title: wait for a window other than the first.
box=$(wait_window "Ошибка" "$first") || fail "no error box about tarnova.txt: the start waits on the pipe"
shot "$box" "fifo-guide-error"
press "$box" Return

main=$(wait_window "$main_title") || fail "the main window did not appear"
echo "two error boxes, then the main window"

# Ctrl+H does nothing: the guide is not available.
press "$main" ctrl+h
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^Руководство пользователя$' 2>/dev/null)" ] ||
  fail "the guide viewer opened without a guide"

# "ВЫХОД" is the sixth button; OK in the confirmation; then the error about saving.
press "$main" "Tab Tab Tab Tab Tab Return"
confirm=$(wait_window "Выход") || fail "no exit confirmation"
press "$confirm" Return
box=$(wait_window "Ошибка") || fail "no error box about saving the settings"
shot "$box" "fifo-save-error"
press "$box" Return
expect_clean_exit "the exit"
for f in tarnova.ini tarnova.txt; do
  [ -p "$work/$f" ] || fail "$f is no longer the named pipe"
done
[ "$(ls -A "$work" | grep -v -e '^tarnova\.ini$' -e '^tarnova\.txt$' -e '\.log$' -e '^xvfb\.')" = "" ] ||
  fail "files were left behind: $(ls -A "$work")"
echo "PASS: named pipes in place of both files: three error boxes, no wait, pipes untouched"
