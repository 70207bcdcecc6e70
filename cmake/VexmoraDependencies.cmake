# VexmoraDependencies.cmake -- one target per third-party library, however it
# is installed: vexmora::sdl2, vexmora::stb, vexmora::xmp, vexmora::enet.
#
# Debian (and the MinGW cross build, whose prefix has .pc files) answers
# through pkg-config. Where pkg-config or a module is missing, as with
# Visual Studio and vcpkg, the library's own CMake config package is used,
# and failing that its header and library are looked up by name.
#
#   vexmora_dependency(<name> [PKG <pkg-config module>]
#                      [CONFIG <package> <target>...]   config packages to try, in order
#                      HEADER <header> [SUFFIXES <dir>...] [LIBS <library name>...]
#                      [SYSTEM_LIBS <library>...])        linked with the found library
#   Without PKG and CONFIG only the header is looked up: a headers-only target.
find_package(PkgConfig QUIET)

macro(_vexmora_from_pkg_config target name module)
  get_target_property(_done ${target} INTERFACE_LINK_LIBRARIES)
  if(PKG_CONFIG_FOUND AND NOT _done)
    pkg_check_modules(VEXMORA_PC_${name} QUIET IMPORTED_TARGET GLOBAL ${module})
    if(TARGET PkgConfig::VEXMORA_PC_${name})
      target_link_libraries(${target} INTERFACE PkgConfig::VEXMORA_PC_${name})
      message(STATUS "${name}: pkg-config ${module}")
    endif()
  endif()
endmacro()

# `packages` lists a package followed by the targets to link, then maybe the
# next package: the first package found that defines one of its targets wins.
macro(_vexmora_from_config target name packages)
  get_target_property(_done ${target} INTERFACE_LINK_LIBRARIES)
  set(_package "")
  foreach(_word IN ITEMS ${packages})
    if(_done)
      break()
    endif()
    if(_package STREQUAL "" OR NOT _word MATCHES "::")
      set(_package ${_word})
      find_package(${_package} CONFIG QUIET)
    elseif(${_package}_FOUND AND TARGET ${_word})
      target_link_libraries(${target} INTERFACE ${_word})
      message(STATUS "${name}: CMake package ${_package} (${_word})")
      set(_done ON)
    endif()
  endforeach()
endmacro()

function(vexmora_dependency name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PKG;HEADER" "CONFIG;SUFFIXES;LIBS;SYSTEM_LIBS")
  set(target vexmora::${name})
  if(TARGET ${target})
    return()
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)

  # On Windows a library's own package comes first: SDL2's pkg-config file
  # there adds SDL2main and renames main(), which the game does not want.
  if(NOT arg_PKG AND NOT arg_CONFIG)
    # headers only: the search below
  elseif(WIN32)
    _vexmora_from_config(${target} ${name} "${arg_CONFIG}")
    _vexmora_from_pkg_config(${target} ${name} ${arg_PKG})
  else()
    _vexmora_from_pkg_config(${target} ${name} ${arg_PKG})
    _vexmora_from_config(${target} ${name} "${arg_CONFIG}")
  endif()
  get_target_property(found ${target} INTERFACE_LINK_LIBRARIES)
  if(found)
    return()
  endif()

  find_path(VEXMORA_${name}_INCLUDE_DIR ${arg_HEADER} PATH_SUFFIXES ${arg_SUFFIXES})
  if(NOT VEXMORA_${name}_INCLUDE_DIR)
    message(FATAL_ERROR "${name} not found: no pkg-config module ${arg_PKG}, no CMake package, "
                        "no ${arg_HEADER}")
  endif()
  target_include_directories(${target} INTERFACE ${VEXMORA_${name}_INCLUDE_DIR})
  if(arg_LIBS)
    find_library(VEXMORA_${name}_LIBRARY NAMES ${arg_LIBS})
    if(NOT VEXMORA_${name}_LIBRARY)
      message(FATAL_ERROR "${name} not found: ${arg_HEADER} is there but no library ${arg_LIBS}")
    endif()
    target_link_libraries(${target} INTERFACE ${VEXMORA_${name}_LIBRARY} ${arg_SYSTEM_LIBS})
  endif()
  message(STATUS "${name}: ${VEXMORA_${name}_INCLUDE_DIR}/${arg_HEADER}")
endfunction()

# SDL2's own package: SDL2::SDL2 is the library without SDL2main, which we
# never want (the game has its own WinMain).
vexmora_dependency(sdl2 PKG sdl2 CONFIG SDL2 SDL2::SDL2 HEADER SDL.h SUFFIXES SDL2 LIBS SDL2)
vexmora_dependency(xmp PKG libxmp CONFIG libxmp libxmp::xmp_shared libxmp::xmp_static
                   HEADER xmp.h LIBS xmp libxmp)
set(_enet_system_libs "")
if(WIN32)
  set(_enet_system_libs ws2_32 winmm)
endif()
# The browser build has no ENet (src/net/NetworkingWeb.cpp).
if(NOT EMSCRIPTEN)
  vexmora_dependency(enet PKG libenet CONFIG unofficial-enet unofficial::enet::enet
                     HEADER enet/enet.h LIBS enet SYSTEM_LIBS ${_enet_system_libs})
endif()
# stb: its headers only, found by name (Debian's and MinGW's /usr/include/stb,
# vcpkg's include folder). The layer compiles the parts it uses; Debian's
# libstb, which pkg-config would add, is never linked.
vexmora_dependency(stb HEADER stb_image.h SUFFIXES stb)

# The raylib layer (raylib-sdl/) is a library of its own and asks for these
# under its own names.
add_library(rlsdl::sdl2 ALIAS vexmora::sdl2)
add_library(rlsdl::stb ALIAS vexmora::stb)
add_library(rlsdl::xmp ALIAS vexmora::xmp)
