# A Debian package of what `cmake --install` installs: `cpack -G DEB` in a Release build tree.
# Its dependencies are the shared libraries the binary links, found by dpkg-shlibdeps (dpkg-dev).
# It needs no maintainer scripts: shared-mime-info, desktop-file-utils, hicolor-icon-theme and
# man-db watch /usr/share/mime/packages, /usr/share/applications, /usr/share/icons/hicolor and
# /usr/share/man with file triggers and refresh their databases after any package installs there.
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "The Tarnwick developers")
set(CPACK_PACKAGE_CONTACT "The Tarnwick developers <tarnwick@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for COFF object files")
# Wrapped by hand: the control file keeps the lines as they are, and a reader's terminal has 80
# columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnwick shows a tree of a COFF object file's structure (headers, sections
with their relocations, symbol records, the string table) beside a hex view of
every byte; selecting a node frames the bytes it describes. `tarnwick --dump`
prints the tree as text without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first packaging of each release: a Debian revision makes it a non-native package, whose
# changelog is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugin for Wayland sessions; without it the window runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_GENERATOR DEB)
include(CPack)
