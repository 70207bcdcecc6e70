"""The desktop icon: packaging/linux/icons/vexmora-<size>.png (48, 128, 256),
and the same pictures as the Windows icon, packaging/windows/vexmora.ico.

Not game data (the game never loads it), so it lives with the other files an
install adds. It is made of the game's own pictures: the enemy and a shot on
the night sky, in a rounded square with a neon rim, drawn once at 256 pixels
and scaled down for the smaller sizes.

    gen_icon.py          draws the PNGs, then packs them into the .ico
    gen_icon.py --ico    only packs the committed PNGs (standard library only)
"""
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZES = (48, 128, 256)
ICON_DIR = os.path.join(ROOT, "packaging", "linux", "icons")
ICO_PATH = os.path.join(ROOT, "packaging", "windows", "vexmora.ico")

if "--ico" not in sys.argv[1:]:  # drawing needs Pillow and the sprite generators
    from PIL import Image, ImageDraw

    import gen_sprites
    import genlib

    P = genlib.PALETTE


def rounded_mask(size, radius, inset=0):
    mask = Image.new("L", (size * 4, size * 4), 0)
    ImageDraw.Draw(mask).rounded_rectangle((inset * 4, inset * 4, (size - inset) * 4 - 1, (size - inset) * 4 - 1),
                                           radius=radius * 4, fill=255)
    return mask.resize((size, size), Image.LANCZOS)


def sky(size):
    pixels = gen_sprites.vertical_gradient(size, size, [(0.0, P["night"]), (0.7, P["dusk"]), (1.0, P["violet"])])
    gen_sprites.add_stars(pixels, genlib.rng(31), 40, size * 3 // 4)
    return gen_sprites.to_image(pixels)


def icon():
    size = 256
    picture = sky(size)
    enemy = gen_sprites.morvok(0).resize((168, 168), Image.LANCZOS)
    picture.alpha_composite(enemy, ((size - 168) // 2, 22))
    shot = gen_sprites.bullet().resize((30, 66), Image.LANCZOS)
    picture.alpha_composite(shot, ((size - 30) // 2, 176))
    # A neon rim: magenta ring with a soft glow, inside the rounded corners.
    rim = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    ImageDraw.Draw(rim).rounded_rectangle((6, 6, size - 7, size - 7), radius=48, outline=P["magenta"] + (255,),
                                          width=6)
    picture = Image.alpha_composite(picture, gen_sprites.glow(rim, 4, 0.8))
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    out.paste(picture, (0, 0), rounded_mask(size, 54))
    return out


def write_pngs():
    os.makedirs(ICON_DIR, exist_ok=True)
    big = icon()
    for size in SIZES:
        picture = big if size == big.width else big.resize((size, size), Image.LANCZOS)
        picture.save(os.path.join(ICON_DIR, "vexmora-%d.png" % size), format="PNG", optimize=False,
                     compress_level=9)


def write_ico():
    """The PNGs, byte for byte, as the images of one .ico (Windows reads PNG
    images in an .ico since Vista, and scales them for its smaller sizes):
    a 6-byte header, a 16-byte entry per image, then the images."""
    images = []
    for size in SIZES:
        with open(os.path.join(ICON_DIR, "vexmora-%d.png" % size), "rb") as f:
            images.append((size, f.read()))
    header = struct.pack("<HHH", 0, 1, len(images))  # reserved, type 1 = icon, count
    entries, offset = b"", len(header) + 16 * len(images)
    for size, png in images:
        side = size % 256  # 0 means 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    os.makedirs(os.path.dirname(ICO_PATH), exist_ok=True)
    with open(ICO_PATH, "wb") as f:
        f.write(header + entries + b"".join(png for _, png in images))


def main():
    if "--ico" not in sys.argv[1:]:
        write_pngs()
    write_ico()
    print("icon: done")


if __name__ == "__main__":
    main()
