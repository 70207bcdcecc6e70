"""Sprites: every picture under data/sprites/ and the two credit pictures.

Shapes are drawn at four times their size and scaled down with a Lanczos
filter, which gives clean anti-aliased edges without any drawing library
beyond PIL. All colours come from genlib.PALETTE so the screens match.
"""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

import genlib

P = genlib.PALETTE
SS = 4  # supersampling factor


def rgba(name, alpha=255):
    return P[name] + (alpha,)


def canvas(width, height, fill=(0, 0, 0, 0)):
    img = Image.new("RGBA", (width * SS, height * SS), fill)
    return img, ImageDraw.Draw(img)


def finish(img, width, height):
    return img.resize((width, height), Image.LANCZOS)


def s(*values):
    """Scale design coordinates to the supersampled canvas."""
    return [v * SS for v in values]


def font(size):
    return ImageFont.truetype(genlib.DEJAVU_BOLD, int(size * SS))


def vertical_gradient(width, height, stops):
    """RGB array blending through (position 0..1, colour) stops top to bottom."""
    ys = np.linspace(0.0, 1.0, height)
    pos = [p for p, _ in stops]
    channels = [np.interp(ys, pos, [c[i] for _, c in stops]) for i in range(3)]
    column = np.stack(channels, axis=1)
    return np.repeat(column[:, None, :], width, axis=1)


def add_stars(pixels, rand, count, max_y, bright=1.0):
    height, width, _ = pixels.shape
    for _ in range(count):
        x, y = int(rand.integers(0, width)), int(rand.integers(0, max_y))
        level = rand.uniform(0.35, 1.0) * bright
        tint = np.array(P["white"] if rand.random() < 0.8 else P["cyan"], dtype=float)
        pixels[y, x] = pixels[y, x] * (1 - level) + tint * level
        if rand.random() < 0.12:  # a few bigger stars with a soft cross
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if 0 <= x + dx < width and 0 <= y + dy < height:
                    pixels[y + dy, x + dx] = pixels[y + dy, x + dx] * 0.6 + tint * 0.4 * level


def to_image(pixels):
    return Image.fromarray(np.clip(np.round(pixels), 0, 255).astype(np.uint8), "RGB").convert("RGBA")


def glow(layer, radius, strength=1.0):
    """A blurred copy of a layer under itself: the neon look."""
    blurred = layer.filter(ImageFilter.GaussianBlur(radius))
    if strength != 1.0:
        alpha = blurred.getchannel("A").point(lambda a: min(255, int(a * strength)))
        blurred.putalpha(alpha)
    return Image.alpha_composite(blurred, layer)


# --- backgrounds -------------------------------------------------------------

def menu_background():
    width, height, horizon = 800, 600, 400
    rand = genlib.rng(11)
    sky = vertical_gradient(width, height, [
        (0.0, P["night"]), (0.45, P["dusk"]), (horizon / height, (160, 50, 130)), (1.0, P["night"])])
    add_stars(sky, rand, 260, horizon - 60)
    img = to_image(sky)

    # Striped sun sinking behind the horizon.
    sun, draw = canvas(width, height)
    cx, cy, r = 400, horizon - 10, 130
    for y in range(cy - r, horizon):
        t = (y - (cy - r)) / (horizon - (cy - r))
        colour = tuple(int(P["gold"][i] * (1 - t) + P["magenta"][i] * t) for i in range(3))
        band = y > cy - 70 and (y - cy + 70) % 16 < 3 + (y - cy + 70) // 14
        if band:
            continue
        half = math.sqrt(max(0.0, r * r - (y - cy) ** 2))
        draw.rectangle(s(cx - half, y, cx + half, y + 1), fill=colour + (255,))
    sun = finish(sun, width, height)
    img = Image.alpha_composite(img, glow(sun, 18, 1.4))

    # Mountain ridges against the sun.
    ridges, draw = canvas(width, height)
    for layer, (colour, base, amp, seed) in enumerate(
            [((58, 22, 92), horizon - 38, 34, 3), ((28, 12, 52), horizon - 14, 20, 5)]):
        r2 = genlib.rng(seed)
        xs = np.linspace(0, width, 17)
        ys = base + r2.uniform(-amp, amp * 0.3, len(xs))
        points = [(x * SS, y * SS) for x, y in zip(xs, ys)] + [(width * SS, horizon * SS), (0, horizon * SS)]
        draw.polygon(points, fill=colour + (255,))
    img = Image.alpha_composite(img, finish(ridges, width, height))

    # Neon grid floor in perspective.
    floor, draw = canvas(width, height)
    draw.rectangle(s(0, horizon, width, height), fill=(14, 6, 30, 255))
    line = rgba("magenta", 200)
    for i in range(-20, 21):
        x_far = 400 + i * 22
        x_near = 400 + i * 150
        draw.line([(x_far * SS, horizon * SS), (x_near * SS, height * SS)], fill=line, width=2 * SS)
    for k in range(1, 12):
        y = horizon + (height - horizon) * (k / 11.0) ** 2.2
        draw.line([(0, y * SS), (width * SS, y * SS)], fill=line, width=2 * SS)
    draw.line(s(0, horizon, width, horizon), fill=rgba("cyan"), width=3 * SS)
    floor = finish(floor, width, height)
    img = Image.alpha_composite(img, glow(floor, 4))
    return img


