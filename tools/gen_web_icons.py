"""The browser build's Home Screen icons: web/icons/*.png, which
scripts/web.sh names by content and the web app manifest lists.

    vexmora-192.png, vexmora-512.png                    "any": the desktop icon's rounded square and neon rim
    vexmora-maskable-192.png, vexmora-maskable-512.png  "maskable": full bleed, the picture inside the safe zone
    vexmora-apple-touch.png                             180 px, opaque and square (the phone rounds the corners)

The same picture as the desktop icon (tools/gen_icon.py): the enemy and a
shot on the night sky. Each size is drawn at that size rather than scaled
down from one large picture, so the rim and the stars stay one pixel sharp.

Standard library only: the sprites come from the committed data/sprites PNGs
(drawn by gen_sprites.py), decoded here, so the browser's icons can be
redrawn on a machine without Pillow. A maskable icon may be cut to any shape
that holds the centred circle of 40 % of its size, so there everything the
picture needs stays inside that circle and the sky fills the square.
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = os.path.join(ROOT, "data", "sprites")
OUT = os.path.join(ROOT, "web", "icons")

# genlib.PALETTE's colours, repeated here so this tool needs no numpy.
NIGHT, DUSK, VIOLET = (9, 10, 32), (38, 20, 72), (92, 42, 140)
MAGENTA, WHITE, CYAN = (255, 62, 165), (250, 250, 255), (45, 226, 230)


# --- PNG in and out -----------------------------------------------------------

def read_png(path):
    """An 8-bit RGBA, non-interlaced PNG (what gen_sprites.py writes) as
    (width, height, rows of [r, g, b, a] floats)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                raise ValueError("%s: not 8-bit RGBA without interlace" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([[float(v) for v in line[x * 4:x * 4 + 4]] for x in range(width)])
        prev = line
    return width, height, rows


def write_png(path, size, pixels):
    """pixels: size * size [r, g, b, a] floats, row by row; written with fixed
    settings so a re-run writes the same bytes."""
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw.extend(max(0, min(255, int(round(v)))) for v in pixels[y * size + x])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# --- drawing ------------------------------------------------------------------

def mix(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(len(a))]


def over(dst, src, alpha):
    """src (RGB) over dst (RGBA) with `alpha` 0..1."""
    keep = dst[3] / 255.0 * (1 - alpha)
    out_a = alpha + keep
    if out_a <= 0:
        return [0.0, 0.0, 0.0, 0.0]
    return [(src[i] * alpha + dst[i] * keep) / out_a for i in range(3)] + [out_a * 255.0]


def sky(size):
    """The night sky gradient with a seeded scatter of stars in its top three quarters."""
    pixels = []
    for y in range(size):
        t = y / (size - 1)
        colour = mix(NIGHT, DUSK, t / 0.7) if t < 0.7 else mix(DUSK, VIOLET, (t - 0.7) / 0.3)
        pixels.extend([colour + [255.0] for _ in range(size)])
    seed = 31
    for _ in range(size * 40 // 256):
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        x = seed % size
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        y = seed % (size * 3 // 4)
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        level = 0.35 + 0.65 * (seed % 1000) / 1000
        tint = CYAN if seed % 5 == 0 else WHITE
        pixels[y * size + x] = over(pixels[y * size + x], tint, level)
    return pixels


def sample(sprite, u, v):
    """The sprite's colour at (u, v) in its own pixels, bilinear; transparent outside."""
    width, height, rows = sprite
    u, v = u - 0.5, v - 0.5
    x0, y0 = math.floor(u), math.floor(v)
    fx, fy = u - x0, v - y0
    acc = [0.0, 0.0, 0.0, 0.0]
    for dy, wy in ((0, 1 - fy), (1, fy)):
        for dx, wx in ((0, 1 - fx), (1, fx)):
            x, y, w = x0 + dx, y0 + dy, wx * wy
            if w == 0 or not (0 <= x < width and 0 <= y < height):
                continue
            p = rows[y][x]
            a = p[3] / 255.0 * w  # premultiplied, so transparent edges do not darken
            acc = [acc[0] + p[0] * a, acc[1] + p[1] * a, acc[2] + p[2] * a, acc[3] + a]
    if acc[3] <= 0:
        return None
    return [acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3]], min(1.0, acc[3])


def paste(pixels, size, sprite, left, top, width, height):
    """The sprite scaled into the box (left, top, width, height), over the picture."""
    for y in range(max(0, int(top)), min(size, int(math.ceil(top + height)))):
        for x in range(max(0, int(left)), min(size, int(math.ceil(left + width)))):
            got = sample(sprite, (x + 0.5 - left) * sprite[0] / width, (y + 0.5 - top) * sprite[1] / height)
            if got:
                pixels[y * size + x] = over(pixels[y * size + x], got[0], got[1])


def rounded_distance(x, y, lo, hi, radius):
    """Signed distance from (x, y) to the rounded square [lo, hi]^2 (negative inside)."""
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return math.hypot(x - cx, y - cy) - radius


def picture(size, maskable):
    s = size / 256.0
    pixels = sky(size)
    enemy = read_png(os.path.join(SPRITES, "morvok.png"))
    shot = read_png(os.path.join(SPRITES, "bullet.png"))
    # The desktop icon's layout at 256 px: the enemy 168 px wide from the top,
    # the shot under it. A maskable icon shrinks it to 60 % about the centre:
    # the layout's corners then stay 0.33 of the size from the centre, inside
    # the safe zone's 0.4.
    k = 0.6 if maskable else 1.0
    off = (1 - k) * size / 2

    def place(sprite, left, top, width, height):
        paste(pixels, size, sprite, off + left * s * k, off + top * s * k, width * s * k, height * s * k)

    place(enemy, 44, 22, 168, 168)
    place(shot, 113, 176, 30, 66)
    if maskable:
        return pixels
    # The rounded square and its neon rim, edges smoothed by their coverage.
    out = []
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            inside = min(1.0, max(0.0, 0.5 - rounded_distance(px, py, 0, size, 54 * s)))
            p = pixels[y * size + x]
            ring = abs(rounded_distance(px, py, 9 * s, size - 9 * s, 45 * s))
            line = min(1.0, max(0.0, 3 * s + 0.5 - ring))
            haze = 0.8 * max(0.0, 1 - (ring - 3 * s) / (5 * s)) if ring > 3 * s else 0.0
            p = over(p, MAGENTA, max(line, haze))
            out.append(p[:3] + [p[3] * inside])
    return out


ICONS = (
    ("vexmora-192.png", 192, False),
    ("vexmora-512.png", 512, False),
    ("vexmora-maskable-192.png", 192, True),
    ("vexmora-maskable-512.png", 512, True),
    ("vexmora-apple-touch.png", 180, True),
)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, size, maskable in ICONS:
        write_png(os.path.join(OUT, name), size, picture(size, maskable))
    print("web icons: done")


if __name__ == "__main__":
    main()
