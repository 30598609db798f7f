# Shared by the real-display tests: checks the tools, makes a scratch folder $work, starts an
# Xvfb of its own and stops it (and the game $gpid and the window manager, if still running) at
# exit, and offers helpers to shoot windows and to start a window manager; the helpers that find
# and key windows are in xvfb.sh. Sourced, not run.

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
xpid=""
gpid=""
wmpid=""
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/game.log" ] && cat "$work/game.log"; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb "$work" || fail "$xvfb_error"

# Keeps a screenshot of the window $2 as $1/$3.png (xwd, turned into PNG where ImageMagick is
# there; .xwd otherwise), with time limits; fails when there is none.
screenshot() {
  mkdir -p "$1"
  sleep 0.3
  timeout 10 xwd -silent -id "$2" -out "$1/$3.xwd" 2>/dev/null || return 1
  if [ -x /usr/bin/convert ]; then
    timeout 20 /usr/bin/convert "xwd:$1/$3.xwd" "$1/$3.png" 2>/dev/null && rm -f "$1/$3.xwd"
  fi
  return 0
}
# A screenshot for the folder SMOKE_SHOTS, when it is set.
shot() {
  [ -n "${SMOKE_SHOTS:-}" ] || return 0
  screenshot "$SMOKE_SHOTS" "$1" "$2"
}

# Waits for the game to end after $1 (what ended it) and fails unless its status is 0.
expect_clean_exit() {
  for _ in $(seq 100); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$gpid" 2>/dev/null && fail "the game did not end after $1"
  wait "$gpid"
  local status=$?
  gpid=""
  [ "$status" = 0 ] || fail "the game ended with status $status"
}

# Starts a window manager on the Xvfb, for tests that want windows framed and activated as on a
# desktop.
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is not installed"
  openbox --sm-disable >"$work/wm.log" 2>&1 &
  wmpid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wmpid" 2>/dev/null || fail "the window manager did not start: $(cat "$work/wm.log")"
    sleep 0.1
  done
  fail "the window manager did not come up"
}