def battlefield():
    width, height = 800, 600
    rand = genlib.rng(23)
    sky = vertical_gradient(width, height, [
        (0.0, (5, 6, 20)), (0.6, P["night"]), (0.88, (40, 18, 60)), (1.0, (20, 10, 34))])
    add_stars(sky, rand, 180, 420, bright=0.7)
    img = to_image(sky)

    # A distant moon, dim so the falling enemies stay the brightest thing up there.
    moon, draw = canvas(width, height)
    draw.ellipse(s(620, 60, 700, 140), fill=(200, 210, 235, 110))
    draw.ellipse(s(640, 52, 716, 128), fill=(5, 6, 20, 0))
    img = Image.alpha_composite(img, glow(finish(moon, width, height), 6))

    # City skyline on the horizon with a few lit windows.
    city, draw = canvas(width, height)
    x = 0
    while x < width:
        w = int(rand.integers(30, 70))
        top = int(rand.integers(440, 520))
        draw.rectangle(s(x, top, x + w - 3, height), fill=(24, 16, 44, 255))
        for wy in range(top + 8, 560, 12):
            for wx in range(x + 6, x + w - 8, 10):
                if rand.random() < 0.13:
                    colour = rgba("gold", 150) if rand.random() < 0.7 else rgba("cyan", 150)
                    draw.rectangle(s(wx, wy, wx + 3, wy + 5), fill=colour)
        x += w
    img = Image.alpha_composite(img, finish(city, width, height))

    # Ground strip the player stands on, with a neon edge.
    ground, draw = canvas(width, height)
    draw.rectangle(s(0, 560, width, height), fill=(16, 10, 26, 255))
    draw.line(s(0, 560, width, 560), fill=rgba("cyan", 220), width=2 * SS)
    for gx in range(0, width, 40):
        draw.line(s(gx, 566, gx + 20, 566), fill=rgba("teal", 160), width=SS)
    img = Image.alpha_composite(img, glow(finish(ground, width, height), 3))
    return img


# --- logo and labels ---------------------------------------------------------

def neon_text(text, size, box, fill_top, fill_bottom, outline, shear=0.0):
    """Gradient-filled bold lettering with an outline and a glow, centred in box."""
    width, height = box
    fnt = font(size)
    mask = Image.new("L", (width * SS, height * SS), 0)
    draw = ImageDraw.Draw(mask)
    draw.text((width * SS / 2, height * SS / 2), text, font=fnt, fill=255, anchor="mm")
    if shear:
        mask = mask.transform(mask.size, Image.AFFINE, (1, shear, -shear * height * SS / 2, 0, 1, 0),
                              resample=Image.BICUBIC)
    edge = mask.filter(ImageFilter.MaxFilter(2 * SS + 1))
    grad = to_image(vertical_gradient(width * SS, height * SS, [(0.25, fill_top), (0.75, fill_bottom)]))
    letters = Image.new("RGBA", mask.size, (0, 0, 0, 0))
    letters.paste(Image.new("RGBA", mask.size, outline + (255,)), (0, 0), edge)
    letters.paste(grad, (0, 0), mask)
    letters = finish(letters, width, height)
    return glow(letters, 3, 1.2)


def menu_logo():
    return neon_text("VEXMORA", 34, (210, 80), P["gold"], P["magenta"], P["ink"], shear=-0.25)


def menu_enter():
    width, height = 240, 50
    img, draw = canvas(width, height)
    draw.rounded_rectangle(s(3, 3, width - 3, height - 3), radius=22 * SS, fill=(20, 10, 40, 200),
                           outline=rgba("cyan"), width=3 * SS)
    img = finish(img, width, height)
    label = neon_text("PRESS ENTER", 22, (width, height), P["white"], P["cyan"], P["ink"])
    return glow(Image.alpha_composite(img, label), 2)


