# Run by CPack on the staged files before it makes the .deb: Debian keeps the programs of a
# package in section games in /usr/games (policy 11.11), while `cmake --install` uses bin/.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
if(programs)
  file(MAKE_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games")
  foreach(program ${programs})
    get_filename_component(name ${program} NAME)
    file(RENAME ${program} "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/${name}")
  endforeach()
  file(REMOVE_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
