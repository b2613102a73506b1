# What `cmake --install` puts where (GNU layout under CMAKE_INSTALL_PREFIX), and the Debian
# package CPack builds from it:
#   bin/vorndaggers, bin/vorndaggers-sim
#   share/vorndaggers/                      the assets (found from the executable: ../share/vorndaggers)
#   share/applications/vorndaggers.desktop
#   share/icons/hicolor/scalable/apps/vorndaggers.svg
#   share/metainfo/io.github.vorndaggers.vorndaggers.metainfo.xml
#   share/man/man6/vorndaggers.6, vorndaggers-sim.6   made from --help with help2man
include(GNUInstallDirs)

set(VD_APP_ID "io.github.vorndaggers.vorndaggers")
set(VD_DIST_DIR "${CMAKE_SOURCE_DIR}/dist")

install(TARGETS vorndaggers-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET vorndaggers)
  install(TARGETS vorndaggers RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vorndaggers
  PATTERN "README.md" EXCLUDE)
install(FILES ${VD_DIST_DIR}/vorndaggers.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VD_DIST_DIR}/vorndaggers.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VD_DIST_DIR}/${VD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages from each app's --help (section 6: games).
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_pages)
  set(vorndaggers_whatis "single-player 3D arena brawler against bots")
  set(vorndaggers-sim_whatis "the Vorndaggers game without a window, as fast as the CPU allows")
  foreach(app vorndaggers vorndaggers-sim)
    if(NOT TARGET ${app})
      continue()
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/${app}.6)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${HELP2MAN} --no-info --section=6 --no-discard-stderr
              --name=${${app}_whatis}
              --output=${page} $<TARGET_FILE:${app}>
      DEPENDS ${app}
      COMMENT "Manual page for ${app}"
      VERBATIM)
    list(APPEND man_pages ${page})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: no manual pages")
endif()

# The Debian package: `cpack -G DEB` in the build folder (see README.md).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "vorndaggers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Vorndaggers")
set(CPACK_PACKAGE_CONTACT "Vorndaggers developers <vorndaggers@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player 3D arena brawler against bots")
set(CPACK_PACKAGE_DESCRIPTION "Fight up to fifteen bots in 3D arenas, in death matches or a
three-league campaign; includes vorndaggers-sim, the same game without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
# Library dependencies from the executables (dpkg-shlibdeps), plus what the game opens by path:
# its fonts and the General-MIDI sound font (assets/settings.json), and the GL libraries libepoxy
# loads at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-thai-tlwg, fonts-noto-cjk, timgm6mb-soundfont, libgl1, libegl1")
include(CPack)
