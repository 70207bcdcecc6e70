#!/usr/bin/env bash
# deps.sh -- install the Debian packages Vexmora needs, if any are missing.
# Sourced by run.sh, test.sh and the platform scripts:  ensure_packages <package>...
# As root it installs them with apt-get; otherwise it names them and fails.

VEXMORA_BUILD_PACKAGES=(
  cmake g++ make pkg-config git
  libsdl2-dev libstb-dev libxmp-dev libenet-dev libcurl4-openssl-dev nlohmann-json3-dev
  libgl1-mesa-dri libglx-mesa0  # SDL_RENDER_DRIVER=opengl (the layer's tests run on it too)
  dpkg-dev  # cpack -G DEB: dpkg-shlibdeps works out the package's Depends
)
VEXMORA_TEST_PACKAGES=(
  googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool
  fonts-dejavu-core
  clang-14 libclang-rt-14-dev
  desktop-file-utils  # the .deb's test checks its menu entry
  lintian  # ... and runs Debian's own checker on the package
  python3  # test.sh: tools/check_assets.py --manifest (the standard library only)
  ccache  # test.sh: every tree it builds compiles through it (~/.cache/vexmora/ccache)
)
# The Windows build (scripts/windows.sh): MinGW-w64, apt-get source's
# unpacker, and the header-only libraries taken from Debian as they are.
VEXMORA_WINDOWS_PACKAGES=(
  cmake make pkg-config g++-mingw-w64-x86-64-posix dpkg-dev xz-utils
  libstb-dev nlohmann-json3-dev
)
# Playing the Windows build (scripts/wine-play.sh): Wine on a virtual display.
VEXMORA_WINE_PACKAGES=(wine wine64 xvfb xauth xdotool)
# The browser build (scripts/web.sh): emscripten, apt-get source's unpacker,
# the header-only libraries; node serves the folder.
VEXMORA_WEB_PACKAGES=(
  cmake make pkg-config emscripten nodejs dpkg-dev xz-utils
  libstb-dev nlohmann-json3-dev
)
# Playing it (scripts/web-play.sh): Chromium, Firefox ESR (driven over
# WebDriver BiDi), WebKitGTK's MiniBrowser with its WebDriver (on Xvfb), and a
# PulseAudio server with a null sink for the sound of the last two; npm (for
# playwright-core and puppeteer-core) is installed only where no npm comes
# with the machine's nodejs already.
VEXMORA_BROWSER_PACKAGES=(chromium firefox-esr webkit2gtk-driver pulseaudio xvfb)

missing_packages() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed"; then
      echo "$pkg"
    fi
  done
}

ensure_packages() {
  local missing
  missing=$(missing_packages "$@" | tr '\n' ' ')
  [ -z "${missing// /}" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: $missing" >&2
    echo "Install them with:  sudo apt-get install $missing" >&2
    return 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
}
