#!/usr/bin/env bash
# Records what the Orca screen reader says about the game, headless, and checks that it says what a
# blind player needs. Starts an Xvfb, openbox, a private D-Bus session, the AT-SPI bus and Orca
# (its speech goes to a silent speech server; what it would say is written to its debug log as
# "SPEECH OUTPUT: '...'"), starts the game in a fresh working folder and plays it with real key
# events only: the report, the weather, the settings' slider, the decisions, the discharges, a
# zoom step there and back, then the largest decisions and cycle after cycle, each started with
# Enter on "ЗАПУСК ЦИКЛА", through the money notice to the grade. After each step it keeps the new
# part of the log in OUT/NN-step.log (the whole debug text) and OUT/NN-step.speech (only the
# speech) and prints the speech; at the end it checks the speech for the date, the money, the
# level and the broken limits of the report, the forecasts' figures, the slider's seconds, the
# decision fields' names and ranges, the button that has the keyboard after a zoom step, after a
# cycle and after the grade, the money notice and the grade with its points. Everything it started
# is stopped by its process id; the whole run is under a hard time limit (ORCA_SPEECH_LIMIT
# seconds, 420 by default). Needs the packages orca, at-spi2-core, python3-pyatspi, dbus, openbox
# and xdotool; it is run by hand (see README), not by the test suite.
#
# Usage: orca_speech.sh GAME [GUIDE [OUT]]
#   GAME   the game's binary, e.g. build/app/tarnova
#   GUIDE  the user guide copied into the working folder (guide/tarnova.txt by default)
#   OUT    folder for the logs (a new folder under /tmp by default; it is kept)
# ORCA_SPEECH_LANG sets the locale Orca speaks in (C.UTF-8 by default: English role names; the
# game's own texts are Russian either way). ORCA_SPEECH_SETTLE is the pause after each step in
# seconds (2 by default).
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${ORCA_SPEECH_INNER:-}" ]; then
  # The hard limit: timeout sends TERM to the script's whole process group, then KILL.
  ORCA_SPEECH_INNER=1 exec timeout -k 10 "${ORCA_SPEECH_LIMIT:-420}" bash "$here/orca_speech.sh" "$@"
