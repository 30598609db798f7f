#!/usr/bin/env bash
# The game as an X11 program on a Wayland desktop: Weston (drawing into an Xvfb of its own, which
# gives it a keyboard) with its XWayland. Weston places a window where the program asks only when
# the window is new to it, keeps a window shown again where it was (less its shadow: before, every
# zoom step moved the window 32 px up and left) and tells nothing of its frames. Checks: zoom steps
# up to the largest and back down, twice, put the main window at the same place for the same level
# every time (no drift), centred across within 2 px from the first step on, its centre at one
# height; the keyboard still reaches the game after the steps (the report opens and closes, the
# game ends through "ВЫХОД" with status 0); nothing warned.
# Usage: weston.sh GAME GUIDE
set -u
game=$(realpath "$1")
guide=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
for tool in weston Xwayland; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Weston's own window on the Xvfb takes the Xvfb's keyboard; its XWayland is the X server the
# game talks to.
weston --backend=x11-backend.so --use-pixman --xwayland --width=1024 --height=768 \
  --socket=tarnova-test >"$work/weston.log" 2>&1 &
wmpid=$!
outer=$DISPLAY
inner=""
for _ in $(seq 100); do
  inner=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
  [ -n "$inner" ] && break
  kill -0 "$wmpid" 2>/dev/null || fail "weston did not start: $(cat "$work/weston.log")"
  sleep 0.1
done
[ -n "$inner" ] || fail "weston started no XWayland: $(cat "$work/weston.log")"

mkdir -p "$work/game"
cp "$guide" "$work/game/tarnova.txt"
printf I61 >"$work/game/tarnova.ini"
(cd "$work/game" && exec env DISPLAY="$inner" QT_QPA_PLATFORM=xcb "$game") >"$work/game.log" 2>&1 &
gpid=$!
export DISPLAY=$inner
main=$(wait_window "$main_title") || fail "the main window did not appear: $(cat "$work/weston.log")"
# Keys go to Weston's window on the Xvfb (under the pointer, which stays in it), and from there to
# the window Weston has active.
sleep 1
type_keys() { sleep 0.3; DISPLAY=$outer xdotool key --clearmodifiers "$@"; }

# The client area of the main window as "X Y W H".
client() {
  local info
  info=$(xwininfo -id "$main")
  echo "$(sed -n 's/.*Absolute upper-left X: *\([0-9-]*\).*/\1/p' <<<"$info")" \
    "$(sed -n 's/.*Absolute upper-left Y: *\([0-9-]*\).*/\1/p' <<<"$info")" \
    "$(sed -n 's/^ *Width: *\([0-9]*\).*/\1/p' <<<"$info")" \
    "$(sed -n 's/^ *Height: *\([0-9]*\).*/\1/p' <<<"$info")"
}
# One zoom step by the key $1; waits for the window to come back and records its place by level.
declare -A place
level=0
centre_y=""
step() {
  type_keys "$1"
  sleep 1
  main=$(wait_window "$main_title") || fail "the main window did not come back after $1"
  sleep 0.3
  local x y w h
  read -r x y w h <<<"$(client)"
  level=$((level + $2))
  echo "level $level: client ${w}x$h at $x,$y"
  # Weston draws its frame as wide on the left as on the right: the client is centred across
  # with the frame.
  local dx=$((2 * x + w - 1024))
  [ "${dx#-}" -le 4 ] || fail "at level $level the window is off the centre across by $((dx / 2)) px"
  local cy=$((2 * y + h)) dy
  if [ -n "$centre_y" ]; then
    dy=$((cy - centre_y))
    [ "${dy#-}" -le 4 ] ||
      fail "at level $level the window's centre is at $((cy / 2)), not at $((centre_y / 2)) as before"
  else
    centre_y=$cy
  fi
  if [ -n "${place[$level]:-}" ]; then
    [ "${place[$level]}" = "$x $y $w $h" ] ||
      fail "at level $level again the window is at $x $y $w $h, not at ${place[$level]} as before (drift)"
  fi
  place[$level]="$x $y $w $h"
}
for round in 1 2; do
  for _ in 1 2 3; do step ctrl+i 1; done
  for _ in 1 2 3; do step ctrl+o -1; done
done

type_keys Return
id=$(wait_window "Отчет") || fail "the report did not open by the keyboard after the zoom steps"
type_keys Return
wait_gone "Отчет" || fail "the report did not close"
# Weston gives the keyboard back to no window when a dialog closes: the player clicks the main
# window's title bar. Its pointer moves by the Xvfb pointer's steps, so it goes to the corner first.
sleep 1
read -r x y w _ <<<"$(client)"
DISPLAY=$outer xdotool mousemove 0 0
sleep 0.3
DISPLAY=$outer xdotool mousemove $((x + w / 2)) $((y - 14))
sleep 0.3
DISPLAY=$outer xdotool click 1
# "ВЫХОД", five buttons on from "ОТЧЕТ", which has the focus; OK.
type_keys Tab Tab Tab Tab Tab Return
wait_window "Выход" >/dev/null || fail "the exit box did not open"
type_keys Return
expect_clean_exit "the exit box's answer"
if grep -v 'XDG_RUNTIME_DIR' "$work/game.log" | grep -q .; then
  fail "the game warned: $(grep -v 'XDG_RUNTIME_DIR' "$work/game.log" | head -n 5)"
fi
echo "PASS: under Weston's XWayland the zoom steps keep the window centred across, without drift"
