#!/usr/bin/env bash
# The game's texts under other palettes, measured on the screen: starts the game under an Xvfb, a
# window manager, a D-Bus session and the AT-SPI bus of its own with the desktop palette set
# through qt6ct, first a dark one (qt6ct's "darker"), then a high-contrast one (white on black,
# yellow buttons), and opens its windows by keys: the main window, the report, both forecasts,
# the decisions, the settings, the guide, the exit confirmation, the About box (its version is
# drawn over its picture), and, after the largest decisions
# and cycle after cycle, the money notice and the grade. Each window is shot whole and
# tests/x11/contrast.py measures every text in it (found through AT-SPI) against its background
# on the shot: each must stand out by 4.5:1 at least. The shots stay in ARTEFACTS.
# Usage: contrast.sh GAME GUIDE ARTEFACTS
set -u
game=$(realpath "$1")
guide=$(realpath "$2")
artefacts=$3
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${CONTRAST_INNER:-}" ]; then
  # A hard limit below the test's timeout: timeout sends TERM to the script (which then stops what
  # it started), and KILL 10 s later.
  CONTRAST_INNER=1 exec timeout -k 10 270 bash "$here/contrast.sh" "$@"
fi
source "$here/lib.sh"
source "$here/atspi.sh"
trap 'exit 124' TERM INT
[ -f /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqt6ct.so ] ||
  [ -n "$(find /usr/lib -path '*qt6/plugins/platformthemes/libqt6ct.so' 2>/dev/null | head -n 1)" ] ||
  fail "qt6ct is not installed"
/usr/bin/python3 -c 'import PIL' 2>/dev/null || fail "python3-pil is not installed"
mkdir -p "$artefacts"
rm -f "$artefacts"/*.png

start_window_manager
start_accessibility_bus

# The high-contrast scheme, in qt6ct's order of the palette's roles: window text, button, light,
# midlight, dark, mid, text, bright text, button text, base, window, shadow, highlight,
# highlighted text, link, visited link, alternate base, no role, tooltip base, tooltip text,
# placeholder text.
cat >"$work/high-contrast.conf" <<'EOF'
[ColorScheme]
active_colors=#ffffffff, #ff000000, #ffffffff, #ffc0c0c0, #ff808080, #ffa0a0a0, #ffffffff, #ffffffff, #ffffff00, #ff000000, #ff000000, #ffffffff, #ff1aebff, #ff000000, #ffffff00, #ffc0c0ff, #ff202020, #ffffffff, #ff000000, #ffffffff, #ffc0c0c0
disabled_colors=#ff808080, #ff000000, #ffffffff, #ffc0c0c0, #ff808080, #ffa0a0a0, #ff808080, #ffffffff, #ff808080, #ff000000, #ff000000, #ffffffff, #ff1aebff, #ff000000, #ffffff00, #ffc0c0ff, #ff202020, #ffffffff, #ff000000, #ffffffff, #ffc0c0c0
inactive_colors=#ffffffff, #ff000000, #ffffffff, #ffc0c0c0, #ff808080, #ffa0a0a0, #ffffffff, #ffffffff, #ffffff00, #ff000000, #ff000000, #ffffffff, #ff1aebff, #ff000000, #ffffff00, #ffc0c0ff, #ff202020, #ffffffff, #ff000000, #ffffffff, #ffc0c0c0
EOF

low=0
# Shoots the screen with the window titled $1 on top as $2 and measures its texts.
measure() {
  sleep 0.5
  timeout 20 /usr/bin/import -window root "$artefacts/$2.png" 2>/dev/null ||
    fail "no screenshot for $2"
  /usr/bin/python3 "$here/contrast.py" "$artefacts/$2.png" "$gpid" "$1" | sed 's/^/  /'
  case ${PIPESTATUS[0]} in
    0) ;;
    1) low=1 ;;
    *) fail "the texts of '$1' could not be measured" ;;
  esac
}
# Opens the window $2 with the keys $1 in the main window, measures it as $3 and closes it with
# the keys $4.
visit() {
  local id
  keys "$main" "$1"
  id=$(wait_window "$2") || fail "'$2' did not open with $1"
  measure "$2" "$palette-$3"
  keys "$id" "$4"
  wait_gone "$2" || fail "'$2' did not close with $4"
}

for palette in darker high-contrast; do
  echo "== palette $palette"
  scheme=/usr/share/qt6ct/colors/darker.conf
  [ "$palette" = high-contrast ] && scheme="$work/high-contrast.conf"
  mkdir -p "$XDG_CONFIG_HOME/qt6ct"
  printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' "$scheme" \
    >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
  dir="$work/$palette"
  mkdir -p "$dir"
  printf 'I11' >"$dir/tarnova.ini"
  cp "$guide" "$dir/tarnova.txt"
  (cd "$dir" && exec env $a11y_env QT_QPA_PLATFORMTHEME=qt6ct XDG_DATA_HOME="$dir/data" "$game") \
    >"$work/game.log" 2>&1 &
  gpid=$!
  main=$(wait_window "$main_title") || fail "the main window did not appear"
  sleep 1
  measure "$main_title" "$palette-main"
  visit Return "Отчет" report Return
  visit "Tab Return" "Метеопрогноз" meteo Return
  visit "Tab Return" "Прогноз сброса сточных вод предприятиями" sbros Return
  visit "Tab Return" "Ввод данных" input Escape
  visit ctrl+s "Настройка" setup Escape
  visit ctrl+h "Руководство пользователя" guide alt+F4
  visit "Tab Tab Return" "Выход" exit Escape
  visit "alt+question Up Return" "О программе" about Return

  # The largest decisions run the money out in the second cycle; the game then runs on to the
  # grade.
  keys "$main" "shift+Tab shift+Tab Return"
  id=$(wait_window "Ввод данных") || fail "'Ввод данных' did not open"
  keys "$id" "5 0 0 0 Tab 5 0 0 0 Tab 1 0 Tab 1 0 Tab 1 0 Return"
  wait_gone "Ввод данных" || fail "'Ввод данных' did not close"
  keys "$main" "Tab Return"
  for _ in $(seq 60); do
    found=$(first_window 10 "Оценка действий" "Закончились деньги" "Отчет") || continue
    id=${found%% *}
    title=${found#* }
    case $title in
      "Закончились деньги") measure "$title" "$palette-nomoney" ;;
      "Оценка действий") measure "$title" "$palette-grade" ;;
    esac
    keys "$id" Return
    wait_gone "$title" || fail "'$title' did not close with Enter"
    [ "$title" = "Оценка действий" ] && break
    # A cycle that ended without a window of its own: start the next one.
    sleep 0.3
    [ -z "$(xdotool search --onlyvisible --name '^(Отчет|Закончились деньги|Оценка действий)$' 2>/dev/null)" ] &&
      keys "$main" Return
  done
  [ -f "$artefacts/$palette-nomoney.png" ] || fail "the money notice did not come"
  [ -f "$artefacts/$palette-grade.png" ] || fail "the game did not reach its grade"
  kill "$gpid" 2>/dev/null
  wait "$gpid" 2>/dev/null
  gpid=""
done

[ "$low" = 0 ] || fail "some texts stand out from their background by less than 4.5:1 (above)"
echo "PASS: every text of the game's windows stands out by 4.5:1 or more under a dark and a high-contrast palette"
