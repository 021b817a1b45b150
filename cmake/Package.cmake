# Install rules and the Debian package (cpack -G DEB in the build folder).
#
# Installed as a Debian game: the program in /usr/games, its assets in
# /usr/share/games/cakarpark, a desktop entry and AppStream metadata, icons in the hicolor
# theme, a manual page. The program finds its assets from where it lies (the path from
# the program's folder to the asset folder is compiled in), so an install under another
# prefix works as well.

set(CP_INSTALL_BINDIR games CACHE STRING "Where the program is installed, under the prefix")
set(CP_INSTALL_ASSETDIR share/games/cakarpark CACHE STRING "Where its assets are installed, under the prefix")
file(RELATIVE_PATH CP_ASSETS_FROM_PROGRAM /${CP_INSTALL_BINDIR} /${CP_INSTALL_ASSETDIR})

set(CP_APP_ID com.cakarpark.oyun)
set(CP_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
# The Debian source package's changelog and copyright serve the CPack package too.
set(CP_DEBIAN ${CMAKE_SOURCE_DIR}/debian)
# The Debian build (debian/rules) installs the changelog and the copyright file itself.
option(CP_INSTALL_DOCS "Install the changelog and the copyright file under share/doc" ON)

# The package's version is the project's; the changelog's newest entry and the newest
# AppStream release must say the same, and the manual page takes its date from the latter.
file(STRINGS ${CP_DEBIAN}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^cakarpark \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog: the newest entry is not version ${PROJECT_VERSION}: ${changelog_top}")
endif()
file(READ ${CP_PACKAGING}/${CP_APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\" date=\"([0-9-]+)\"")
  message(FATAL_ERROR "packaging/${CP_APP_ID}.metainfo.xml: no <release version=... date=...>")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/${CP_APP_ID}.metainfo.xml: the newest release is ${CMAKE_MATCH_1}, not ${PROJECT_VERSION}")
endif()
set(CP_RELEASE_DATE ${CMAKE_MATCH_2})

# The icons, drawn by the game's own icon code at the sizes of the hicolor theme.
set(CP_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(size IN LISTS CP_ICON_SIZES)
  list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/${CP_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND simge ${icon_dir} ${CP_APP_ID} ${CP_ICON_SIZES}
  DEPENDS simge
  COMMENT "Drawing the icons")
# The manual page and the changelog, compressed as Debian keeps them (no time stamp).
configure_file(${CP_PACKAGING}/cakarpark.6.in ${CMAKE_BINARY_DIR}/packaging/cakarpark.6 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/cakarpark.6.gz
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/packaging/cakarpark.6
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/cakarpark.6)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9n -c ${CP_DEBIAN}/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CP_DEBIAN}/changelog)
add_custom_target(cp_package_files ALL DEPENDS ${icon_files}
  ${CMAKE_BINARY_DIR}/packaging/cakarpark.6.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(TARGETS cakarpark RUNTIME DESTINATION ${CP_INSTALL_BINDIR})
# The game-services server, a package of its own (debian/): installed only when its
# component is asked for (cmake --install --component server), so the game's install and
# its CPack package stay without it.
configure_file(${CP_PACKAGING}/cakarpark-server.1 ${CMAKE_BINARY_DIR}/packaging/cakarpark-server.1 COPYONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/cakarpark-server.1.gz
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/packaging/cakarpark-server.1
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/cakarpark-server.1)
add_custom_target(cp_server_package_files ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/cakarpark-server.1.gz)
install(TARGETS cakarpark-server RUNTIME DESTINATION bin COMPONENT server EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_BINARY_DIR}/packaging/cakarpark-server.1.gz DESTINATION share/man/man1
  COMPONENT server EXCLUDE_FROM_ALL)
# A stripped install (cpack, cmake --install --strip) also drops the compilers' notes, as
# Debian's own packaging does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CP_INSTALL_BINDIR}/cakarpark\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CP_INSTALL_ASSETDIR})
install(FILES ${CP_PACKAGING}/${CP_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CP_PACKAGING}/${CP_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size IN LISTS CP_ICON_SIZES)
  install(FILES ${icon_dir}/${size}x${size}/apps/${CP_APP_ID}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/cakarpark.6.gz DESTINATION share/man/man6)
if(CP_INSTALL_DOCS)
  install(FILES ${CP_DEBIAN}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/cakarpark)
endif()

# ---- The quick Debian package (cpack -G DEB in the build folder). The distribution's
# way, with a source package and the debug symbols, is debian/ (dpkg-buildpackage).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cakarpark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Çakar Park developers <dev@cakarpark.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "police-car parking game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Drive the police car wholly into the marked bay, level after level, for stars
and trophies: every bump costs one of three collision allowances, and a quick,
clean drive earns more. Stars open the next levels and the second mission.
The car has beacons, sirens, a horn, lamps and three chase-camera views; a
free-drive mode runs on an endless road. Keyboard, gamepad and touch controls;
Turkish and English.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The linked libraries come from dpkg-shlibdeps. What is found at run time is named: the
# font, OpenGL (SDL loads it when it opens the window) and EGL (off-screen screenshots).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl1")
set(CPACK_STRIP_FILES ON)
include(CPack)
