#!/bin/sh
# Regenerates every file under data/ (and the layer test fixture of gen_oxm.py)
# from the generators in this folder, then checks the result. Deterministic:
# a re-run rewrites the same bytes.
set -e
cd "$(dirname "$0")"
PY=/usr/bin/python3  # Debian's python, which has python3-pil and python3-numpy
$PY gen_fonts.py
$PY gen_sprites.py
$PY gen_sounds.py
$PY gen_music.py
$PY gen_xm.py
$PY gen_oxm.py
$PY gen_icon.py
$PY gen_web_icons.py
$PY check_assets.py
