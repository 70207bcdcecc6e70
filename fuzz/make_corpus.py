#!/usr/bin/python3
"""Writes the fuzzers' seed files into fuzz/corpus/<target>/.

Small, real, well-formed files of every kind each reader accepts, plus a few
near misses; the fuzzer mutates them into damaged ones. Deterministic, so a
re-run rewrites identical bytes. The inputs of past findings, kept in
fuzz/regressions/<target>/, are copied in as they are: every run replays them. Needs python3-pil, vorbis-tools (oggenc) and
tools/xmwriter.py and tools/cff_font.py. Run: /usr/bin/python3 fuzz/make_corpus.py
"""
import io
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tools"))
from xmwriter import Instrument, Module, Pattern  # noqa: E402
from cff_font import tiny_cff_font  # noqa: E402

CORPUS = os.path.join(HERE, "corpus")


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def highscore():
    for name, text in [
        ("written", '{"hiscore":42,"name":"Unnamed"}'),
        ("spaced", '{ "name" : "Ann", "hiscore" : 7 }\n'),
        ("float", '{"hiscore":1.5e3,"name":"x"}'),
        ("huge", '{"hiscore":18446744073709551615,"name":"x"}'),
        ("bool", '{"hiscore":true,"name":""}'),
        ("escapes", '{"hiscore":-3,"name":"\\u00e9\\ud83d\\ude00\\n"} trailing'),
        ("string_score", '{"hiscore":"7","name":"Unnamed"}'),
        ("array", '[{"hiscore":1,"name":"a"}]'),
        ("nested", '{"hiscore":5,"name":"n","extra":{"a":[1,2,{"b":null}]}}'),
    ]:
        put("fuzz_highscore", name, text)


def echo_body():
    for name, body in [
        ("ipv4", b"203.0.113.7"),
        ("ipv6_newline", b"2001:db8::1\n"),
        ("forged_line", b"1.2.3.4\r\nDestroyed Networking."),
        ("escape_nul", b"\x1b[2J\x00x"),
        ("utf8", "198.51.100.2 \u00e9\u2603".encode("utf-8")),
        ("html", b"<html><body>502 Bad Gateway</body></html>" * 3),
    ]:
        put("fuzz_echo_body", name, body)


def bmfont():
    head = ('info face="Seed" size=16 bold=0 italic=0 charset="" unicode=1 padding=0,0,0,0 spacing=1,1\n'
            "common lineHeight=18 base=14 scaleW=64 scaleH=64 pages=1 packed=0\n"
            'page id=0 file="page.png"\n')
    chars = [(32, 0, 0, 0, 0, 4), (65, 0, 0, 10, 14, 11), (66, 10, 0, 9, 14, 10),
             (1046, 20, 0, 14, 14, 15), (0x1F600, 40, 20, 16, 16, 17)]
    lines = ["char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=2 xadvance=%d page=0 chnl=15" % c
             for c in chars]
    put("fuzz_bmfont", "plain.fnt", head + "chars count=%d\n" % len(chars) + "\n".join(lines) + "\n")
    put("fuzz_bmfont", "crlf.fnt", (head + "\n".join(lines)).replace("\n", "\r\n"))
    put("fuzz_bmfont", "second_page.fnt",
        head + 'page id=1 file="other.png"\n' + lines[1] + "\n" + lines[2].replace("page=0", "page=1") + "\n")
    put("fuzz_bmfont", "duplicates.fnt", head + "\n".join(lines + lines[1:3]) + "\n")
    put("fuzz_bmfont", "kernings.fnt", head + "\n".join(lines) +
        "\nkernings count=1\nkerning first=65 second=66 amount=-1\n")


def images():
    rgba = Image.new("RGBA", (9, 6))
    for y in range(6):
        for x in range(9):
            rgba.putpixel((x, y), (x * 28, y * 40, 200, 255 - x * 20))
    variants = {
        "rgba.png": (rgba, "PNG", {}),
        "grey.png": (rgba.convert("L"), "PNG", {}),
        "grey_alpha.png": (rgba.convert("LA"), "PNG", {}),
        "palette.png": (rgba.convert("P"), "PNG", {}),
        "interlaced.png": (rgba.convert("RGB"), "PNG", {"interlace": 1}),
        "i16.png": (rgba.convert("L").convert("I"), "PNG", {}),
        "baseline.jpg": (rgba.convert("RGB"), "JPEG", {"quality": 60}),
        "progressive.jpg": (rgba.convert("RGB"), "JPEG", {"quality": 60, "progressive": True}),
        "rgb24.bmp": (rgba.convert("RGB"), "BMP", {}),
        "pal8.bmp": (rgba.convert("P"), "BMP", {}),
        "anim.gif": (rgba.convert("P"), "GIF", {}),
        "rle.tga": (rgba, "TGA", {"compression": "tga_rle"}),
        "plain.tga": (rgba.convert("RGB"), "TGA", {}),
        "grey.pgm": (rgba.convert("L"), "PPM", {}),
        "colour.ppm": (rgba.convert("RGB"), "PPM", {}),
    }
    for name, (img, fmt, opts) in variants.items():
        buf = io.BytesIO()
        img.save(buf, fmt, **opts)
        put("fuzz_image", name, buf.getvalue())
    fixtures = os.path.join(ROOT, "tests", "states", "fixtures")
    for name in sorted(os.listdir(fixtures)):
        shutil.copy(os.path.join(fixtures, name), os.path.join(CORPUS, "fuzz_image", name))


