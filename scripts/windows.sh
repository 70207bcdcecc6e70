#!/usr/bin/env bash
# windows.sh -- build Vexmora for 64-bit Windows on Debian, with MinGW-w64,
# and pack it for players as dist/vexmora-windows-x64.zip: vexmora.exe, the
# DLLs it needs, data/ and a README.txt. Installs what is missing first;
# the Windows builds of the libraries are made once (scripts/mingw-deps.sh)
# and kept in ~/.cache/vexmora.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

ensure_packages "${VEXMORA_WINDOWS_PACKAGES[@]}"

VEXMORA_MINGW_PREFIX=$(scripts/mingw-deps.sh)
export VEXMORA_MINGW_PREFIX

echo "=== windows: configure and build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)"

EXE=build/windows/src/vexmora.exe
STAGE=build/windows/package/vexmora
ZIP=dist/vexmora-windows-x64.zip
OBJDUMP=x86_64-w64-mingw32-objdump

# A DLL counts as part of Windows itself when MinGW has an import library
# for it (kernel32.dll: libkernel32.a); every other DLL must come from the
# prefix and go into the zip, along with the DLLs it needs in turn.
imported_dlls() { "$OBJDUMP" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }
is_windows_dll() {
  local base
  base=$(echo "${1%.*}" | tr '[:upper:]' '[:lower:]')
  [ -f "/usr/x86_64-w64-mingw32/lib/lib$base.a" ]
}

rm -rf "$STAGE"
mkdir -p "$STAGE" dist
cp "$EXE" "$STAGE/"
pending=("$STAGE/vexmora.exe")
while [ ${#pending[@]} -gt 0 ]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  for dll in $(imported_dlls "$file"); do
    is_windows_dll "$dll" && continue
    [ -f "$STAGE/$dll" ] && continue
    if [ ! -f "$VEXMORA_MINGW_PREFIX/bin/$dll" ]; then
      echo "windows.sh: $(basename "$file") needs $dll, which is neither Windows' nor ours" >&2
      exit 1
    fi
    cp "$VEXMORA_MINGW_PREFIX/bin/$dll" "$STAGE/"
    pending+=("$STAGE/$dll")
  done
done
x86_64-w64-mingw32-strip "$STAGE"/*.exe "$STAGE"/*.dll
cp -R data "$STAGE/data"
sed 's/$/\r/' packaging/windows/README.txt > "$STAGE/README.txt"

rm -f "$ZIP"
(cd "$(dirname "$STAGE")" && cmake -E tar cf "$OLDPWD/$ZIP" --format=zip vexmora)
echo "=== windows: $ZIP ($(du -k "$ZIP" | cut -f1) KiB): $(cd "$STAGE" && ls -- *.exe *.dll | tr '\n' ' ')"
