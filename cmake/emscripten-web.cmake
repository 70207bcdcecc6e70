# emscripten-web.cmake -- build for the browser (wasm32) with Debian's
# emscripten (package emscripten).
#
# The browser builds of SDL2 and libxmp live in VEXMORA_WEB_PREFIX (made by
# scripts/web-deps.sh, with Debian's stb and nlohmann-json headers beside
# them); pkg-config and find_package look there and in emscripten's own
# sysroot, never in the host's /usr. emscripten's ports are never used.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT VEXMORA_WEB_PREFIX AND DEFINED ENV{VEXMORA_WEB_PREFIX})
  set(VEXMORA_WEB_PREFIX "$ENV{VEXMORA_WEB_PREFIX}")
endif()
set(VEXMORA_WEB_PREFIX "${VEXMORA_WEB_PREFIX}" CACHE PATH
    "Where the browser builds of the dependencies are installed")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEXMORA_WEB_PREFIX)
list(APPEND CMAKE_FIND_ROOT_PATH ${VEXMORA_WEB_PREFIX})

if(VEXMORA_WEB_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${VEXMORA_WEB_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# Configure checks only compile: each emcc link costs seconds of node, and
# the libc they look for is emscripten's, all of it linkable.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
