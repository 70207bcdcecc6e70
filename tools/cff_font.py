#!/usr/bin/python3
"""Writes a tiny OpenType font with CFF outlines, for the layer's tests and the font fuzzer.

Four glyphs: .notdef, space, 'A' (a triangle closed by a local subroutine)
and 'B' (a triangle closed by a global subroutine), mapped by a format 4 cmap.
Only the tables stb_truetype needs: CFF, cmap, head, hhea, hmtx, maxp.
Deterministic: a re-run writes identical bytes.

A second file, cff_subr_chain.otf, is the same font made hostile: its global
subroutines form a chain ten deep in which each calls the next sixteen times,
so drawing 'B' would run 16^9 subroutine calls.

Run: /usr/bin/python3 tools/cff_font.py raylib-sdl/tests/fixtures
"""
import os
import struct
import sys


def cff_index(items):
    """A CFF INDEX with 2-byte offsets."""
    if not items:
        return struct.pack(">H", 0)
    out = struct.pack(">HB", len(items), 2)
    offset = 1
    out += struct.pack(">H", offset)
    for item in items:
        offset += len(item)
        out += struct.pack(">H", offset)
    return out + b"".join(items)


def num(v):
    """A charstring operand: 28 and a 16-bit integer."""
    return bytes([28]) + struct.pack(">h", v)


def dict_int(v):
    """A DICT operand: 29 and a 32-bit integer, so sizes do not depend on values."""
    return bytes([29]) + struct.pack(">i", v)


RMOVETO, RLINETO, CALLSUBR, RETURN, ENDCHAR, CALLGSUBR = 21, 5, 10, 11, 14, 29


def cff_table(chain):
    endchar = bytes([ENDCHAR])
    glyph_a = num(100) + num(0) + bytes([RMOVETO]) + num(200) + num(700) + bytes([RLINETO]) + \
        num(200) + num(-700) + bytes([RLINETO]) + num(-107) + bytes([CALLSUBR, ENDCHAR])
    glyph_b = num(100) + num(0) + bytes([RMOVETO]) + num(0) + num(700) + bytes([RLINETO]) + \
        num(-107) + bytes([CALLGSUBR, ENDCHAR])
    local_subr = num(-150) + num(0) + bytes([RLINETO, RETURN])
    global_subr = num(300) + num(-350) + bytes([RLINETO, RETURN])
    charstrings = cff_index([endchar, endchar, glyph_a, glyph_b])
    private_dict = dict_int(6) + bytes([19])  # Subrs right after this 6-byte dict
    local_subrs = cff_index([local_subr])

    header = bytes([1, 0, 4, 2])
    names = cff_index([b"Tiny"])
    strings = cff_index([])
    if chain:
        calls = [b"".join(num(level + 1 - 107) + bytes([CALLGSUBR]) for _ in range(16)) + bytes([RETURN])
                 for level in range(9)]
        gsubrs = cff_index(calls + [bytes([RETURN])])
    else:
        gsubrs = cff_index([global_subr])
    top_size = 5 + 1 + 5 + 5 + 1  # CharStrings offset, Private size and offset
    top_index_size = 2 + 1 + 4 + top_size
    charstrings_at = len(header) + len(names) + top_index_size + len(strings) + len(gsubrs)
    private_at = charstrings_at + len(charstrings)
    top = dict_int(charstrings_at) + bytes([17]) + dict_int(len(private_dict)) + dict_int(private_at) + bytes([18])
    assert len(top) == top_size
    return header + names + cff_index([top]) + strings + gsubrs + charstrings + private_dict + local_subrs


def cmap_table():
    ends, starts, deltas = [32, 66, 0xFFFF], [32, 65, 0xFFFF], [(1 - 32) & 0xFFFF, (2 - 65) & 0xFFFF, 1]
    segs = len(ends)
    sub = struct.pack(">7H", 4, 16 + 8 * segs, 0, 2 * segs, 4, 1, 2 * segs - 4)
    sub += struct.pack(">%dH" % segs, *ends) + b"\0\0" + struct.pack(">%dH" % segs, *starts)
    sub += struct.pack(">%dH" % segs, *deltas) + struct.pack(">%dH" % segs, *[0] * segs)
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def tiny_cff_font(chain=False):
    head = struct.pack(">IIIIHH", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0, 1000) + b"\0" * 16 + \
        struct.pack(">hhhhHHhhh", 0, 0, 600, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack(">Ihhh", 0x10000, 800, -200, 0) + struct.pack(">Hhhhhhh", 600, 0, 0, 600, 1, 0, 0) + \
        b"\0" * 8 + struct.pack(">hH", 0, 4)
    hmtx = struct.pack(">8h", 600, 0, 300, 0, 600, 100, 600, 100)
    maxp = struct.pack(">IH", 0x5000, 4)
    tables = sorted({b"CFF ": cff_table(chain), b"cmap": cmap_table(), b"head": head, b"hhea": hhea,
                     b"hmtx": hmtx, b"maxp": maxp}.items())
    out = struct.pack(">4sHHHH", b"OTTO", len(tables), 64, 2, len(tables) * 16 - 64)
    offset = 12 + 16 * len(tables)
    body = b""
    for tag, data in tables:
        padded = data + b"\0" * (-len(data) % 4)
        checksum = sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF
        out += struct.pack(">4sIII", tag, checksum, offset + len(body), len(data))
        body += padded
    return out + body


if __name__ == "__main__":
    for name, chain in (("tiny_cff.otf", False), ("cff_subr_chain.otf", True)):
        with open(os.path.join(sys.argv[1], name), "wb") as f:
            f.write(tiny_cff_font(chain))
