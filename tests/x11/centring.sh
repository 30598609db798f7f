#!/usr/bin/env bash
# Centring on a real display under one set-up: the window manager WM (openbox, icewm, fluxbox,
# xfwm4, kwin_x11), Qt's scale SCALE (1, 1.25, 2: QT_SCALE_FACTOR; dpiN: the desktop's Xft.dpi at N, from
# which Qt takes its scale) and the settings bytes SETTINGS (the first one gives the zoom level the
# game starts at). Starts the game in a fresh folder, then checks, frame included
# and within 2 px of the screen's work area: the main window at its first showing and after every
# zoom step up to the largest and back down to where it started, where it must stand as at the
# start (no drift); the settings and the report, each opened twice. A window larger than the work
# area keeps its title bar on the screen: centred across, its frame's top at the work area's top.
# Usage: centring.sh GAME GUIDE WM SCALE SETTINGS
set -u
game=$(realpath "$1")
guide=$(realpath "$2")
wm=$3
scale=$4
settings=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

case $wm in
  openbox) start_window_manager ;;
  icewm | fluxbox | xfwm4 | kwin_x11)
    command -v "$wm" >/dev/null || fail "$wm is not installed"
    case $wm in
      xfwm4) xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1 & ;;
      # Without compositing (there is no OpenGL here) and without a session of its own.
      kwin_x11) KWIN_COMPOSE=N HOME="$work" kwin_x11 >"$work/wm.log" 2>&1 & ;;
      *) "$wm" >"$work/wm.log" 2>&1 & ;;
    esac
    wmpid=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      kill -0 "$wmpid" 2>/dev/null || fail "$wm did not start: $(cat "$work/wm.log")"
      sleep 0.1
    done
    ;;
  *) fail "unknown window manager $wm" ;;
esac
sleep 1

# The work area the window manager leaves for windows (icewm keeps a task bar), as "X Y W H".
workarea() {
  xprop -root _NET_WORKAREA | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p'
}
area=$(workarea)
[ -n "$area" ] || area="0 0 $(xdotool getdisplaygeometry)"
echo "$wm, scale $scale, settings $settings, work area $area"

# The game's windows that X knows, with their map state and the window manager's state, for a
# message.
window_states() {
  local id
  for id in $(xdotool search --pid "$gpid" 2>/dev/null); do
    printf '%s "%s" %s %s; ' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)" \
      "$(xwininfo -id "$id" 2>/dev/null | sed -n 's/.*Map State: //p')" \
      "$(xprop -id "$id" _NET_WM_STATE WM_STATE 2>/dev/null | tr '\n' ' ')"
  done
}

# Checks the window $1 ($2 names it): centred in the work area, or, when it does not fit, centred
# across with its frame's top at the work area's top.
check_placed() {
  local fx fy fw fh ax ay aw ah
  sleep 0.5
  read -r fx fy fw fh <<<"$(frame_geometry "$1")"
  [ -n "$fh" ] || fail "$2: the window manager reports no frame"
  read -r ax ay aw ah <<<"$area"
  if [ "$fh" -le "$ah" ]; then
    check_centred "$1" "$2" "$area"
  else
    local dx=$((2 * (fx - ax) + fw - aw))
    [ "${dx#-}" -le 4 ] || fail "$2 is off the centre across by $((dx / 2)) px"
    [ "$((fy - ay))" -ge 0 ] && [ "$((fy - ay))" -le 2 ] ||
      fail "$2 is ${fw}x$fh, taller than the work area, and its top is at $fy, not at $ay"
    echo "$2 taller than the work area: centred across, its top at the work area's top ($fy)"
  fi
}

mkdir -p "$work/game"
printf '%s' "$settings" >"$work/game/tarnova.ini"
cp "$guide" "$work/game/tarnova.txt"
case $scale in
  dpi*)
    # The desktop's font resolution, from which Qt takes its scale (120 dpi: 1.25).
    command -v xrdb >/dev/null || fail "xrdb is not installed"
    echo "Xft.dpi: ${scale#dpi}" | xrdb -merge || fail "xrdb could not set Xft.dpi"
    (cd "$work/game" && exec "$game") >"$work/game.log" 2>&1 &
    ;;
  *) (cd "$work/game" && exec env QT_SCALE_FACTOR="$scale" "$game") >"$work/game.log" 2>&1 & ;;
esac
gpid=$!
main=$(wait_window "$main_title") || fail "the main window did not appear"
check_placed "$main" "the main window at its first showing"
start=$(frame_geometry "$main")

level=$(( $(printf '%d' "'${settings:0:1}") - 73 ))
[ "$level" -ge 0 ] && [ "$level" -le 3 ] || level=0
first=$level
steps=0
while [ "$level" -lt 3 ]; do
  keys "$main" ctrl+i
  level=$((level + 1))
  steps=$((steps + 1))
  sleep 0.5
  main=$(wait_window "$main_title") || fail "the main window did not come back after Ctrl+I: $(window_states)"
  check_placed "$main" "the main window at zoom level $level"
done
while [ "$level" -gt "$first" ]; do
  keys "$main" ctrl+o
  level=$((level - 1))
  sleep 0.5
  main=$(wait_window "$main_title") || fail "the main window did not come back after Ctrl+O: $(window_states)"
  check_placed "$main" "the main window back at zoom level $level"
done
[ "$steps" = 0 ] || {
  now=$(frame_geometry "$main")
  read -r x0 y0 _ _ <<<"$start"
  read -r x1 y1 _ _ <<<"$now"
  { [ "$(( x1 - x0 ))" -le 1 ] && [ "$(( x0 - x1 ))" -le 1 ] && [ "$(( y1 - y0 ))" -le 1 ] &&
    [ "$(( y0 - y1 ))" -le 1 ]; } || fail "after the zoom steps the window stands at $x1,$y1, not at $x0,$y0"
  echo "no drift: back at $x1,$y1 after $steps steps in and out"
}

for round in first second; do
  keys "$main" ctrl+s
  id=$(wait_window "Настройка") || fail "the settings did not open"
  check_placed "$id" "the settings, opened a $round time"
  keys "$id" Escape
  wait_gone "Настройка" || fail "the settings did not close"
  keys "$main" Return
  id=$(wait_window "Отчет") || fail "the report did not open"
  check_placed "$id" "the report, opened a $round time"
  keys "$id" Return
  wait_gone "Отчет" || fail "the report did not close"
done
if grep -v 'XDG_RUNTIME_DIR' "$work/game.log" | grep -q .; then
  fail "the game warned: $(grep -v 'XDG_RUNTIME_DIR' "$work/game.log" | head -n 5)"
fi
echo "PASS: centred under $wm at scale $scale from settings $settings"
