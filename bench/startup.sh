#!/usr/bin/env bash
# Start-up time, memory and processor use of the game beside a bare Qt program (one main window
# with a menu bar and a label), started in turn under an Xvfb of its own. Run by hand; not a test.
#
#   bench/startup.sh [GAME [BARE [RUNS]]]
#   CYCLES=0 bench/startup.sh ...      # start-up only, no cycles
#
# GAME defaults to build/app/tarnova, BARE to build/bench/tarnova-bare, RUNS to 15 (starts of
# each). Every start is in a fresh folder with "tarnova.ini" (I61) and the guide, so no message
# box comes before the main window. For each start it measures:
#   show     from the start of the process to its main window mapped on the screen (the moment
#            the X server reports the map to a watching xev, not a polling interval)
#   cpu      processor time the process used up to a second after that: its whole start-up,
#            the first painting included
#   RSS, private   resident and private (Private_Clean + Private_Dirty) memory a second after
#            the window showed. A second bare program runs beside them all along, as any other
#            Qt program on a desktop would, so that the pages of the Qt libraries it uses too
#            count as shared, not as private to the one measured.
#   idle     utime + stime clock ticks over the following 5 idle seconds (should be 0)
# Then it plays three 10-day cycles at a quarter-second day (tarnova.ini "I10": report off) and
# gives the processor use of one core while the days run.
# Needs Xvfb, xdotool, xev (packages xvfb, xdotool, x11-utils); with ImageMagick's import it also
# checks that each cycle moved the date on.
set -u
# Decimal points in the figures, whatever the locale; the programs keep the user's own.
if [ -n "${LC_ALL:-}" ]; then export LANG=$LC_ALL; unset LC_ALL; fi
export LC_NUMERIC=C

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
game=$(realpath "${1:-$root/build/app/tarnova}")
bare=$(realpath "${2:-$root/build/bench/tarnova-bare}")
runs=${3:-15}
guide=$root/guide/tarnova.txt
bare_title='tarnova-bare'
settle=1   # seconds between the window showing and the memory being read
idle=5     # seconds of idling checked for processor use
cycles=${CYCLES:-3}   # ten-day cycles measured (all in June: no penalty can end the game); 0: none
cycle_days=10
day_ms=250

for tool in Xvfb xdotool xev stdbuf; do
  command -v "$tool" >/dev/null || { echo "startup.sh: $tool is not installed" >&2; exit 1; }
done
for f in "$game" "$bare"; do
  [ -x "$f" ] || { echo "startup.sh: no program $f (build it first)" >&2; exit 1; }
done
[ -f "$guide" ] || { echo "startup.sh: no guide $guide" >&2; exit 1; }

