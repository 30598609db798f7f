#!/usr/bin/env bash
# Centring with two monitors side by side, the primary on the right (a classroom computer with a
# projector beside its screen), under openbox: the game starts on the primary monitor, its
# settings and report open there; once the player has moved the main window to the left monitor,
# the settings and the report (both opened before on the right), a zoom step and the exit box all
# come on the left monitor; moved back, the report follows it back. Each window's frame within
# 2 px of the centre of its monitor's part of the work area.
# Usage: monitors.sh GAME GUIDE
set -u
game=$(realpath "$1")
guide=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
xvfb_screen=2048x768x24
source "$here/lib.sh"
command -v xrandr >/dev/null || fail "xrandr is not installed"

# The one output becomes the left monitor, a second monitor without an output the right one,
# which is the primary.
xrandr --setmonitor left 1024/270x768/200+0+0 screen >/dev/null 2>&1 ||
  fail "xrandr could not make the left monitor"
xrandr --setmonitor '*right' 1024/270x768/200+1024+0 none >/dev/null 2>&1 ||
  fail "xrandr could not make the right monitor"
[ "$(xrandr --listmonitors | sed -n 's/^Monitors: //p')" = 2 ] ||
  fail "the X server shows no two monitors: $(xrandr --listmonitors)"
start_window_manager
sleep 1

# The part of the work area on the monitor that starts at x = $1 and is 1024 px wide, as
# "X Y W H".
monitor_area() {
  local ax ay aw ah
  read -r ax ay aw ah <<<"$(xprop -root _NET_WORKAREA |
    sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')"
  [ -n "$ah" ] || { ax=0; ay=0; aw=2048; ah=768; }
  local left=$((ax > $1 ? ax : $1)) right=$((ax + aw < $1 + 1024 ? ax + aw : $1 + 1024))
  echo "$left $ay $((right - left)) $ah"
}
left=$(monitor_area 0)
right=$(monitor_area 1024)

mkdir -p "$work/game"
cp "$guide" "$work/game/tarnova.txt"
printf I61 >"$work/game/tarnova.ini"
(cd "$work/game" && exec "$game") >"$work/game.log" 2>&1 &
gpid=$!
main=$(wait_window "$main_title") || fail "the main window did not appear"
check_centred "$main" "the main window at its first showing, on the primary (right) monitor" "$right"

# Opens the settings and the report from the main window and checks each on the area $1 (the
# monitor $2 names).
dialogs_on() {
  local id
  keys "$main" ctrl+s
  id=$(wait_window "Настройка") || fail "the settings did not open"
  check_centred "$id" "the settings, on the $2 monitor" "$1"
  keys "$id" Escape
  wait_gone "Настройка" || fail "the settings did not close"
  keys "$main" Return
  id=$(wait_window "Отчет") || fail "the report did not open"
  check_centred "$id" "the report, on the $2 monitor" "$1"
  keys "$id" Return
  wait_gone "Отчет" || fail "the report did not close"
}
dialogs_on "$right" right

# The player drags the main window onto the left monitor.
xdotool windowmove --sync "$main" 150 100 >/dev/null 2>&1 || xdotool windowmove "$main" 150 100
sleep 0.5
read -r fx _ fw _ <<<"$(frame_geometry "$main")"
[ "$((fx + fw))" -le 1024 ] || fail "the main window did not move onto the left monitor (frame at x $fx)"
dialogs_on "$left" left
keys "$main" ctrl+i
sleep 0.5
main=$(wait_window "$main_title") || fail "the main window did not come back after Ctrl+I"
check_centred "$main" "the main window after a zoom step, on the left monitor" "$left"
keys "$main" ctrl+o
sleep 0.5
main=$(wait_window "$main_title") || fail "the main window did not come back after Ctrl+O"
check_centred "$main" "the main window after a zoom step back, on the left monitor" "$left"

# And back onto the right monitor: the report, opened twice on the left, follows.
xdotool windowmove --sync "$main" 1200 100 >/dev/null 2>&1 || xdotool windowmove "$main" 1200 100
sleep 0.5
read -r fx _ _ _ <<<"$(frame_geometry "$main")"
[ "$fx" -ge 1024 ] || fail "the main window did not move back onto the right monitor (frame at x $fx)"
dialogs_on "$right" "right (back)"

# "ВЫХОД", five buttons on from "ОТЧЕТ", which has the focus.
keys "$main" "Tab Tab Tab Tab Tab Return"
id=$(wait_window "Выход") || fail "the exit box did not open"
check_centred "$id" "the exit box, on the right monitor" "$right"
keys "$id" Return
expect_clean_exit "the exit box's answer"
if grep -v 'XDG_RUNTIME_DIR' "$work/game.log" | grep -q .; then
  fail "the game warned: $(grep -v 'XDG_RUNTIME_DIR' "$work/game.log" | head -n 5)"
fi
echo "PASS: every window centred on the monitor that holds the main window"
