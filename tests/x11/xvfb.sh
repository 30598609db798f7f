# Starts an Xvfb of its own, for the real-display tests and the start-up benchmark. Sourced, not
# run. start_xvfb FOLDER starts it with its log in FOLDER, sets $xpid and DISPLAY, and returns 1
# with the reason in $xvfb_error when the server cannot be reached.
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