def wav_bytes(tag, channels, rate, bits, payload, extra=b""):
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits) + extra
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(payload)) + payload
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def tone(count, rate=8000):
    return [math.sin(2 * math.pi * 440 * i / rate) * 0.8 for i in range(count)]


def sounds():
    wave = tone(200)
    put("fuzz_sound", "u8_mono.wav", wav_bytes(1, 1, 8000, 8, bytes(int(128 + v * 127) for v in wave)))
    s16 = b"".join(struct.pack("<hh", int(v * 32767), int(-v * 32767)) for v in wave)
    put("fuzz_sound", "s16_stereo.wav", wav_bytes(1, 2, 22050, 16, s16))
    s24 = b"".join(struct.pack("<i", int(v * 8388607))[:3] for v in wave)
    put("fuzz_sound", "s24_mono.wav", wav_bytes(1, 1, 48000, 24, s24))
    f32 = b"".join(struct.pack("<f", v) for v in wave)
    put("fuzz_sound", "f32_mono.wav", wav_bytes(3, 1, 44100, 32, f32))
    put("fuzz_sound", "mulaw.wav", wav_bytes(7, 1, 8000, 8, bytes((i * 37) & 0xFF for i in range(200))))
    put("fuzz_sound", "alaw.wav", wav_bytes(6, 1, 8000, 8, bytes((i * 53) & 0xFF for i in range(200))))
    ogg = ogg_bytes(s16)
    put("fuzz_sound", "short.ogg", ogg)
    put("fuzz_music", "short.ogg", ogg)


def ogg_bytes(s16_stereo):
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.ogg")
        with open(src, "wb") as out:
            out.write(wav_bytes(1, 2, 22050, 16, s16_stereo))
        # Fixed serial number: the same bytes every run.
        subprocess.run(["oggenc", "-Q", "-q", "0", "--serial", "1945", "-o", dst, src], check=True)
        with open(dst, "rb") as data:
            return data.read()


def music():
    samples = [int(v * 20000) for v in tone(128, 128)]
    song = Module("seed", channels=2, speed=3, bpm=160)
    song.instruments.append(Instrument("beep", samples, relative_note=24, loop=(0, 128),
                                       envelope=[(0, 64), (8, 20), (16, 0)], sustain=1))
    pattern = Pattern(rows=8, channels=2)
    pattern.set(0, 0, note=49, instrument=1, volume=0x40)
    pattern.set(4, 1, note=53, instrument=1, effect=0x0F, param=4)
    pattern.set(6, 0, note=97)
    song.patterns.append(pattern)
    song.order = [0, 0]
    put("fuzz_music", "two_orders.xm", song.pack())
    empty = Module("empty", channels=1)
    empty.patterns.append(Pattern(rows=1, channels=1))
    empty.order = [0]
    put("fuzz_music", "no_instruments.xm", empty.pack())


def outline_fonts():
    """The shipped font (TrueType outlines) and a tiny CFF font: LoadFontEx's two paths."""
    with open(os.path.join(ROOT, "data", "fonts", "ocratamvorrus_lat.otf"), "rb") as f:
        put("fuzz_ttf", "ocratamvorrus_lat.otf", f.read())
    put("fuzz_ttf", "tiny_cff.otf", tiny_cff_font())


def regressions():
    """Past findings, fixed since: damaged inputs that must keep failing safely."""
    folder = os.path.join(HERE, "regressions")
    for target in sorted(os.listdir(folder)):
        for name in sorted(os.listdir(os.path.join(folder, target))):
            with open(os.path.join(folder, target, name), "rb") as f:
                put(target, name, f.read())


if __name__ == "__main__":
    shutil.rmtree(CORPUS, ignore_errors=True)
    highscore()
    echo_body()
    bmfont()
    images()
    sounds()
    music()
    outline_fonts()
    regressions()
