#!/usr/bin/env bash
# The Debian package as a player's machine gets it: built with CPack from the build folder,
# unpacked, every installed file checked, the packaged programs run, the launcher's folder and
# guide rules tried against a stand-in game, and lintian's verdict (errors fail, warnings are
# shown).
# Usage: package.sh BUILD_DIR SOURCE_DIR VERSION APP_ID
set -uo pipefail

build=$1
source=$2
version=$3
app_id=$4

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Each group of checks ends in pass, which says ok when none of the group's checks failed.
checked=0
pass() { [ $failures -eq $checked ] && echo "ok: $*"; checked=$failures; }
# Stops at once: what follows would only repeat the failure.
die() { echo "FAIL: $*"; exit 1; }

for tool in cpack dpkg-deb desktop-file-validate appstreamcli lintian gzip od cmp; do
  command -v "$tool" >/dev/null || die "$tool is not installed (scripts/install-deps.sh installs it)"
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarnova-package.XXXXXX") || die "no scratch folder"
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- The package -----------------------------------------------------------------------------
cpack -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; die "cpack failed"; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || die "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
[ "$(basename "$deb")" = "tarnova_${version}_$(dpkg --print-architecture).deb" ] || fail "package file name $(basename "$deb")"

root=$scratch/root
dpkg-deb -x "$deb" "$root" || die "dpkg-deb -x failed"
usr=$root/usr

