# mingw-w64-x86_64.cmake -- cross-compile for 64-bit Windows with Debian's
# MinGW-w64 (package g++-mingw-w64-x86-64-posix).
#
# The posix flavour of the compiler is the one with std::thread. The Windows
# builds of SDL2, ENet, libxmp and curl live in VEXMORA_MINGW_PREFIX (made by
# scripts/mingw-deps.sh); pkg-config and find_package look there and in
# MinGW's own sysroot, never in the host's /usr.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

if(NOT VEXMORA_MINGW_PREFIX AND DEFINED ENV{VEXMORA_MINGW_PREFIX})
  set(VEXMORA_MINGW_PREFIX "$ENV{VEXMORA_MINGW_PREFIX}")
endif()
set(VEXMORA_MINGW_PREFIX "${VEXMORA_MINGW_PREFIX}" CACHE PATH
    "Where the Windows builds of the dependencies are installed")
# try_compile projects get the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEXMORA_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw} ${VEXMORA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's .pc files only, never the host's.
if(VEXMORA_MINGW_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${VEXMORA_MINGW_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# The player needs no MinGW runtime DLLs: libgcc and libstdc++ are linked
# into every program and DLL, and winpthread (std::thread's base) into the
# game, the only C++ with threads (src/CMakeLists.txt, without winpthread's
# own version block).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
