#!/bin/sh
# package-data.sh <data folder> <output folder> -- the browser build's data/,
# in the parts the page fetches one after the other:
#
#   vexmora-boot.data    every file but the music: what the boot screen and
#                        the screens after it load (the page waits for it)
#   vexmora-music.data   the music streams, fetched while the boot screen and
#                        the credits play (a stream opened before its file is
#                        in starts once it is)
#   vexmora-parts.json   each part's files: [path, first byte, end], the path
#                        as the game names it (data/...), in the order the page
#                        fetches the parts
#
# A part is its files' bytes one after the other, nothing else. Files go in
# the order of their names, so the menu's music comes before the game's.
set -eu
from=$(cd "$1" && pwd)
mkdir -p "$2"
cd "$2"

# The music: menu_music.ogg and the game's. Any other file goes first.
MUSIC="menu_music.ogg sacredwar.ogg"

list=$(mktemp)
trap 'rm -f "$list"' EXIT
(cd "$from" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$list"
: >vexmora-boot.data
: >vexmora-music.data
boot=""
music=""
while IFS= read -r name; do
  case $name in
    *\"* | *\\*) echo "package-data.sh: cannot name $name in JSON" >&2; exit 1 ;;
  esac
  part=boot
  for m in $MUSIC; do [ "$name" = "$m" ] && part=music; done
  start=$(wc -c <vexmora-$part.data)
  cat "$from/$name" >>vexmora-$part.data
  end=$(wc -c <vexmora-$part.data)
  entry="[\"data/$name\", $((start)), $((end))]"
  if [ $part = boot ]; then boot="$boot${boot:+, }$entry"; else music="$music${music:+, }$entry"; fi
done <"$list"
printf '[{"file": "vexmora-boot.data", "files": [%s]}, {"file": "vexmora-music.data", "files": [%s]}]\n' \
  "$boot" "$music" >vexmora-parts.json