scratch=$(mktemp -d)
xpid="" xevpid="" readerpid="" pid="" neighbour=""
cleanup() {
  for p in $pid $neighbour $readerpid $xevpid $xpid; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
die() { echo "startup.sh: $*" >&2; exit 1; }

source "$root/tests/x11/xvfb.sh"
start_xvfb "$scratch" || die "$xvfb_error"

# The watcher: every top-level window the server maps, with the moment it was reported, as
# "seconds window" lines. xev writes the event and the window on two lines.
maps=$scratch/maps
: >"$maps"
mkfifo "$scratch/events"
stdbuf -oL xev -root -event substructure >"$scratch/events" 2>/dev/null &
xevpid=$!
while IFS= read -r line; do
  [[ $line == MapNotify* ]] || continue
  t=$EPOCHREALTIME
  IFS= read -r line
  w=${line#*window }
  echo "$t ${w%%,*}" >>"$maps"
done <"$scratch/events" &
readerpid=$!
sleep 0.5

# Processor time of the whole process: in clock ticks (utime + stime) and in nanoseconds (the
# sum over its threads).
ticks() {
  local s
  s=$(cat "/proc/$1/stat") || return
  s=${s##*) }
  set -- $s
  echo $(( ${12} + ${13} ))
}
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { print n + 0 }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
private_kb() { awk '/^Private_(Clean|Dirty):/ { n += $2 } END { print n + 0 }' "/proc/$1/smaps_rollup"; }

# Starts PROGRAM in a fresh folder with SETTINGS in tarnova.ini and waits for its window TITLE.
# Sets pid, wid, shown (the map moment) and start.
launch() {
  local program=$1 title=$2 settings=$3 dir seen t w
  dir=$(mktemp -d "$scratch/run.XXXXXX")
  printf %s "$settings" >"$dir/tarnova.ini"
  cp "$guide" "$dir/tarnova.txt"
  seen=$(wc -l <"$maps")
  shown="" wid=""
  start=$EPOCHREALTIME
  (cd "$dir" && exec "$program") >"$dir/log" 2>&1 &
  pid=$!
  for _ in $(seq 400); do
    sleep 0.05
    while read -r t w; do
      [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$title" ] && { shown=$t; wid=$w; break; }
    done < <(tail -n +$((seen + 1)) "$maps")
    [ -n "$shown" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
  done
  die "$program: no window '$title' within 20 s: $(cat "$dir/log")"
}

stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
}

# One start of PROGRAM; appends "show_ms cpu_ms rss_kb private_kb idle_ticks" to FILE.
measure() {
  local program=$1 title=$2 file=$3 c rss priv t0 t1
  launch "$program" "$title" I61
  sleep "$settle"
  c=$(cpu_ns "$pid")
  rss=$(rss_kb "$pid")
  priv=$(private_kb "$pid")
  t0=$(ticks "$pid")
  sleep "$idle"
  t1=$(ticks "$pid")
  stop
  awk -v s="$start" -v m="$shown" -v c="$c" -v r="$rss" -v p="$priv" -v i=$((t1 - t0)) \
    'BEGIN { printf "%.1f %.1f %d %d %d\n", (m - s) * 1000, c / 1e6, r, p, i }' >>"$file"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
column_of() { awk -v k="$2" '{ print $k }' "$1"; }

# The neighbour that shares the Qt libraries.
(cd "$scratch" && exec "$bare") >"$scratch/neighbour.log" 2>&1 &
neighbour=$!
sleep 1
echo "warming up (one start of each, not counted)..." >&2
measure "$game" "$main_title" "$scratch/warm"
measure "$bare" "$bare_title" "$scratch/warm"
: >"$scratch/game" ; : >"$scratch/bare"
for i in $(seq "$runs"); do
  measure "$game" "$main_title" "$scratch/game"
  measure "$bare" "$bare_title" "$scratch/bare"
  printf '\rstart %d of %d' "$i" "$runs" >&2
done
echo >&2

# Cycles: the decisions dialog sets a 10-day cycle, then "ЗАПУСК ЦИКЛА" is clicked for each.
: >"$scratch/cycles"
date_shot() {  # the date and month, for the check that a cycle ran
  command -v import >/dev/null || return 0
  import -window "$wid" -crop 100x30+0+$((menubar + 5)) "$scratch/$1.png" 2>/dev/null
}
measure_cycles() {
  launch "$game" "$main_title" I10
  sleep "$settle"
  press "$wid" "Tab Tab Tab Return"   # "ВВОД ДАННЫХ"
  input=$(wait_window "Ввод данных") ||
    die "the decisions dialog did not open: $(xdotool search --onlyvisible --name . getwindowname %@ 2>&1)"
  press "$input" "Tab Tab Tab Tab"
  xdotool type "$cycle_days"
  xdotool key --clearmodifiers Return
  wait_gone "Ввод данных"
  sleep 0.5
  size=$(window_size "$wid")
  height=${size#*x}
  menubar=$((height - 265))
  unchanged=0
  for _ in $(seq "$cycles"); do
    date_shot before
    c0=$(cpu_ns "$pid")
    xdotool mousemove --window "$wid" 360 $((menubar + 188)) click 1   # "ЗАПУСК ЦИКЛА"
    sleep "$(awk -v d="$cycle_days" -v m="$day_ms" 'BEGIN { print d * m / 1000 + 0.5 }')"
    c1=$(cpu_ns "$pid")
    date_shot after
    if command -v import >/dev/null && cmp -s "$scratch/before.png" "$scratch/after.png"; then
      unchanged=$((unchanged + 1))
    fi
    awk -v a="$c0" -v b="$c1" -v d="$cycle_days" -v m="$day_ms" \
      'BEGIN { printf "%.3f\n", (b - a) / (d * m * 1e6) * 100 }' >>"$scratch/cycles"
  done
  stop
  [ "$unchanged" = 0 ] || echo "WARNING: $unchanged of $cycles cycles left the date as it was: the click missed"
}
[ "$cycles" -gt 0 ] && measure_cycles

# The printout.
qt=$(qtpaths6 --qt-version 2>/dev/null || echo unknown)
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo "machine: $(nproc) cores, $cpu, Qt $qt"
echo "game: $game"
echo "bare: $bare"
echo "medians of $runs starts each, taken in turn:"
printf '%-34s %10s %10s %8s\n' "" game bare game/bare
row() {
  local g b
  g=$(column_of "$scratch/game" "$2" | median)
  b=$(column_of "$scratch/bare" "$2" | median)
  awk -v n="$1" -v g="$g" -v b="$b" 'BEGIN { printf "%-34s %10.1f %10.1f %8.2f\n", n, g, b, b ? g / b : 0 }'
}
row "start to window shown (ms)" 1
row "processor time to idle (ms)" 2
row "resident memory, RSS (KB)" 3
row "private memory (KB)" 4
printf '%-34s %10d %10d\n' "idle ticks over ${idle} s (most)" \
  "$(column_of "$scratch/game" 5 | sort -n | tail -n 1)" "$(column_of "$scratch/bare" 5 | sort -n | tail -n 1)"
if [ "$cycles" -gt 0 ]; then
  printf '%-34s %10s\n' "one core while a cycle runs (%)" "$(median <"$scratch/cycles")"
  echo "  (${cycles} cycles of ${cycle_days} days at ${day_ms} ms: $(tr '\n' ' ' <"$scratch/cycles"))"
fi
echo "show times (ms), game: $(column_of "$scratch/game" 1 | sort -n | tr '\n' ' ')"
echo "show times (ms), bare: $(column_of "$scratch/bare" 1 | sort -n | tr '\n' ' ')"