fi
[ $# -ge 1 ] || { echo "usage: orca_speech.sh GAME [GUIDE [OUT]]" >&2; exit 2; }
game=$(realpath "$1")
guide=$(realpath "${2:-$here/../../guide/tarnova.txt}")
out=${3:-$(mktemp -d /tmp/orca-speech.XXXXXX)}
mkdir -p "$out" && out=$(realpath "$out")
settle=${ORCA_SPEECH_SETTLE:-2}
[ -x "$game" ] || { echo "FAIL: no game at $1"; exit 1; }
for tool in orca xprop; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

# Xvfb, $work, fail, wait_window, wait_gone, start_window_manager; the D-Bus session and the
# AT-SPI bus (atspi.sh).
source "$here/lib.sh"
source "$here/atspi.sh"

orcapid=""
# Replaces the one from lib.sh (atspi.sh's exit trap calls it after stopping the game and the
# buses): also stops Orca and keeps its whole log.
cleanup() {
  local p
  for p in $orcapid $wmpid $xpid; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  cp "$work/orca-debug.log" "$out/orca-debug.log" 2>/dev/null
  rm -rf "$work"
}
trap 'exit 124' TERM INT

start_window_manager
start_accessibility_bus
export XDG_DATA_HOME="$work/home/.local/share"
export LANG="${ORCA_SPEECH_LANG:-C.UTF-8}" LANGUAGE="" LC_ALL=""
mkdir -p "$XDG_DATA_HOME"

# Orca's settings: speech on, through a speech server that makes no sound; no braille, no sound.
prefs="$work/orca-prefs"
mkdir -p "$prefs"
cat >"$prefs/silent_speech.py" <<'EOF'
# A speech server for Orca that speaks nothing: Orca logs every utterance itself.
from orca import speechserver

class SpeechServer(speechserver.SpeechServer):
    _active = None

    @staticmethod
    def getFactoryName():
        return "silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._active is None:
            SpeechServer._active = SpeechServer()
        return SpeechServer._active

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._active = None

    def getInfo(self):
        return ["silent", "silent"]

    def getVoiceFamilies(self):
        return []
EOF
cat >"$prefs/user-settings.conf" <<'EOF'
{
  "general": {
    "firstStart": false,
    "enableSpeech": true,
    "speechServerFactory": "silent_speech",
    "speechFactoryModules": ["silent_speech"],
    "speechServerInfo": null,
    "enableBraille": false,
    "enableBrailleMonitor": false,
    "enableSound": false,
    "startingProfile": ["Default", "default"],
    "activeProfile": ["Default", "default"]
  },
  "profiles": {"default": {"profile": ["Default", "default"]}},
  "pronunciations": {},
  "keybindings": {}
}
EOF
# Runs /usr/bin/orca with its debug log written line by line (orca --debug-file buffers it, so a
# step's speech could land in the file only later) and without its check for other Orcas of the
# same user, so that a screen reader running elsewhere neither stops this one nor is stopped.
cat >"$work/run_orca.py" <<'EOF'
import runpy, sys
log, prefs = sys.argv[1], sys.argv[2]
sys.argv = ["orca", "--user-prefs", prefs]
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(log, "w", buffering=1, encoding="utf-8", errors="replace")
main = runpy.run_path("/usr/bin/orca", run_name="orca_speech")["main"]
main.__globals__["otherOrcas"] = lambda: []
sys.exit(main())
EOF
dlog="$work/orca-debug.log"
/usr/bin/python3 "$work/run_orca.py" "$dlog" "$prefs" >"$work/orca.log" 2>&1 &
orcapid=$!
for _ in $(seq 300); do
  grep -q "SPEECH OUTPUT" "$dlog" 2>/dev/null && break
  kill -0 "$orcapid" 2>/dev/null || fail "Orca ended: $(cat "$work/orca.log")"
  sleep 0.1
done
grep -q "SPEECH OUTPUT" "$dlog" 2>/dev/null || fail "Orca said nothing on its start: $(tail -n 20 "$dlog")"
sleep 1

step=0
mark=0
# Begins a step: remembers where the log ends.
begin() { mark=$(stat -c %s "$dlog"); }
# Ends the step $1: waits for the speech to settle, keeps the new part of the log and the speech
# in it, a line per utterance: the event Orca was handling, then the text (a text that runs over
# lines keeps its continuation lines); the voice settings after the text are left out.
finish() {
  sleep "$settle"
  step=$((step + 1))
  local name
  name=$(printf '%02d-%s' "$step" "$1")
  tail -c +$((mark + 1)) "$dlog" >"$out/$name.log"
  awk -v q="'" '
    # Drops the voice settings Orca logs after the text, keeping a voice name.
    function bare(s,   v) {
      if (match(s, q "( voice=[a-z_]+)? ?[{].*[}]$")) {
        v = substr(s, RSTART + 1, RLENGTH - 1); sub(/ ?[{].*$/, "", v)
        s = substr(s, 1, RSTART) v
      }
      return s
    }
    /^vvvvv PROCESS OBJECT EVENT / { ev = $5; next }
    /^vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: / { ev = "key " $4; next }
    /^vvvvv PROCESS / { ev = $3; next }
    /^\^\^\^\^\^ PROCESS / { ev = "-"; next }
    /SPEECH OUTPUT:/ {
      on = 1; sub(/.*SPEECH OUTPUT: /, "")
      printf "[%s] %s\n", (ev == "" ? "-" : ev), bare($0); next
    }
    on && /^                  / { sub(/^ +/, "    "); print bare($0); next }
    { on = 0 }' "$out/$name.log" >"$out/$name.speech"
  mark=$(stat -c %s "$dlog")  # the next step starts where this one ended
  echo "== $name"
  if [ -s "$out/$name.speech" ]; then sed 's/^/   /' "$out/$name.speech"; else echo "   (nothing said)"; fi
}
# A step $1: the keys $3 in the window $2 open the window titled $4, whose id goes to $win, or
# close it.
open_step() {
  begin
  keys "$2" "$3"
  win=$(wait_window "$4") || fail "'$4' did not open with $3"
  finish "$1"
}
close_step() {
  begin
  keys "$2" "$3"
  wait_gone "$4" || fail "'$4' did not close with $3"
  finish "$1"
}

# The game, in a working folder of its own with the default settings and the guide.
mkdir -p "$work/game"
printf 'I11' >"$work/game/tarnova.ini"  # a quarter-second day, the end-of-cycle report on
cp "$guide" "$work/game/tarnova.txt"
begin
(cd "$work/game" && exec env $a11y_env "$game") \
  >"$work/game.log" 2>&1 &
gpid=$!
main=$(wait_window "$main_title") || fail "the main window did not appear"
finish start

# "ОТЧЕТ" is the default button with the focus: Enter opens the report, Enter closes it.
open_step report-open "$main" Return "Отчет"
close_step report-close "$win" Return "Отчет"
# Tab to "МЕТЕО ПРОГНОЗ", Enter opens the forecast, Enter closes it.
begin; keys "$main" Tab; finish tab-meteo
open_step meteo-open "$main" Return "Метеопрогноз"
close_step meteo-close "$win" Return "Метеопрогноз"
# Ctrl+S opens the settings; Tab moves to the slider; Esc closes them.
open_step setup-open "$main" ctrl+s "Настройка"
begin; keys "$win" Tab; finish setup-tab
begin; keys "$win" Right; finish setup-right
close_step setup-close "$win" Escape "Настройка"
# Tab on past "ПРОГНОЗ СБРОСА" to "ВВОД ДАННЫХ", Enter opens the decisions, Esc closes them.
begin; keys "$main" Tab; finish tab-sbros
begin; keys "$main" Tab; finish tab-input
open_step input-open "$main" Return "Ввод данных"
begin; keys "$win" Tab; finish input-tab
close_step input-close "$win" Escape "Ввод данных"

# Shift+Tab back to "ПРОГНОЗ СБРОСА", Enter opens the discharges, Enter closes them.
begin; keys "$main" shift+Tab; finish tab-back-sbros
open_step sbros-open "$main" Return "Прогноз сброса сточных вод предприятиями"
close_step sbros-close "$win" Return "Прогноз сброса сточных вод предприятиями"
# A zoom step hides the window and shows it again: the keyboard comes back to the same button.
begin; keys "$main" ctrl+i; sleep 1
main=$(wait_window "$main_title") || fail "the main window did not come back after Ctrl+I"
finish zoom-in
begin; keys "$main" ctrl+o; sleep 1
main=$(wait_window "$main_title") || fail "the main window did not come back after Ctrl+O"
finish zoom-out

# The largest decisions, by keys: the money runs out in the second cycle, so that the game shows
# the money notice, then runs on to the grade.
begin; keys "$main" Tab; finish tab-input-again
open_step input-largest "$main" Return "Ввод данных"
keys "$win" "5 0 0 0 Tab 5 0 0 0 Tab 1 0 Tab 1 0 Tab 1 0"
close_step input-accept "$win" Return "Ввод данных"
begin; keys "$main" Tab; finish tab-go

# Cycles, each started with Enter on "ЗАПУСК ЦИКЛА", which has the keyboard again after each
# report, until the grade.
cycle=0
while [ "$cycle" -lt 12 ]; do
  cycle=$((cycle + 1))
  begin
  keys "$main" Return
  sleep 0.5
  finish "cycle$cycle-runs"
  found=$(first_window 200 "Оценка действий" "Закончились деньги" "Отчет") ||
    fail "no window at the end of cycle $cycle"
  win=${found%% *}
  shown=${found#* }
  while [ -n "$shown" ]; do
    finish "cycle$cycle-$(case $shown in Отчет) echo report;; Оценка*) echo grade;; *) echo nomoney;; esac)"
    begin
    keys "$win" Return
    wait_gone "$shown" || fail "'$shown' did not close with Enter"
    [ "$shown" = "Оценка действий" ] && { finish after-grade; break 2; }
    # What comes next in the same cycle: the money notice after the report, the grade after the
    # final report; or the cycle is over.
    shown=""
    if found=$(first_window 30 "Оценка действий" "Закончились деньги" "Отчет"); then
      win=${found%% *}
      shown=${found#* }
    fi
  done
  finish "cycle$cycle-over"
done

# What a blind player must hear: a step's speech holds the text.
said() {
  local file
  file=$(ls "$out"/[0-9]*-"$1".speech 2>/dev/null | head -n 1)
  [ -n "$file" ] || { echo "MISSING: no step $1"; missing=1; return; }
  grep -qF -- "$2" "$file" || { echo "MISSING: step $1 did not say: $2"; missing=1; }
}
missing=0
said report-open "Дата: 1 июня. Денежная сумма: 300 грн  0 коп. Уровень воды: 10 м."
said report-open "Нарушены пределы: "
said report-open "Органика, зона Фабрика: 41.2 мг/л, выше предела 40"
said meteo-open "Температура воздуха: "
said meteo-open "Сила ветра: "
said setup-tab "slider 0.25"
said setup-right "0.50"
said input-open "Откачка загрязненной воды"
said input-open "Допустимые значения: от 0 до 5000 м.куб."
said sbros-open "Завод: объем воды "
said sbros-open "Ботанический сад: объем воды "
said zoom-in "ПРОГНОЗ СБРОСА push button"
said zoom-out "ПРОГНОЗ СБРОСА push button"
said cycle1-runs "июня"
said cycle1-over "ЗАПУСК ЦИКЛА push button"
# The notice and the grade come at the end of whichever cycle runs the money out or ends the game.
opened() { cat "$out"/[0-9]*.speech | grep -F "'$1 dialog" | grep -qF -- "$2"; }
opened "Закончились деньги" "Вы израсходовали всю денежную сумму" ||
  { echo "MISSING: the money notice was not said"; missing=1; }
opened "Оценка действий" "Штрафных баллов: " ||
  { echo "MISSING: the grade's points were not said"; missing=1; }
opened "Оценка действий" "Оценка: " || { echo "MISSING: the grade was not said"; missing=1; }
said after-grade "ОТЧЕТ push button"
echo "logs in $out"
[ "$missing" = 0 ] || fail "Orca left out what it should have said (above)"
echo "PASS: Orca says the figures, the breaches, the grade and where the keyboard is"
