# Starts an Xvfb of its own, for the real-display tests and the start-up benchmark, and finds and
# keys the game's windows there. Sourced, not run. start_xvfb FOLDER starts it with its log in
# FOLDER, sets $xpid and DISPLAY, unsets QT_QPA_PLATFORM, and returns 1 with the reason in
# $xvfb_error when the server cannot be reached.
#
# Xvfb picks a display number that nobody uses and writes it down once it accepts connections. It
# does not reset when its last client goes (the probe below is one), since a client that came
# during the reset would be turned away.
start_xvfb() {
  local folder=$1 disp=""
  xvfb_error=""
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$folder/xvfb.display" \
    >"$folder/xvfb.log" 2>&1 &
  xpid=$!
  for _ in $(seq 100); do
    disp=$(head -n 1 "$folder/xvfb.display" 2>/dev/null)
    [ -n "$disp" ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$disp" ] || { xvfb_error="Xvfb did not start: $(cat "$folder/xvfb.log")"; return 1; }
  export DISPLAY=":$disp"
  unset QT_QPA_PLATFORM
  for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  xvfb_error="no connection to the Xvfb on $DISPLAY: $(cat "$folder/xvfb.log")"
  return 1
}

main_title='Имитационная игра "ТАРНОВА"'

# Waits for a visible window whose title is exactly $1, other than the window $2 if given, and
# prints its id.
wait_window() {
  local id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${2:-}" | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Gives the window $1 the keyboard and sends it the keys $2.
press() { xdotool windowfocus --sync "$1" 2>/dev/null; xdotool key --clearmodifiers $2; }
# Waits until the window $1 is no longer visible.
wait_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# The size of the window $1 as WxH.
window_size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'; }

# Activates the window $1 through the window manager (or, where that fails, gives it the focus)
# and types the keys $2 on the keyboard, as a player does.
keys() {
  timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
    timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 ||
    fail "window $1 could not be activated"
  xdotool key --clearmodifiers $2
}
