"""Checks the generated data/ the way the game will use it, and prints figures.

- every file the game loads is present (the boot screen's seven first);
- WAV effects: 16-bit, peak under 0 dBFS, silent first and last samples;
- OGG music: 30-90 s long, and the loop seam no bigger a step than the
  music's own sample-to-sample steps (decoded with oggdec, vorbis-tools);
- the XM module: libxmp (through ctypes) loads it, plays it through once,
  and the result is neither silent nor clipped; its length is printed.
Exits non-zero on the first failure.
"""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

import genlib

BOOT_FILES = ["fonts/ocratamvorrus_lat.otf", "fonts/defaultfont.fnt", "tink.wav", "sprites/bg_menu.png",
              "sprites/menu_enter.png", "sprites/menu_logo.png", "menu_music.ogg"]
SOUNDS = ["tink.wav", "shot.wav", "scratch.wav", "morvok_sounds/death1.wav", "morvok_sounds/death2.wav",
          "morvok_sounds/speak1.wav", "morvok_sounds/speak2.wav", "morvok_sounds/sheisse-koph.wav"]
PICTURES = ["sprites/bg_menu.png", "sprites/battlefield.png", "sprites/menu_logo.png", "sprites/menu_enter.png",
            "sprites/dravik.png", "sprites/dravik_grin.png", "sprites/morvok.png", "sprites/morvok2.png",
            "sprites/bullet.png", "fonts/prebaked/prebaked_madeby.png", "fonts/prebaked/prebaked_madeby2.png",
            "fonts/defaultfont.png"]
MUSIC = ["menu_music.ogg", "sacredwar.ogg"]
ALL_FILES = BOOT_FILES + SOUNDS + PICTURES + MUSIC + ["dailyagony.xm", "fonts/LICENSE-DejaVu.txt",
                                                      "fonts/LICENSE-OCR-A.txt"]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def read_wav(path):
    with wave.open(path) as src:
        if src.getsampwidth() != 2:
            fail("%s is not 16-bit" % path)
        data = np.frombuffer(src.readframes(src.getnframes()), "<i2").astype(float) / 32768.0
        return data.reshape(-1, src.getnchannels()), src.getframerate()


def check_files():
    for name in ALL_FILES:
        if not os.path.isfile(os.path.join(genlib.DATA, name)):
            fail("missing data/" + name)
    print("files: all %d present" % len(ALL_FILES))


def check_sounds():
    for name in SOUNDS:
        data, rate = read_wav(os.path.join(genlib.DATA, name))
        peak = 20 * np.log10(np.max(np.abs(data)))
        if peak >= -0.5 or np.any(np.abs(data[0]) > 0.001) or np.any(np.abs(data[-1]) > 0.001):
            fail("%s: peak %.2f dBFS or ends not silent" % (name, peak))
        print("%-32s %5.2f s  peak %.2f dBFS" % (name, len(data) / rate, peak))


def check_music():
    with tempfile.TemporaryDirectory() as tmp:
        for name in MUSIC:
            wav = os.path.join(tmp, "out.wav")
            subprocess.run(["oggdec", "--quiet", "-o", wav, os.path.join(genlib.DATA, name)], check=True)
            data, rate = read_wav(wav)
            length = len(data) / rate
            steps = np.abs(np.diff(data, axis=0))
            seam = np.max(np.abs(data[0] - data[-1]))
            typical = np.percentile(steps, 99.9)
            if not 30 <= length <= 90 or seam > typical:
                fail("%s: %.1f s, seam step %.3f vs 99.9th percentile %.3f" % (name, length, seam, typical))
            print("%-32s %5.1f s  seam step %.3f (99.9%% of steps below %.3f)  %d KB"
                  % (name, length, seam, typical, os.path.getsize(os.path.join(genlib.DATA, name)) // 1024))


def check_module():
    lib = ctypes.CDLL(ctypes.util.find_library("xmp") or "libxmp.so.4")
    lib.xmp_create_context.restype = ctypes.c_void_p
    lib.xmp_load_module.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.xmp_start_player.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    lib.xmp_play_buffer.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    for name in ("xmp_end_player", "xmp_release_module", "xmp_free_context"):
        getattr(lib, name).argtypes = [ctypes.c_void_p]
    ctx = lib.xmp_create_context()
    path = os.path.join(genlib.DATA, "dailyagony.xm").encode()
    if lib.xmp_load_module(ctx, path) != 0:
        fail("libxmp cannot load dailyagony.xm")
    rate, chunk = 44100, 4096
    lib.xmp_start_player(ctx, rate, 0)
    buffer = (ctypes.c_int16 * (chunk * 2))()
    pieces = []
    while lib.xmp_play_buffer(ctx, buffer, chunk * 4, 1) == 0 and len(pieces) < 3000:
        pieces.append(np.frombuffer(buffer, dtype=np.int16).copy())
    lib.xmp_end_player(ctx)
    lib.xmp_release_module(ctx)
    lib.xmp_free_context(ctx)
    audio = np.concatenate(pieces).astype(float) / 32768.0
    length = len(audio) / 2 / rate
    rms = 20 * np.log10(np.sqrt(np.mean(audio ** 2)) + 1e-12)
    peak = np.max(np.abs(audio))
    if length < 30 or rms < -40 or peak >= 1.0:
        fail("dailyagony.xm: %.1f s, rms %.1f dBFS, peak %.3f" % (length, rms, peak))
    print("%-32s %5.1f s  rms %.1f dBFS  peak %.2f  (libxmp, once through)" % ("dailyagony.xm", length, rms, peak))


if __name__ == "__main__":
    check_files()
    check_sounds()
    check_music()
    check_module()
    print("all checks passed")
