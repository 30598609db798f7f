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
  Xvfb -displayfd 3 -noreset -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp 3>"$folder/xvfb.display" \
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

# Waits up to $1 tenths of a second for a visible window titled exactly one of $2, $3, ... (the
# first of them that is there); prints "ID TITLE" and returns 1 when none came.
first_window() {
  local tries=$1 title id
  shift
  for _ in $(seq "$tries"); do
    for title in "$@"; do
      id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
      [ -n "$id" ] && { echo "$id $title"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# Activates the window $1 through the window manager (or, where that fails, gives it the focus)
# and types the keys $2 on the keyboard, as a player does.
keys() {
  timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
    timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 ||
    fail "window $1 could not be activated"
  xdotool key --clearmodifiers $2
}

# Where the frame of the window $1 stands, in the screen's pixels: prints "X Y W H" of the frame,
# from the client's place (xwininfo; xdotool counts the client's offset inside the frame twice)
# and the frame the window manager reports (_NET_FRAME_EXTENTS). Returns 1 without a frame.
frame_geometry() {
  local info x y w h extents l r t b
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *\([0-9-]*\).*/\1/p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *\([0-9-]*\).*/\1/p' <<<"$info")
  w=$(sed -n 's/^ *Width: *\([0-9]*\).*/\1/p' <<<"$info")
  h=$(sed -n 's/^ *Height: *\([0-9]*\).*/\1/p' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r l r t b <<<"$extents"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Checks that the window $1, frame included, stands in the centre of the area $3 ("X Y W H" in
# the screen's pixels; the whole screen by default), within 2 px; $2 names it in the message.
check_centred() {
  local fx fy fw fh ax ay aw ah
  sleep 0.5  # the window manager frames a window a moment after it maps
  read -r fx fy fw fh <<<"$(frame_geometry "$1")"
  [ -n "$fh" ] || fail "$2: the window manager reports no frame"
  read -r ax ay aw ah <<<"${3:-0 0 $(xdotool getdisplaygeometry)}"
  # Twice the offset of the frame's centre from the area's, to stay in whole numbers.
  local dx=$((2 * (fx - ax) + fw - aw)) dy=$((2 * (fy - ay) + fh - ah))
  { [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ]; } ||
    fail "$2 is off the centre by ($((dx / 2)), $((dy / 2))) px (frame ${fw}x$fh at $fx,$fy)"
  echo "$2 centred: off by ($((dx / 2)), $((dy / 2))) px, frame ${fw}x$fh at $fx,$fy"
}