# --- Control fields --------------------------------------------------------------------------
[ "$(dpkg-deb -f "$deb" Package)" = tarnova ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version: $(dpkg-deb -f "$deb" Version)"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
# Loaded at run time, so only named by hand; then what dpkg-shlibdeps found in the binaries
# (libqt6svg6 also brings Qt's SVG icon engine and image-format plugins).
for need in fonts-paratype fonts-liberation2 qt6-translations-l10n qt6-qpa-plugins \
            libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6; do
  [[ ", $depends," == *", $need"[\ ,]* ]] || fail "Depends lacks $need: $depends"
done
pass "control fields"

# --- Files, owners and modes -----------------------------------------------------------------
# Every entry root-owned; folders 0755, programs 0755, everything else 0644; all under /usr.
while read -r mode owner _ _ _ path _; do
  case $path in
    ./usr/ | ./usr/*) ;;
    *) fail "outside /usr: $path"; continue ;;
  esac
  [ "$owner" = root/root ] || fail "$path is owned by $owner"
  case $path in
    */) want=drwxr-xr-x ;;
    ./usr/bin/* | ./usr/libexec/tarnova/?*) want=-rwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
  esac
  [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want"
done < <(dpkg-deb -c "$deb")

for f in bin/tarnova bin/tarnova-sim bin/tarnova-start bin/tarnova-lab libexec/tarnova/tarnova-plot \
  share/doc/tarnova/copyright; do
  [ -f "$usr/$f" ] || fail "missing /usr/$f"
done
cmp -s "$usr/share/tarnova/tarnova.txt" "$source/guide/tarnova.txt" ||
  fail "the packaged guide differs from guide/tarnova.txt (or is missing)"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$usr/share/doc/tarnova/copyright" || fail "copyright is not in the machine-readable format"
# The newest changelog entry names this version, so a release cannot forget it.
changelog_head=$(gzip -dc "$usr/share/doc/tarnova/changelog.gz" 2>/dev/null | head -n 1)
[[ $changelog_head == "tarnova ($version) "* ]] ||
  fail "changelog.gz does not start with version $version: '$changelog_head'"
for page in tarnova tarnova-sim tarnova-start tarnova-lab; do
  gzip -t "$usr/share/man/man6/$page.6.gz" 2>/dev/null || fail "no manual page $page.6.gz"
  th=$(gzip -dc "$usr/share/man/man6/$page.6.gz" 2>/dev/null | grep -m 1 '^\.TH ')
  [[ $th == *"\"Tarnova $version\""* ]] || fail "$page.6.gz: no manual page of version $version: '$th'"
  # The Russian page: the same version, and man reads it without a warning.
  ru=$usr/share/man/ru/man6/$page.6.gz
  gzip -t "$ru" 2>/dev/null || fail "no Russian manual page $page.6.gz"
  th=$(gzip -dc "$ru" 2>/dev/null | grep -m 1 '^\.TH ')
  [[ $th == *"\"Тарнова $version\""* ]] || fail "ru/$page.6.gz: no manual page of version $version: '$th'"
  warnings=$(command -v man >/dev/null && LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -Tutf8 -Z "$ru" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "ru/$page.6.gz: $warnings"
done
# The teacher's guide and the lesson's strategies, which replay as the guide says.
[ -s "$usr/share/doc/tarnova/teacher-guide.ru.md" ] || fail "no teacher's guide"
for example in anna boris vera; do
  cmp -s "$usr/share/doc/tarnova/examples/$example.txt" "$source/doc/lesson/$example.txt" ||
    fail "example $example.txt missing or different"
done
summary=$("$usr/bin/tarnova-sim" --summary "$usr/share/doc/tarnova/examples" 2>&1 | cut -d, -f2-6 | tail -n 3 | paste -sd ' ')
[ "$summary" = "2,16,46,125,0 4,10,60,60,0 5,0,60,162,0" ] ||
  fail "the examples play to '$summary', not to what the teacher's guide says"
pass "files"

# --- Desktop entries, icons, metainfo --------------------------------------------------------
# check_entry ID NAME NAME_RU CATEGORY...: the desktop entry ID.desktop and its metainfo, for the
# game and for the teacher's lab.
check_entry() {
  local id=$1 name=$2 name_ru=$3
  shift 3
  local desktop=$usr/share/applications/$id.desktop
  if [ -f "$desktop" ]; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -n "$out" ] && echo "desktop-file-validate says: $out"
    key() { sed -n "s/^$1=//p" "$desktop"; }
    [ "$(key Name)" = "$name" ] || fail "$id: Name=$(key Name)"
    [ "$(key 'Name\[ru\]')" = "$name_ru" ] || fail "$id: Name[ru]=$(key 'Name\[ru\]')"
    for category in "$@"; do
      [[ ";$(key Categories)" == *";$category;"* ]] || fail "$id: Categories=$(key Categories) lacks $category"
    done
    [ "$(key Terminal)" = false ] || fail "$id: Terminal=$(key Terminal)"
    # What the menu runs and shows has to be in the package.
    exec_cmd=$(key Exec)
    [ -x "$usr/bin/${exec_cmd%% *}" ] || fail "$id: Exec=$exec_cmd is not a packaged program"
    [ "$(key Icon)" = "$app_id" ] || fail "$id: Icon=$(key Icon), not $app_id"
  else
    fail "missing /usr/share/applications/$id.desktop"
  fi

  local metainfo=$usr/share/metainfo/$id.metainfo.xml
  if [ -f "$metainfo" ]; then
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
      fail "metainfo does not launch $id.desktop"
    grep -q "<binary>${exec_cmd%% *}</binary>" "$metainfo" || fail "$id: metainfo does not provide ${exec_cmd%% *}"
    # The first release listed is the newest: it names this version.
    release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1)
    [ "$release" = "<release version=\"$version\"" ] || fail "$id: newest metainfo release: $release"
  else
    fail "missing /usr/share/metainfo/$id.metainfo.xml"
  fi
}
check_entry "$app_id" Tarnova Тарнова Education Game
check_entry "$app_id.Lab" "Tarnova Lab" "Тарнова — лаборатория учителя" Education

cmp -s "$usr/share/icons/hicolor/scalable/apps/$app_id.svg" "$source/assets/app_icon.svg" ||
  fail "the scalable icon differs from assets/app_icon.svg (or is missing)"
# A PNG starts with its signature and the IHDR chunk: width and height (big-endian) and the
# colour type, 6 for RGBA.
for size in 16 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$png" ] || { fail "missing ${size}x${size} icon"; continue; }
  head=$(od -An -v -tx1 -N26 "$png" | tr -d ' \n')
  [ "${head:0:16}" = 89504e470d0a1a0a ] || { fail "${size}x${size} icon is not a PNG"; continue; }
  w=$((16#${head:32:8})) h=$((16#${head:40:8})) type=${head:50:2}
  [ "$w" -eq "$size" ] && [ "$h" -eq "$size" ] || fail "${size}x${size} icon is ${w}x${h}"
  [ "$type" = 06 ] || fail "${size}x${size} icon has colour type $type, not RGBA"
done
pass "desktop entries, icons and metainfo"

# --- The packaged programs, stripped as shipped ----------------------------------------------
echo "5000 5000 10 10 10" | "$usr/bin/tarnova-sim" >"$scratch/trace.csv" 2>"$scratch/sim.err"
status=$?
[ $status -eq 0 ] || fail "tarnova-sim exited with $status: $(cat "$scratch/sim.err")"
[ "$(wc -l <"$scratch/trace.csv")" -eq 61 ] || fail "tarnova-sim wrote $(wc -l <"$scratch/trace.csv") lines, not 61"
[ "$(cat "$scratch/sim.err")" = "grade 3, penalty points 12" ] ||
  fail "tarnova-sim said '$(cat "$scratch/sim.err")'"
echo "0 0 0 0 2" | "$usr/bin/tarnova-sim" >/dev/null 2>&1
status=$?
[ $status -eq 2 ] || fail "tarnova-sim took a 2-day cycle (status $status)"
# Its chart program, found from bin/ in libexec/, draws without a display.
echo "0 0 0 0 3" | env -u DISPLAY -u QT_QPA_PLATFORM "$usr/bin/tarnova-sim" --plot "$scratch/chart.png" \
  --quiet - 2>"$scratch/plot.err"
status=$?
[ $status -eq 0 ] || fail "tarnova-sim --plot exited with $status: $(cat "$scratch/plot.err")"
# The PNG signature, then the width and height of its header chunk: 1600 and 1200.
png=$(od -An -tx1 -N24 "$scratch/chart.png" 2>/dev/null | tr -d ' \n')
[ "$png" = 89504e470d0a1a0a0000000d4948445200000640000004b0 ] ||
  fail "tarnova-sim --plot drew no 1600 x 1200 PNG (it begins $png)"
# The game itself loads its libraries and the X11 plugin, finds no display and says so.
mkdir "$scratch/nodisplay"
(cd "$scratch/nodisplay" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
  "$usr/bin/tarnova" >"$scratch/game.out" 2>"$scratch/game.err")
status=$?
[ $status -eq 1 ] || fail "tarnova without a display exited with $status"
grep -q '^tarnova: no display could be opened' "$scratch/game.err" ||
  fail "tarnova without a display said: $(cat "$scratch/game.err")"
# So does the lab, in one line of its own.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$usr/bin/tarnova-lab" >/dev/null 2>"$scratch/lab.err"
status=$?
[ $status -eq 1 ] || fail "tarnova-lab without a display exited with $status"
grep -q '^tarnova-lab: no display could be opened' "$scratch/lab.err" ||
  fail "tarnova-lab without a display said: $(cat "$scratch/lab.err")"
pass "packaged programs run"

# --- The launcher, with a stand-in game ------------------------------------------------------
# The packaged launcher in a prefix of its own, beside a game that writes down where it runs
# and with what arguments, and with a guide of its own.
prefix=$scratch/prefix
mkdir -p "$prefix/bin" "$prefix/share/tarnova"
cp "$usr/bin/tarnova-start" "$prefix/bin/"
cat >"$prefix/bin/tarnova" <<'EOF'
#!/bin/sh
{ pwd -P; printf '%s\n' "$@"; } >"$STUB_LOG"
printf '%s' "${TARNOVA_GAMES-unset}" >"$STUB_LOG.games"
exit 7
EOF
chmod 755 "$prefix/bin/tarnova"
printf 'installed guide\r\n' >"$prefix/share/tarnova/tarnova.txt"
launcher=$prefix/bin/tarnova-start

# Runs the launcher with the given environment in a fresh home; sets $status, $err, $log.
home=$scratch/home
run_launcher() {
  rm -f "$scratch/stub.log" "$scratch/stub.log.games"
  (cd "$scratch" && env -i PATH="$PATH" STUB_LOG="$scratch/stub.log" "$@" \
    "$launcher" one "two words" >/dev/null 2>"$scratch/launcher.err")
  status=$?
  err=$(cat "$scratch/launcher.err")
  log=$(cat "$scratch/stub.log" 2>/dev/null)
  games=$(cat "$scratch/stub.log.games" 2>/dev/null)
}
expect_game_in() {
  local folder=$1 what=$2
  [ $status -eq 7 ] || fail "$what: status $status, not the game's 7 ($err)"
  [ -z "$err" ] || fail "$what: said '$err'"
  [ "$log" = "$(cd "$folder" 2>/dev/null && pwd -P)"$'\none\ntwo words' ] ||
    fail "$what: the game ran as '$log', not in $folder with the arguments"
  cmp -s "$folder/tarnova.txt" "$prefix/share/tarnova/tarnova.txt" || fail "$what: guide not copied"
  [ "$(cat "$folder/tarnova.ini" 2>/dev/null)" = "I61" ] || fail "$what: no default settings"
  [ "$games" = "unset" ] || fail "$what: records sent to '$games' without a class folder"
}

rm -rf "$home"; mkdir "$home"
run_launcher HOME="$home"
expect_game_in "$home/.local/share/tarnova" "XDG_DATA_HOME unset"
[ -z "$(find "$home/.local/share/tarnova" -name '.tarnova.*')" ] || fail "temporary file left behind"

# Settings already there are the player's: they stay, and so does a dangling link.
printf 'K30' >"$home/.local/share/tarnova/tarnova.ini"
run_launcher HOME="$home"
[ "$(cat "$home/.local/share/tarnova/tarnova.ini")" = "K30" ] || fail "existing settings replaced"
rm "$home/.local/share/tarnova/tarnova.ini"
ln -s "$scratch/nowhere.ini" "$home/.local/share/tarnova/tarnova.ini"
run_launcher HOME="$home"
[ -L "$home/.local/share/tarnova/tarnova.ini" ] && [ ! -e "$scratch/nowhere.ini" ] ||
  fail "a dangling link in place of the settings was written through or replaced"
[ $status -eq 7 ] && [ -z "$err" ] || fail "dangling settings link: status $status, '$err'"

# A guide already there is the teacher's: it stays as it is, and so does a dangling link.
printf 'teacher guide' >"$home/.local/share/tarnova/tarnova.txt"
run_launcher HOME="$home"
[ "$(cat "$home/.local/share/tarnova/tarnova.txt")" = "teacher guide" ] ||
  fail "an existing guide was replaced"
[ $status -eq 7 ] && [ -z "$err" ] || fail "existing guide: status $status, '$err'"
rm "$home/.local/share/tarnova/tarnova.txt"
ln -s "$scratch/nowhere" "$home/.local/share/tarnova/tarnova.txt"
run_launcher HOME="$home"
[ -L "$home/.local/share/tarnova/tarnova.txt" ] && [ ! -e "$scratch/nowhere" ] ||
  fail "a dangling link in place of the guide was written through or replaced"
[ $status -eq 7 ] || fail "dangling guide link: status $status"

# Empty or relative XDG_DATA_HOME counts as unset; an absolute one is used.
for value in "" "relative/data"; do
  rm -rf "$home" "$scratch/relative"; mkdir "$home"
  run_launcher HOME="$home" XDG_DATA_HOME="$value"
  expect_game_in "$home/.local/share/tarnova" "XDG_DATA_HOME='$value'"
  [ ! -e "$scratch/relative" ] || fail "XDG_DATA_HOME='$value' made a folder relative to the current one"
done
rm -rf "$home"; mkdir "$home"
run_launcher HOME="$home" XDG_DATA_HOME="$scratch/xdg/data"
expect_game_in "$scratch/xdg/data/tarnova" "XDG_DATA_HOME absolute"
[ ! -e "$home/.local" ] || fail "XDG_DATA_HOME absolute: made a folder under HOME"

# Started through a symbolic link from elsewhere, it still finds the game beside itself.
mkdir -p "$scratch/links"
ln -s "$launcher" "$scratch/links/tarnova-start"
rm -rf "$home"; mkdir "$home"
launcher=$scratch/links/tarnova-start run_launcher HOME="$home"
[ $status -eq 7 ] || fail "through a symbolic link: status $status ($err)"

# A folder that cannot be made (a file stands in the way): one line on stderr, no game.
rm -rf "$home"; mkdir "$home"
printf 'x' >"$scratch/blocker"
run_launcher HOME="$home" XDG_DATA_HOME="$scratch/blocker"
[ $status -ne 0 ] && [ $status -ne 7 ] || fail "unmakeable folder: status $status"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && [[ $err == "tarnova-start: "*"$scratch/blocker/tarnova"* ]] ||
  fail "unmakeable folder: said '$err'"
[ -z "$log" ] || fail "unmakeable folder: the game was started"
# No HOME and no XDG_DATA_HOME: nowhere to go.
run_launcher
[ $status -ne 0 ] && [ $status -ne 7 ] && [[ $err == "tarnova-start: "* ]] && [ -z "$log" ] ||
  fail "no HOME: status $status, said '$err'"

# A guide that cannot be copied is reported, and the game starts without it.
rm -rf "$home"; mkdir "$home"
mv "$prefix/share/tarnova/tarnova.txt" "$scratch/guide.away"
run_launcher HOME="$home"
[ $status -eq 7 ] && [[ $err == "tarnova-start: "* ]] && [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] ||
  fail "missing installed guide: status $status, said '$err'"
[ ! -e "$home/.local/share/tarnova/tarnova.txt" ] || fail "missing installed guide: something copied"
mv "$scratch/guide.away" "$prefix/share/tarnova/tarnova.txt"

# No HOME and a relative XDG_DATA_HOME: the line says what is wrong with each.
run_launcher XDG_DATA_HOME=relative/data
[ $status -eq 1 ] && [ -z "$log" ] &&
  [ "$err" = "tarnova-start: HOME is not set and XDG_DATA_HOME (relative/data) is not an absolute path: there is no folder for the game" ] ||
  fail "no HOME, relative XDG_DATA_HOME: status $status, said '$err'"

# Without the game, nothing is made.
rm -rf "$home"; mkdir "$home"
mv "$prefix/bin/tarnova" "$scratch/game.away"
run_launcher HOME="$home"
[ $status -eq 1 ] && [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && [[ $err == "tarnova-start: "* ]] ||
  fail "missing game: status $status, said '$err'"
[ ! -e "$home/.local" ] || fail "missing game: a folder was made"
mv "$scratch/game.away" "$prefix/bin/tarnova"

# A player's folder that cannot be entered, or not written, as an ordinary user finds it: one line
# each; the game starts in the second case only.
if command -v setpriv >/dev/null && [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$scratch"
  other=$scratch/other-home
  rm -rf "$other"; mkdir -p "$other/.local/share/tarnova"; chown -R nobody "$other"
  as_nobody() {
    (cd "$other" && env -i PATH="$PATH" HOME="$other" STUB_LOG="$other/stub.log" \
      setpriv --reuid=nobody --regid=nogroup --clear-groups "$launcher" >/dev/null 2>"$scratch/nobody.err")
    status=$?
    err=$(cat "$scratch/nobody.err")
  }
  chmod 600 "$other/.local/share/tarnova"
  as_nobody
  [ $status -eq 1 ] && [ "$err" = "tarnova-start: cannot enter the folder $other/.local/share/tarnova" ] &&
    [ ! -e "$other/stub.log" ] || fail "folder that cannot be entered: status $status, said '$err'"
  chmod 555 "$other/.local/share/tarnova"
  as_nobody
  [ $status -eq 7 ] && [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && [[ $err == *"is not writable"* ]] ||
    fail "folder that cannot be written: status $status, said '$err'"
  chmod 755 "$other/.local/share/tarnova"
  chmod 700 "$scratch"
else
  echo "launcher: the cases of an ordinary user's folder need root and setpriv; not run"
fi

# A class folder named by the school: the records go to the player's folder in it, made with the
# player's rights; the player's earlier records are copied there and stay; one already there stays.
conf=$scratch/xdg-conf
mkdir -p "$conf/tarnova" "$scratch/class"
printf '# the class of 7b\n  classfolder = %s  \n' "$scratch/class" >"$conf/tarnova/tarnova-start.conf"
login=$(id -un)
rm -rf "$home"; mkdir -p "$home/.local/share/tarnova/games" "$scratch/class/$login"
printf 'first\n' >"$home/.local/share/tarnova/games/2026-12-01_a.txt"
printf 'second\n' >"$home/.local/share/tarnova/games/2026-12-02_b.txt"
printf 'in class already\n' >"$scratch/class/$login/2026-12-02_b.txt"
run_launcher HOME="$home" XDG_CONFIG_DIRS="$scratch/elsewhere:$conf"
[ $status -eq 7 ] && [ "$games" = "$scratch/class/$login" ] ||
  fail "class folder: status $status, records to '$games' ($err)"
[ "$(cat "$scratch/class/$login/2026-12-01_a.txt")" = "first" ] &&
  [ "$(cat "$scratch/class/$login/2026-12-02_b.txt")" = "in class already" ] &&
  [ "$(cat "$home/.local/share/tarnova/games/2026-12-01_a.txt")" = "first" ] &&
  [ "$(cat "$home/.local/share/tarnova/games/2026-12-02_b.txt")" = "second" ] ||
  fail "class folder: earlier records not copied as they should be"
[ "$err" = "tarnova-start: 1 earlier record(s) of $home/.local/share/tarnova/games copied to $scratch/class/$login" ] ||
  fail "class folder: said '$err'"
[ -z "$(find "$scratch/class" -name '.*')" ] || fail "class folder: temporary file left behind"
run_launcher HOME="$home" XDG_CONFIG_DIRS="$conf"
[ $status -eq 7 ] && [ -z "$err" ] && [ "$games" = "$scratch/class/$login" ] ||
  fail "class folder, second start: status $status, '$err', records to '$games'"
# A record that the teacher took away does not come back.
rm "$scratch/class/$login/2026-12-01_a.txt"
run_launcher HOME="$home" XDG_CONFIG_DIRS="$conf"
[ ! -e "$scratch/class/$login/2026-12-01_a.txt" ] && [ -z "$err" ] ||
  fail "class folder: a record taken away came back ($err)"
[ "$(cat "$home/.local/share/tarnova/games/2026-12-01_a.txt")" = "first" ] ||
  fail "class folder: the player's own record went"
# A player's folder in the class folder that someone else made is not used.
if [ "$(id -u)" -eq 0 ]; then
  rm -rf "$scratch/class/$login"; mkdir -m 777 "$scratch/class/$login"; chown nobody "$scratch/class/$login"
  run_launcher HOME="$home" XDG_CONFIG_DIRS="$conf"
  [ $status -eq 7 ] && [ "$games" = "unset" ] && [[ $err == *"not a folder of this user's own"* ]] ||
    fail "class folder made by another user: records to '$games', said '$err'"
  [ -z "$(ls -A "$scratch/class/$login")" ] || fail "class folder made by another user: records copied into it"
  rm -rf "$scratch/class/$login"
fi
# The player's folder in it is made when missing.
rm -rf "$scratch/class/$login"
run_launcher HOME="$home" XDG_CONFIG_DIRS="$conf"
[ -d "$scratch/class/$login" ] && [ "$games" = "$scratch/class/$login" ] ||
  fail "class folder: the player's folder was not made"
# A class folder that is not there (a share not mounted) or not absolute: one line, own games/.
for value in "$scratch/unmounted" "relative/class"; do
  printf 'classfolder=%s\n' "$value" >"$conf/tarnova/tarnova-start.conf"
  run_launcher HOME="$home" XDG_CONFIG_DIRS="$conf"
  [ $status -eq 7 ] && [ "$games" = "unset" ] && [[ $err == "tarnova-start: "* ]] &&
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] ||
    fail "class folder '$value': status $status, records to '$games', said '$err'"
  [ ! -e "$scratch/unmounted" ] && [ ! -e "$scratch/relative" ] ||
    fail "class folder '$value': made a folder"
done
pass "launcher"

# --- lintian ---------------------------------------------------------------------------------
echo "lintian $(lintian --version 2>/dev/null | sed 's/^Lintian v//') on $(basename "$deb"):"
lintian --display-info --fail-on error "$deb" >"$scratch/lintian.out" 2>"$scratch/lintian.err"
lintian_status=$?
sed 's/^/  /' "$scratch/lintian.out"
[ -s "$scratch/lintian.out" ] || echo "  (nothing)"
grep -v '^running with root privileges is not recommended!$' "$scratch/lintian.err" | sed 's/^/  stderr: /'
# Status 2 is an error tag; 1 is lintian itself failing to run.
if [ $lintian_status -eq 2 ] || grep -q '^E: ' "$scratch/lintian.out"; then
  fail "lintian reports errors"
elif [ $lintian_status -ne 0 ]; then
  fail "lintian failed with status $lintian_status"
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package: all checks passed"
