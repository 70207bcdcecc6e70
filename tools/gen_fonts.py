"""Fonts: bakes data/fonts/defaultfont.fnt (BMFont text) from DejaVu Sans Bold
and copies the OCR-A outline font to data/fonts/ocratamvorrus_lat.otf.

The bitmap font carries ASCII 32-126 plus the Russian alphabet, because every
menu label is Cyrillic. It is baked fairly large (lineHeight 52) and scaled
down at draw time: the game draws text at 25-50 px, and shrinking a big glyph
keeps strokes solid where enlarging a small one would blur them into blocks.
"""
import os
import shutil

from PIL import Image, ImageDraw, ImageFont

import genlib

EM_SIZE = 44
PAGE_WIDTH = 512
GAP = 2  # empty pixels between glyphs so sampling never bleeds into a neighbour
PAGE_FILE = "defaultfont.png"
OCR_SOURCE = "/usr/share/fonts/truetype/ocr-a/OCRA.ttf"


def code_points():
    ascii_points = list(range(32, 127))
    cyrillic = [0x401] + list(range(0x410, 0x450)) + [0x451]
    return ascii_points + cyrillic


def glyph_bitmap(font, ch):
    """Tight coverage bitmap of one glyph and its box relative to the pen at the line's top."""
    margin = EM_SIZE
    canvas = Image.new("L", (int(font.getlength(ch)) + 2 * margin, 3 * margin), 0)
    ImageDraw.Draw(canvas).text((margin, margin), ch, font=font, fill=255, anchor="la")
    ink = canvas.getbbox()
    if ink is None:
        return None, (0, 0, 0, 0)
    mask = canvas.crop(ink)
    return mask, (ink[0] - margin, ink[1] - margin, mask.width, mask.height)


def pack(glyphs):
    """Shelf packing in code-point order; returns positions and the page height."""
    x, y, shelf = GAP, GAP, 0
    places = {}
    for cp, (mask, box) in glyphs.items():
        w, h = box[2], box[3]
        if x + w + GAP > PAGE_WIDTH:
            x, y, shelf = GAP, y + shelf + GAP, 0
        places[cp] = (x, y)
        x += w + GAP
        shelf = max(shelf, h)
    needed = y + shelf + GAP
    height = 64
    while height < needed:
        height *= 2
    return places, height


def bake_bitmap_font():
    font = ImageFont.truetype(genlib.DEJAVU_BOLD, EM_SIZE)
    ascent, descent = font.getmetrics()
    glyphs = {cp: glyph_bitmap(font, chr(cp)) for cp in code_points()}
    places, page_height = pack(glyphs)

    alpha = Image.new("L", (PAGE_WIDTH, page_height), 0)
    for cp, (mask, box) in glyphs.items():
        if mask is not None:
            alpha.paste(mask, places[cp])
    page = Image.new("RGBA", alpha.size, (255, 255, 255, 0))
    page.putalpha(alpha)
    genlib.save_png(page, "fonts", PAGE_FILE)

    lines = [
        'info face="DejaVu Sans Bold" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 '
        'smooth=1 aa=1 padding=0,0,0,0 spacing=%d,%d' % (EM_SIZE, GAP, GAP),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0"
        % (ascent + descent, ascent, PAGE_WIDTH, page_height),
        'page id=0 file="%s"' % PAGE_FILE,
        "chars count=%d" % len(glyphs),
    ]
    for cp, (mask, box) in glyphs.items():
        x, y = places[cp] if mask is not None else (0, 0)
        advance = int(round(font.getlength(chr(cp))))
        lines.append(
            "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15"
            % (cp, x, y, box[2], box[3], box[0], box[1], advance))
    with open(genlib.data_path("fonts", "defaultfont.fnt"), "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def copy_ocr_font():
    # OCRA.ttf is an sfnt file with TrueType outlines, which is valid OpenType;
    # stb_truetype reads it as is, so no conversion is needed.
    with open(OCR_SOURCE, "rb") as src:
        assert src.read(4) == b"\x00\x01\x00\x00", "OCR-A font is not an sfnt file"
    shutil.copyfile(OCR_SOURCE, genlib.data_path("fonts", "ocratamvorrus_lat.otf"))


def copy_licences():
    shutil.copyfile("/usr/share/doc/fonts-dejavu-core/copyright",
                    genlib.data_path("fonts", "LICENSE-DejaVu.txt"))
    shutil.copyfile("/usr/share/doc/fonts-ocr-a/copyright",
                    genlib.data_path("fonts", "LICENSE-OCR-A.txt"))


if __name__ == "__main__":
    bake_bitmap_font()
    copy_ocr_font()
    copy_licences()
    print("fonts: done")
