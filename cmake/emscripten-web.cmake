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

# Release flags of every browser program, here rather than in each
# CMakeLists.txt. The page downloads its code before its first frame, so
# bytes count: the game and the layer compile -O2 (-O3 mostly inlines and
# unrolls into a bigger file; the hot loops are SDL's blits, built apart by
# scripts/web-deps.sh with their own flags), and the link is -Oz, where
# wasm-opt shrinks the whole program. Against -O3 for both: 67 KB less wasm
# (14 KB gzipped), with no frame cost this machine could tell apart from its
# noise (bench/README.md, "The page's load"). FORCE: the
# toolchain owns them, so a tree configured before a change here picks it up;
# change them here, not with -D.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Release flags (cmake/emscripten-web.cmake)" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Release flags (cmake/emscripten-web.cmake)" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz" CACHE STRING "Release link flags (cmake/emscripten-web.cmake)" FORCE)
