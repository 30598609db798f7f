# Shared by the real-display tests that look at the game as a screen reader does: a home of its
# own, a private D-Bus session and the AT-SPI bus, started after lib.sh's Xvfb and stopped by
# their process ids when the test ends. Sourced after lib.sh, not run. The game is to be started
# with $a11y_env in its environment, so that Qt offers its accessibility tree on the bus.

for tool in dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (packages dbus, at-spi2-core)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "pyatspi is not installed (python3-pyatspi)"

a11y_env="QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"
buspid=""
atspipid=""

# The process id of the AT-SPI registry. The AT-SPI bus starts it when the first application asks
# for it, and it is no child of anything here: its id comes from that bus.
registry_pid() {
  local address
  address=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null | sed -n 's/^ *string "\(.*\)"$/\1/p')
  [ -n "$address" ] || return 1
  dbus-send --bus="$address" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry 2>/dev/null |
    sed -n 's/^ *uint32 \([0-9]*\)$/\1/p'
}

# Stops the game first, then the registry, the AT-SPI bus (and the bus daemon it started) and the
# D-Bus session.
stop_accessibility_bus() {
  local kids="" registry=""
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
  # Asked only while the AT-SPI bus is up: asking a bus that is gone would start a new one.
  [ -n "$buspid" ] && bus_name_owned org.a11y.Bus && registry=$(registry_pid)
  [ -n "$atspipid" ] && kids=$(pgrep -P "$atspipid" 2>/dev/null)
  for p in $registry $atspipid $kids $buspid; do kill "$p" 2>/dev/null; done
  atspipid=""
  buspid=""
}

# True when the name $1 has an owner on the session bus. Unlike a call to org.a11y.Bus, it does
# not start a second launcher through D-Bus activation.
bus_name_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

start_accessibility_bus() {
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
  export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run" GSETTINGS_BACKEND=memory
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus.address" \
    >"$work/bus.log" 2>&1 &
  buspid=$!
  for _ in $(seq 100); do
    [ -s "$work/bus.address" ] && break
    kill -0 "$buspid" 2>/dev/null || fail "dbus-daemon did not start: $(cat "$work/bus.log")"
    sleep 0.1
  done
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
  [ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "dbus-daemon gave no address"
  export DBUS_SESSION_BUS_ADDRESS
  /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 --screen-reader=1 \
    >"$work/atspi.log" 2>&1 &
  atspipid=$!
  for _ in $(seq 100); do
    bus_name_owned org.a11y.Bus && return 0
    kill -0 "$atspipid" 2>/dev/null || fail "at-spi-bus-launcher did not start: $(cat "$work/atspi.log")"
    sleep 0.1
  done
  fail "the AT-SPI bus did not come up"
}

# lib.sh's cleanup, and the buses before it.
trap 'stop_accessibility_bus; cleanup' EXIT
