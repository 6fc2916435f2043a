# The browser build's libraries (tools/web/setup.sh builds them into one prefix, given here as
# CMAKE_PREFIX_PATH), under the names the desktop build finds them by, so that the targets below
# read the same for both. OpenAL and GL come from emscripten itself. No threads: the run-ahead
# work runs inline (engine/core/RunAhead.h), so the page needs no cross-origin isolation.
list(GET CMAKE_PREFIX_PATH 0 WEB_PREFIX)
if(NOT EXISTS "${WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser's libraries are not in '${WEB_PREFIX}': build with ./play --web")
endif()

function(web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  foreach(dir ${ARG_INCLUDE})
    target_include_directories(${name} SYSTEM INTERFACE "${WEB_PREFIX}/include/${dir}")
  endforeach()
  foreach(lib ${ARG_LIBS})
    target_link_libraries(${name} INTERFACE "${WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  target_link_options(${name} INTERFACE ${ARG_OPTIONS})
endfunction()

web_library(Threads::Threads)
web_library(nlohmann_json::nlohmann_json INCLUDE .)
web_library(CLI11::CLI11 INCLUDE .)
web_library(SQLite::SQLite3 INCLUDE . LIBS sqlite3)
web_library(OpenAL::OpenAL OPTIONS -lopenal)
web_library(SDL2::SDL2 INCLUDE . LIBS SDL2)
web_library(PkgConfig::BULLET INCLUDE bullet LIBS BulletDynamics BulletCollision LinearMath)
set(RECAST_INCLUDE_DIR "${WEB_PREFIX}/include/recastnavigation")
set(RECAST_LIBRARY "${WEB_PREFIX}/lib/libRecast.a")
set(DETOUR_LIBRARY "${WEB_PREFIX}/lib/libDetour.a")
set(DETOUR_CROWD_LIBRARY "${WEB_PREFIX}/lib/libDetourCrowd.a")

# The engine and the game catch exceptions (a behaviour that throws is disabled, not the run).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The fonts travel with the site (cmake/WebSite.cmake).
set(SYSTEM_FONTS_DIR "/fonts/")
