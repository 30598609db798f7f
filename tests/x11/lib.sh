# Shared by the real-display tests: checks the tools, makes a scratch folder $work, starts an
# Xvfb of its own and stops it (and the game $gpid, if still running) at exit, and offers helpers
# to find, key and shoot windows. Sourced, not run.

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

# Waits for a visible window whose title is exactly $1 and prints its id.
wait_window() {
  local id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
press() { xdotool windowfocus --sync "$1" 2>/dev/null; xdotool key --clearmodifiers $2; }
# Waits until the window $1 is no longer visible.
wait_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
shot() {
  [ -n "${SMOKE_SHOTS:-}" ] || return 0
  mkdir -p "$SMOKE_SHOTS"
  sleep 0.3
  if command -v import >/dev/null; then
    import -window "$1" "$SMOKE_SHOTS/$2.png" 2>/dev/null
  else
    xwd -silent -id "$1" -out "$SMOKE_SHOTS/$2.xwd" 2>/dev/null
  fi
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
