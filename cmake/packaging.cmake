# The Debian package of the hall display: kolven-viewer and the kolven-feed
# simulator, a menu entry, an icon, the AppStream metadata and a systemd user
# service.
#   cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DKOLVEN_BUILD_TESTS=OFF -DKOLVEN_BUILD_BENCH=OFF
#   cmake --build build-package && (cd build-package && cpack -G DEB)

set(KOLVEN_APP_ID fr.kolven.KOLVENViewer)

# The project is versioned major.minor (project(VERSION)); packages and the
# AppStream release carry three parts.
if(PROJECT_VERSION_PATCH STREQUAL "")
  set(KOLVEN_PACKAGE_PATCH 0)
else()
  set(KOLVEN_PACKAGE_PATCH ${PROJECT_VERSION_PATCH})
endif()
set(KOLVEN_PACKAGE_VERSION
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${KOLVEN_PACKAGE_PATCH}")
# The AppStream release date is KOLVEN_RELEASE_DATE, set beside
# project(VERSION) in the top CMakeLists.txt.

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KOLVEN_APP_ID}.desktop
        DESTINATION share/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${KOLVEN_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${KOLVEN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${KOLVEN_APP_ID}.metainfo.xml
        DESTINATION share/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/images/kolven-viewer.png
        DESTINATION share/icons/hicolor/256x256/apps)

# The user service that starts the display with the graphical session and
# restarts it after an abnormal end. The package installs under /usr.
set(KOLVEN_PACKAGE_PREFIX /usr)
set(KOLVEN_BINDIR ${KOLVEN_PACKAGE_PREFIX}/bin)
configure_file(${PROJECT_SOURCE_DIR}/packaging/kolven-viewer.service.in
               ${PROJECT_BINARY_DIR}/packaging/kolven-viewer.service @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/kolven-viewer.service
        DESTINATION lib/systemd/user)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolven-viewer)
set(CPACK_PACKAGE_VENDOR KOLVEN)
set(CPACK_PACKAGE_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
set(CPACK_PACKAGE_VERSION_MINOR ${PROJECT_VERSION_MINOR})
set(CPACK_PACKAGE_VERSION_PATCH ${KOLVEN_PACKAGE_PATCH})
set(CPACK_PACKAGE_VERSION ${KOLVEN_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "KOLVEN <contact@kolven.fr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Live results display for archery competition halls")
set(CPACK_PACKAGE_DESCRIPTION
    "KOLVENViewer runs on the PC attached to the big screen of an archery hall. It finds the results server on the local network by its UDP announcements (ports 5433 and 5434), receives the results documents over TCP and shows rankings, team rankings, target positions and matches as a full-screen list that scrolls endlessly. The package also holds kolven-feed, a results-server simulator for rehearsals.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${KOLVEN_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Cross-built (cmake/toolchain-aarch64-linux-gnu.cmake), the package is for
# the architecture of the programs, not of the PC that built them.
if(CMAKE_CROSSCOMPILING)
  execute_process(
    COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -q DEB_HOST_ARCH
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    message(FATAL_ERROR "no Debian architecture for ${CMAKE_LIBRARY_ARCHITECTURE}")
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KOLVEN <contact@kolven.fr>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kolven.fr")
# The Qt libraries the programs link (D-Bus and the X screen saver extension:
# the screen kept on) and the QML modules the scene imports
# (QtQuick 2, QtQuick.Window 2, QtQuick.Controls 1, QtQuick.Dialogs 1). The
# dialogs module brings its own run-time needs (folder list model, settings)
# through its dependencies. Qt's French translations turn the file chooser's
# buttons French.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt5core5a (>= 5.15), libqt5dbus5 (>= 5.15), libqt5gui5 (>= 5.15), libqt5network5 (>= 5.15), libqt5qml5 (>= 5.15), libqt5quick5 (>= 5.15), libmicrohttpd12, libxcb1, libxcb-screensaver0, qml-module-qtquick2, qml-module-qtquick-window2, qml-module-qtquick-controls, qml-module-qtquick-dialogs, qttranslations5-l10n")
# Names and clubs may hold pictographs (a bow in a club's name); without a
# font that has them they are drawn as empty boxes. Recommended, not
# required: the display works without it, and a hall PC with no room or no
# archive for it still installs the program.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")

include(CPack)