# --- characters --------------------------------------------------------------

def dravik(grin):
    """The player: a stout gunner with a cannon on his helmet that fires straight up."""
    width, height = 150, 200
    img, draw = canvas(width, height)
    cx = width / 2
    outline = rgba("ink")
    o = 3 * SS
    # Cannon barrel on the helmet, centred so shots leave from the top middle.
    draw.rectangle(s(cx - 11, 6, cx + 11, 60), fill=(120, 130, 160, 255), outline=outline, width=o)
    draw.rectangle(s(cx - 15, 0, cx + 15, 14), fill=(160, 170, 200, 255), outline=outline, width=o)
    draw.rectangle(s(cx - 5, 16, cx + 5, 56), fill=rgba("cyan", 200))
    # Boots and legs.
    for side in (-1, 1):
        draw.rounded_rectangle(s(cx + side * 30 - 14, 150, cx + side * 30 + 14, 188), radius=6 * SS,
                               fill=rgba("dusk"), outline=outline, width=o)
        draw.rounded_rectangle(s(cx + side * 30 - 20, 178, cx + side * 30 + 22 * (side > 0) + 10 * (side < 0),
                                 199), radius=8 * SS, fill=(50, 40, 70, 255), outline=outline, width=o)
    # Body: a round suit with a neon belt.
    draw.ellipse(s(cx - 56, 90, cx + 56, 170), fill=rgba("violet"), outline=outline, width=o)
    draw.rectangle(s(cx - 50, 140, cx + 50, 148), fill=rgba("magenta"))
    draw.ellipse(s(cx - 9, 137, cx + 9, 151), fill=rgba("gold"), outline=outline, width=2 * SS)
    # Arms raised to the helmet's handles.
    for side in (-1, 1):
        draw.line(s(cx + side * 50, 110, cx + side * 66, 80, cx + side * 50, 58), fill=rgba("violet"),
                  width=16 * SS, joint="curve")
        draw.ellipse(s(cx + side * 50 - 11, 48, cx + side * 50 + 11, 70), fill=rgba("skin"), outline=outline,
                     width=2 * SS)
    # Head and helmet.
    draw.ellipse(s(cx - 42, 44, cx + 42, 124), fill=rgba("skin"), outline=outline, width=o)
    draw.chord(s(cx - 46, 40, cx + 46, 112), 180, 360, fill=(70, 80, 120, 255), outline=outline, width=o)
    draw.rectangle(s(cx - 46, 72, cx + 46, 80), fill=(70, 80, 120, 255), outline=outline, width=2 * SS)
    if grin:
        # Squinting eyes and a wide toothy grin, plus a muzzle flash: the shot just left.
        for side in (-1, 1):
            draw.arc(s(cx + side * 17 - 10, 84, cx + side * 17 + 10, 98), 200, 340, fill=outline, width=4 * SS)
        draw.chord(s(cx - 30, 92, cx + 30, 122), 0, 180, fill=(255, 255, 255, 255), outline=outline, width=o)
        draw.line(s(cx - 28, 101, cx + 28, 101), fill=outline, width=2 * SS)
        for tx in range(-20, 21, 10):
            draw.line(s(cx + tx, 101, cx + tx, 115), fill=outline, width=SS)
        draw.ellipse(s(cx - 16, -10, cx + 16, 14), fill=rgba("gold", 230))
        draw.ellipse(s(cx - 8, -4, cx + 8, 8), fill=(255, 255, 255, 255))
    else:
        for side in (-1, 1):
            draw.ellipse(s(cx + side * 17 - 7, 84, cx + side * 17 + 7, 100), fill=(255, 255, 255, 255),
                         outline=outline, width=2 * SS)
            draw.ellipse(s(cx + side * 17 - 3, 89, cx + side * 17 + 3, 97), fill=outline)
        draw.arc(s(cx - 14, 100, cx + 14, 114), 20, 160, fill=outline, width=3 * SS)
    return glow(finish(img, width, height), 2, 0.6)


