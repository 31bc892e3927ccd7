# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, and the Debian package CPack builds from
# it. The program finds its user's guide in ../share/glyphveil/ of its own
# folder, so the tree works under any prefix.
include(GNUInstallDirs)

set(GLYPHVEIL_RELEASE_DATE "2026-12-13" CACHE STRING "Release date in the manual page and metainfo")
set(GLYPHVEIL_APP_ID "example.glyphveil.Glyphveil")
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS glyphveil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The agent's companion launcher sits beside the program, where the
# autostart entry looks for it.
if(TARGET bgstart)
  install(TARGETS bgstart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES
  ${PROJECT_SOURCE_DIR}/resources/help/Tessaron.html
  ${PROJECT_SOURCE_DIR}/resources/example/example.html
  DESTINATION ${CMAKE_INSTALL_DATADIR}/glyphveil)

install(FILES ${packaging}/glyphveil.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/glyphveil.metainfo.xml.in
  ${generated}/${GLYPHVEIL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${GLYPHVEIL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages are installed compressed, as man-db and Debian expect.
configure_file(${packaging}/glyphveil.1.in ${generated}/glyphveil.1 @ONLY)
file(ARCHIVE_CREATE OUTPUT ${generated}/glyphveil.1.gz PATHS ${generated}/glyphveil.1
  FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
install(FILES ${generated}/glyphveil.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${packaging}/glyphveil.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME glyphveil)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glyphveil RENAME copyright)

# The icon: the drawing itself, and the pictures controls/ draws from it at
# build time (for the window icon) at the sizes menus and docks ask for.
install(FILES ${PROJECT_SOURCE_DIR}/resources/glyphveil.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${PROJECT_BINARY_DIR}/controls/icons/glyphveil-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME glyphveil.png)
endforeach()

# ---- Debian package: `cpack -G DEB` in a release build folder -------------
set(CPACK_PACKAGE_NAME glyphveil)
set(CPACK_PACKAGE_VENDOR "Glyphveil project")
set(CPACK_PACKAGE_CONTACT "Glyphveil project <glyphveil@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://glyphveil.example/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "write e-mail addresses into HTML that address harvesters can't read")
set(CPACK_PACKAGE_DESCRIPTION
  "Glyphveil turns text, above all e-mail addresses, into HTML that a browser shows
unchanged but that programs which crawl the web to harvest addresses find hard to
read: numeric or named character references, percent codes inside link values, or
a script that writes the text in random pieces. It offers a main window for any
text, mail-link makers, an HTML risk checker that finds and rewrites plainly
written addresses in a page, whole-page encoding (also as glyphveil /FE), and a
clipboard agent in the notification area.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from dpkg-shlibdeps; the windows also need Qt's
# platform plugins, which no library links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n, fonts-noto-cjk | fonts-vlgothic | fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
set(CPACK_GENERATOR DEB)
include(CPack)
