# The browser build (emcmake, from scripts/build-web.sh): the game alone, as pairlink.js and
# pairlink.wasm, on SDL2, SDL2_mixer, SQLite and zlib built for WebAssembly into PAIRLINK_WEB_LIBS.
# No tests, server, tools or bake here: the native build bakes the content this one preloads.
set(PAIRLINK_WEB_LIBS "" CACHE PATH "SDL2, SDL2_mixer and SQLite built for WebAssembly")
set(PAIRLINK_BAKED "" CACHE PATH "The native build's baked content folder")
if(NOT PAIRLINK_WEB_LIBS OR NOT PAIRLINK_BAKED)
  message(FATAL_ERROR "the browser build needs -DPAIRLINK_WEB_LIBS=... and -DPAIRLINK_BAKED=...")
endif()

# Header-only libraries of the machine, reached without putting its /usr/include (glibc's
# headers) on the path.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
file(GLOB curl_dir /usr/include/*/curl)
foreach(pair "nlohmann=/usr/include/nlohmann" "stb=/usr/include/stb" "curl=${curl_dir}")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 target)
  if(NOT EXISTS ${host_headers}/${name})
    file(CREATE_LINK ${target} ${host_headers}/${name} SYMBOLIC)
  endif()
endforeach()

set(web_compile -fexceptions -O2)
add_compile_options(-Wall -Wextra -Wno-unused-parameter ${web_compile})
include_directories(${CMAKE_SOURCE_DIR})
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/engine/platform/web/include
  ${PAIRLINK_WEB_LIBS}/include ${PAIRLINK_WEB_LIBS}/include/SDL2 ${host_headers}
  ${host_headers}/stb)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
# The page's own versions of these live in engine/platform/web/.
list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/platform/SharedLibrary.cpp)
set(GAME_DIRS events data board display effects windows pages game_screen sound platform content)
set(GAME_SOURCES)
foreach(dir ${GAME_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(APPEND GAME_SOURCES ${dir_sources})
endforeach()
file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)

add_executable(pairlink ${ENGINE_SOURCES} ${GAME_SOURCES} ${APP_SOURCES})
set_target_properties(pairlink PROPERTIES SUFFIX ".js")
target_link_libraries(pairlink PRIVATE ${PAIRLINK_WEB_LIBS}/lib/libSDL2_mixer.a
  ${PAIRLINK_WEB_LIBS}/lib/libSDL2.a ${PAIRLINK_WEB_LIBS}/lib/libsqlite3.a
  ${PAIRLINK_WEB_LIBS}/lib/libz.a)
target_link_options(pairlink PRIVATE -fexceptions -O2 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -sMAX_WEBGL_VERSION=2 -sGL_PREINITIALIZED_CONTEXT=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ENV']"
  --preload-file ${PAIRLINK_BAKED}@/content
  --js-library ${CMAKE_SOURCE_DIR}/engine/platform/web/library.js)
set_property(TARGET pairlink APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/platform/web/library.js ${PAIRLINK_BAKED}/index.json)
