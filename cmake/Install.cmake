# Installing and packaging: the programs, the desktop entry, the icon, the AppStream metadata and
# the man pages, and a Debian package made by CPack. The sanitizer build checks code, not the
# package, so it skips all of this.
if(PAIRLINK_SANITIZE)
  return()
endif()
include(GNUInstallDirs)
set(PAIRLINK_VERSION 0.1.0)
set(PAIRLINK_RELEASE_DATE 2026-12-25)
set(PAIRLINK_APP_ID org.pairlink.pairlink)
# Where the metadata's screenshot and home page are published: a placeholder of the deployment,
# like the game's own page addresses.
set(PAIRLINK_WEB_URL "https://pairlink.example/" CACHE STRING "The game's home page")
set(PAIRLINK_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(pkg_src ${CMAKE_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)

# The icon, drawn by our own art code at every size of the hicolor theme.
add_executable(make_icons packaging/make_icons.cpp)
target_link_libraries(make_icons PRIVATE pairlink_content)
set(icon_files)
foreach(size ${PAIRLINK_ICON_SIZES})
  list(APPEND icon_files ${pkg_out}/hicolor/${size}x${size}/apps/${PAIRLINK_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND make_icons ${pkg_out}/hicolor ${PAIRLINK_APP_ID} ${PAIRLINK_ICON_SIZES}
  DEPENDS make_icons
  COMMENT "Drawing the icon")

# The metadata's screenshot: a level in play, shot by the headless driver on fresh saved data.
set(screenshot ${pkg_out}/screenshots/level.png)
add_custom_command(OUTPUT ${screenshot}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${pkg_out}/screenshots/data ${screenshot}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
          $<TARGET_FILE:pairlink> --headless --seed 3 --screen 720 1200
          --data-dir ${pkg_out}/screenshots/data --script ${pkg_src}/screenshot.script
          > ${pkg_out}/screenshots/log.txt 2>&1
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${pkg_out}/screenshots/data
  WORKING_DIRECTORY ${pkg_out}/screenshots
  DEPENDS pairlink ${pkg_src}/screenshot.script
  COMMENT "Taking the screenshot")

file(MAKE_DIRECTORY ${pkg_out}/screenshots)
configure_file(${pkg_src}/${PAIRLINK_APP_ID}.metainfo.xml
  ${pkg_out}/${PAIRLINK_APP_ID}.metainfo.xml @ONLY)

# Man pages, compressed as Debian ships them (-n: no name or time stamp, so builds repeat).
set(man_pages pairlink.6)
if(TARGET pairlink-server)
  list(APPEND man_pages pairlink-server.6)
endif()
set(man_files)
foreach(page ${man_pages})
  configure_file(${pkg_src}/man/${page} ${pkg_out}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${pkg_out}/man/${page}.gz
    COMMAND gzip -9nf -k ${page}
    WORKING_DIRECTORY ${pkg_out}/man
    DEPENDS ${pkg_out}/man/${page})
  list(APPEND man_files ${pkg_out}/man/${page}.gz)
endforeach()
add_custom_command(OUTPUT ${pkg_out}/changelog.gz
  COMMAND gzip -9nc ${pkg_src}/changelog > ${pkg_out}/changelog.gz
  DEPENDS ${pkg_src}/changelog)
add_custom_target(packaging_files ALL
  DEPENDS ${icon_files} ${screenshot} ${man_files} ${pkg_out}/changelog.gz)

install(TARGETS pairlink RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET pairlink-server)
  install(TARGETS pairlink-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The baked pictures and sounds, where the installed game looks: <its folder>/../share/pairlink.
# The contact sheet is for reviewing the artwork, not for the game.
install(DIRECTORY ${BAKED_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pairlink
  PATTERN contact-sheet.png EXCLUDE)
install(FILES ${pkg_src}/${PAIRLINK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${pkg_out}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${pkg_out}/${PAIRLINK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${pkg_src}/copyright ${pkg_out}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pairlink)
set(CPACK_PACKAGE_VERSION ${PAIRLINK_VERSION})
set(CPACK_PACKAGE_VENDOR "The pairlink developers")
set(CPACK_PACKAGE_CONTACT "The pairlink developers <games@pairlink.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-matching puzzle: link pairs before the time runs out")
set(CPACK_PACKAGE_DESCRIPTION
  "Tap two tiles with the same picture: they vanish when a route of at most
three straight segments through empty cells joins them. Quick links build
combos that multiply the score and add time; levels follow one another
without end and speed up as they go.

The package also holds pairlink-server, the game server for the online
services, and a headless mode for scripted runs and replays.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PAIRLINK_WEB_URL})
# The run-time libraries, as dpkg-shlibdeps reads them from the programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound mixer and libcurl are loaded at run time, so shlibdeps cannot see them, nor the
# versions they must be: curl_multi_poll came with libcurl 7.66, and the mixer is used as 2.6 has it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0 (>= 2.6), libcurl4 (>= 7.66)")
# The artwork comes baked; only the desktop's toast messages are written in DejaVu Sans, and
# without it the game goes on with no toasts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PRE_BUILD_SCRIPTS ${pkg_src}/debian-layout.cmake)
include(CPack)

add_test(NAME package_installs_and_runs
  COMMAND ${pkg_src}/test-package.sh ${CMAKE_BINARY_DIR} ${PAIRLINK_APP_ID})
# The longest test: started first, so it does not run alone at the end of a parallel ctest.
set_tests_properties(package_installs_and_runs PROPERTIES TIMEOUT 300 COST 1000)
