# The Debian package: cpack -G DEB in the build folder makes tarnova_VERSION_ARCH.deb.

set(CPACK_PACKAGE_NAME tarnova)
set(CPACK_PACKAGE_VENDOR "The Tarnova developers")
set(CPACK_PACKAGE_CONTACT "${TARNOVA_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tarnova.github.io/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "educational simulation game: the dispatcher of a lake")
# Lines of at most 79 characters, as the control file wants them; CPack indents them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tarnova is an educational simulation game with a Russian user interface."
  "The player is the dispatcher of a small lake with three zones: a plant,"
  "a factory and a resort discharge their waste water into it, and a botanical"
  "garden takes water from it. Day by day through June and July the player"
  "pumps polluted water out, pumps clean water in, aerates two zones and"
  "watches the water quality; every July day on which a zone breaks one of its"
  "limits is a penalty point, and the game ends with a grade from 5 to 2."
  ""
  "The package also holds tarnova-sim, which plays whole games from a strategy"
  "file without a window and writes the trace of every day as CSV, and"
  "tarnova-start, which runs the game in the player's own folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME tarnova)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; among them libqt6svg6, which also
# holds Qt's SVG icon engine and image-format plugins. What it cannot see is loaded at run time:
# the fonts that stand in for the original faces, Qt's Russian texts and the X11 platform plugin.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-paratype, fonts-liberation2, qt6-translations-l10n, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
