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
# The agent's companion launcher is a helper only the autostart entry runs:
# it lives in the program's own libexec folder, not on everyone's PATH. A
# build folder (or a copy of one) keeps it beside the program instead.
set(GLYPHVEIL_COMPANION_DIR ${CMAKE_INSTALL_LIBEXECDIR}/glyphveil)
if(TARGET bgstart)
  install(TARGETS bgstart RUNTIME DESTINATION ${GLYPHVEIL_COMPANION_DIR})
endif()
# Installed binaries lose the sections only a debugger reads, as dh_strip
# leaves them (CPack's own strip keeps .comment and .note).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(binary \"${CMAKE_INSTALL_BINDIR}/glyphveil\" \"${GLYPHVEIL_COMPANION_DIR}/bgstart\")
      set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${binary}\")
      if(EXISTS \"\${path}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note \"\${path}\")
      endif()
    endforeach()
  endif()")

# The user's guide is part of the program (Help opens it); the example page
# is only for reading, so it goes with the documentation.
install(FILES ${PROJECT_SOURCE_DIR}/resources/help/Tessaron.html
  DESTINATION ${CMAKE_INSTALL_DATADIR}/glyphveil)
install(FILES ${PROJECT_SOURCE_DIR}/resources/example/example.html
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glyphveil/examples)

install(FILES ${packaging}/glyphveil.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/glyphveil.metainfo.xml.in
  ${generated}/${GLYPHVEIL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${GLYPHVEIL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog are installed compressed, as man-db and
# Debian expect, without a name or time stamp in the gzip header, so that
# two builds of one source give the same bytes.
find_program(GLYPHVEIL_GZIP gzip REQUIRED)
function(glyphveil_gzip source target)
  execute_process(COMMAND ${GLYPHVEIL_GZIP} -9nc ${source} OUTPUT_FILE ${target}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${source}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
configure_file(${packaging}/glyphveil.1.in ${generated}/glyphveil.1 @ONLY)
glyphveil_gzip(${generated}/glyphveil.1 ${generated}/glyphveil.1.gz)
install(FILES ${generated}/glyphveil.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
glyphveil_gzip(${packaging}/changelog ${generated}/changelog.gz)
install(FILES ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glyphveil)
install(FILES ${packaging}/glyphveil.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME glyphveil)

install(FILES ${packaging}/glyphveil.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME glyphveil)

# The licence in Debian's machine-readable copyright format.
install(FILES ${packaging}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glyphveil)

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
  "Glyphveil turns text, above all e-mail addresses, into HTML that a
browser shows unchanged but that programs which crawl the web to harvest
addresses find hard to read: numeric or named character references,
percent codes inside link values, or a script that writes the text in
random pieces. It offers a main window for any text, mail-link makers, an
HTML risk checker that finds and rewrites plainly written addresses in a
page, whole-page encoding (also as glyphveil /FE), a check of what
harvesters can still read (glyphveil --check), and a clipboard agent in
the notification area.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from dpkg-shlibdeps; the windows also need Qt's
# platform plugins, which no library links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's Wayland plugin lets the windows and the clipboard agent's notification
# prompt run natively on Wayland (without it they use XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n, qt6-wayland, fonts-noto-cjk | fonts-vlgothic | fonts-ipafont-gothic")
set(CPACK_GENERATOR DEB)
include(CPack)