def morvok(frame):
    """The enemy: a one-eyed slime blob that wobbles between two frames."""
    size = 84
    img, draw = canvas(size, size)
    outline = rgba("ink")
    o = 3 * SS
    c = size / 2
    squash = 3 if frame else 0
    # Tentacles hanging below, swinging the other way on the second frame.
    swing = 6 if frame else -6
    for i, tx in enumerate((-22, -8, 8, 22)):
        sway = swing if i % 2 == 0 else -swing
        draw.line(s(c + tx, 60, c + tx + sway * 0.5, 70, c + tx + sway, 80), fill=rgba("slime"),
                  width=8 * SS, joint="curve")
        draw.ellipse(s(c + tx + sway - 4, 76, c + tx + sway + 4, 84), fill=rgba("lime"))
    # Body.
    draw.ellipse(s(6 - squash, 8 + squash, size - 6 + squash, 70 - squash), fill=rgba("slime"),
                 outline=outline, width=o)
    draw.ellipse(s(16, 14 + squash, 40, 28 + squash), fill=rgba("lime", 200))
    # Horns.
    for side in (-1, 1):
        draw.polygon(s(c + side * 18, 16, c + side * 30, 0, c + side * 28, 20), fill=rgba("magenta"),
                     outline=outline)
    # One big eye looking down at the player, half shut on the second frame.
    draw.ellipse(s(c - 16, 20, c + 16, 50), fill=(255, 255, 255, 255), outline=outline, width=o)
    draw.ellipse(s(c - 7, 32, c + 7, 48), fill=rgba("magenta"))
    draw.ellipse(s(c - 3, 38, c + 3, 45), fill=outline)
    if frame:
        draw.chord(s(c - 17, 19, c + 17, 51), 180, 360, fill=rgba("moss"), outline=outline, width=o)
        draw.ellipse(s(c - 12, 54, c + 12, 66), fill=outline)
        draw.rectangle(s(c - 8, 54, c + 8, 58), fill=(255, 255, 255, 255))
    else:
        draw.arc(s(c - 12, 50, c + 12, 64), 20, 160, fill=outline, width=3 * SS)
    return glow(finish(img, size, size), 2, 0.5)


def bullet():
    width, height = 20, 44
    img, draw = canvas(width, height)
    draw.ellipse(s(1, 1, width - 1, height - 1), fill=rgba("magenta", 210))
    draw.ellipse(s(4, 3, width - 4, height - 6), fill=rgba("cyan"))
    draw.ellipse(s(7, 5, width - 7, height - 14), fill=(255, 255, 255, 255))
    return glow(finish(img, width, height), 1.5)


# --- credit pictures ---------------------------------------------------------
# The splash draws these with a red tint, so the lettering is white and light
# grey: the tint multiplies, and only light pixels come out in its colour.

def lettering(text, size, box):
    width, height = box
    img, draw = canvas(width, height)
    draw.text((width * SS / 2 + 3 * SS, height * SS / 2 + 3 * SS), text, font=font(size),
              fill=(90, 90, 90, 200), anchor="mm")
    draw.text((width * SS / 2, height * SS / 2), text, font=font(size), fill=(255, 255, 255, 255), anchor="mm")
    return finish(img, width, height)


def madeby():
    return lettering("made by", 64, (360, 110))


def madeby_team():
    width, height = 520, 220
    img = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    # A small lantern emblem above the name.
    icon, draw = canvas(width, height)
    cx = width / 2
    draw.arc(s(cx - 14, 4, cx + 14, 30), 180, 360, fill=(255, 255, 255, 255), width=4 * SS)
    draw.rounded_rectangle(s(cx - 22, 16, cx + 22, 80), radius=8 * SS, outline=(255, 255, 255, 255),
                           width=5 * SS, fill=(150, 150, 150, 120))
    draw.ellipse(s(cx - 9, 34, cx + 9, 64), fill=(255, 255, 255, 255))
    img = Image.alpha_composite(img, finish(icon, width, height))
    name = lettering("NIGHT LANTERN", 52, (width, 80))
    img.alpha_composite(name, (0, 88))
    tag = lettering("g a m e s", 30, (width, 44))
    img.alpha_composite(tag, (0, 170))
    return img


def main():
    genlib.save_png(menu_background().convert("RGB").convert("RGBA"), "sprites", "bg_menu.png")
    genlib.save_png(battlefield().convert("RGB").convert("RGBA"), "sprites", "battlefield.png")
    genlib.save_png(menu_logo(), "sprites", "menu_logo.png")
    genlib.save_png(menu_enter(), "sprites", "menu_enter.png")
    genlib.save_png(dravik(False), "sprites", "dravik.png")
    genlib.save_png(dravik(True), "sprites", "dravik_grin.png")
    genlib.save_png(morvok(0), "sprites", "morvok.png")
    genlib.save_png(morvok(1), "sprites", "morvok2.png")
    genlib.save_png(bullet(), "sprites", "bullet.png")
    genlib.save_png(madeby(), "fonts", "prebaked", "prebaked_madeby.png")
    genlib.save_png(madeby_team(), "fonts", "prebaked", "prebaked_madeby2.png")
    print("sprites: done")


if __name__ == "__main__":
    main()
