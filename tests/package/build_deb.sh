#!/bin/sh
# build_deb.sh -- the .deb the package tests unpack, made as the README says:
#   cmake --preset deb && cmake --build --preset deb && cpack --preset deb
# run from the repository root; writes build/deb/vexmora_<version>_<arch>.deb.
#
#   tests/package/build_deb.sh [cmake] [cpack]    (ctest passes its own)
set -eu
cmake=${1:-cmake}
cpack=${2:-cpack}
"$cmake" --preset deb >/dev/null
"$cmake" --build --preset deb -j"$(nproc)"
"$cpack" --preset deb
