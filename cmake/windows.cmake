# SPDX-License-Identifier: MIT
# The Windows build (cmake/x86_64-w64-mingw32.cmake): SDL2 and libmpg123 cross-built once from
# Debian's source packages into the tree (scripts/windows-libraries), found through their pkg-config
# files, and everything linked statically, the C and C++ runtimes too, so that velkor.exe needs no
# DLL beyond Windows' own. Programs are console programs unless made GUI ones (velkor.exe is).
set(VELKOR_WINDOWS_LIBRARIES ${CMAKE_BINARY_DIR}/libraries)
message(STATUS "SDL2 and libmpg123 for Windows, from Debian's sources, in ${VELKOR_WINDOWS_LIBRARIES} (a few minutes, once)")
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/windows-libraries ${VELKOR_WINDOWS_LIBRARIES}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "SDL2 and libmpg123 could not be built for Windows (scripts/windows-libraries)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${VELKOR_WINDOWS_LIBRARIES})
set(ENV{PKG_CONFIG_LIBDIR} ${VELKOR_WINDOWS_LIBRARIES}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# The static libraries' own dependencies (Windows' system libraries) come with --static.
set(PKG_CONFIG_ARGN --static)
add_link_options(-static)
# Our main is the program's entry (SDL then asks to be told so: SDL_SetMainReady).
add_compile_definitions(SDL_MAIN_HANDLED)

# Runs a program of this tree under Wine, in a prefix of the tree's own that asks nothing (no
# Mono, no Gecko); the tree's icon and the unit tests' discovery run through it.
set(VELKOR_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(VELKOR_WINE_ENVIRONMENT ${CMAKE_SOURCE_DIR}/cmake/wine-environment.sh)
configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# SDL's pkg-config file makes every program one whose entry is SDL's (main renamed SDL_main, SDL's
# WinMain linked) and a GUI one: our main stays the entry, and velkor.exe alone is a GUI program.
function(velkor_windows_sdl_target)
  get_target_property(compile_options PkgConfig::SDL2 INTERFACE_COMPILE_OPTIONS)
  get_target_property(link_options PkgConfig::SDL2 INTERFACE_LINK_OPTIONS)
  get_target_property(libraries PkgConfig::SDL2 INTERFACE_LINK_LIBRARIES)
  list(FILTER compile_options EXCLUDE REGEX "^-Dmain=SDL_main$")
  list(FILTER link_options EXCLUDE REGEX "^-mwindows$")
  list(FILTER libraries EXCLUDE REGEX "SDL2main")
  set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_COMPILE_OPTIONS "${compile_options}"
    INTERFACE_LINK_OPTIONS "${link_options}" INTERFACE_LINK_LIBRARIES "${libraries}")
endfunction()
