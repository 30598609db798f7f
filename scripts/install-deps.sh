#!/usr/bin/env bash
# Installs the Debian 12 packages that building, playing and testing Tarnova need, if missing.
# Runs apt-get as root, or through sudo for another user.
set -euo pipefail

packages=(
  cmake ninja-build g++          # build tools
  qt6-base-dev qt6-qpa-plugins   # Qt 6 Widgets, QtTest, the X11 platform plugin
  qt6-svg-dev                    # the vector pictures
  qt6-charts-dev libqt6opengl6-dev  # the simulator's charts (Qt Charts needs the OpenGL module)
  libxcb1-dev                    # asking the window manager for its frame
  qt6-translations-l10n          # Qt's own Russian texts (context menus, standard buttons)
  fonts-liberation2              # stand-ins for Arial, MS Sans Serif, Courier New (with Cyrillic)
  fonts-paratype                 # PT Sans Narrow and PT Sans Caption for Impact and Arial Black
  libbenchmark-dev               # the model's benchmark
  xvfb xdotool                   # the tests on a real X display
  openbox x11-utils x11-apps     # a window manager, xprop and xwd for the whole game played there
  icewm fluxbox xfwm4            # other window managers, for the centring
  kwin-x11 kwin-style-breeze     # and KDE's, with its title bars
  weston xwayland                # a Wayland desktop running the game through XWayland
  x11-xserver-utils              # xrdb: the desktop's font resolution, which Qt scales by
  imagemagick                    # its screenshots as PNG
  dbus at-spi2-core python3-pyatspi  # the accessibility tree read as a screen reader reads it
  qt6ct python3-pil              # other palettes for the game, and the contrast read off screenshots
  clang libclang-rt-14-dev       # the sanitizer build and the fuzzers (libFuzzer)
  util-linux                     # setpriv and prlimit for the tests of permissions and limits
  dpkg-dev                       # dpkg-shlibdeps: the library dependencies of the Debian package
  lintian                        # the check of the Debian package
  desktop-file-utils             # desktop-file-validate for the desktop entry
  appstream                      # appstreamcli for the AppStream metadata
  libxlsxwriter-dev              # the teacher's lab writes its table as an XLSX workbook
  python3-openpyxl               # an independent reader of those workbooks, for the tests
  poppler-utils                  # pdfinfo: an independent reader of the exported PDF charts
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
