"""The desktop icon: packaging/linux/icons/vexmora-<size>.png (48, 128, 256).

Not game data (the game never loads it), so it lives with the other files a
Linux install adds. It is made of the game's own pictures: the enemy and a
shot on the night sky, in a rounded square with a neon rim, drawn once at
256 pixels and scaled down for the smaller sizes.
"""
import os

import numpy as np
from PIL import Image, ImageDraw

import gen_sprites
import genlib

P = genlib.PALETTE
SIZES = (48, 128, 256)
ICON_DIR = os.path.join(genlib.ROOT, "packaging", "linux", "icons")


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


def main():
    os.makedirs(ICON_DIR, exist_ok=True)
    big = icon()
    for size in SIZES:
        picture = big if size == big.width else big.resize((size, size), Image.LANCZOS)
        picture.save(os.path.join(ICON_DIR, "vexmora-%d.png" % size), format="PNG", optimize=False,
                     compress_level=9)
    print("icon: done")


if __name__ == "__main__":
    main()
