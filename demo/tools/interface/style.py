"""Painting helpers shared by the interface pictures: dark wood, brass and parchment.

Every texture is drawn from a fixed random seed, so running the tools twice gives the
same bytes. Pictures are PIL images in RGB or RGBA; sizes are screen pixels of the
320 x 240 display.
"""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"

# Palette (R, G, B).
WOOD_DARK = (34, 20, 11)
WOOD_MID = (74, 44, 24)
BRASS_HI = (246, 222, 150)
BRASS_MID = (196, 150, 66)
BRASS_LO = (104, 70, 26)
BRASS_SHADOW = (52, 32, 12)
INK = (52, 30, 14)
INK_RED = (128, 30, 18)
PARCH_LIGHT = (236, 220, 178)
PARCH_DARK = (196, 164, 110)


def font(name, size):
    """A DejaVu face by file stem ("DejaVuSerif-Bold") at a pixel size."""
    return ImageFont.truetype(FONT_DIR + name + ".ttf", size)


def smooth_noise(w, h, cell, seed):
    """Value noise in [0, 1]: random values on a grid of `cell` pixels, bicubically
    interpolated to w x h."""
    rng = np.random.RandomState(seed)
    gw, gh = max(2, w // cell + 2), max(2, h // cell + 2)
    grid = (rng.rand(gh, gw) * 255).astype(np.uint8)
    img = Image.fromarray(grid, "L").resize((gw * cell, gh * cell), Image.BICUBIC)
    return np.asarray(img, dtype=np.float32)[:h, :w] / 255.0


def wood(w, h, seed=1, vertical=False, base=WOOD_MID, dark=WOOD_DARK):
    """Dark planks: wavy grain lines along x (or y), plank seams every 60 pixels."""
    if vertical:
        return wood(h, w, seed, False, base, dark).transpose(Image.Transpose.ROTATE_90)
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    warp = smooth_noise(w, h, 24, seed) * 9.0 + smooth_noise(w, h, 7, seed + 1) * 2.0
    grain = 0.5 + 0.5 * np.sin((ys + warp) * 1.3)
    grain = grain ** 3
    fine = smooth_noise(w, h, 2, seed + 2)
    t = 0.55 * grain + 0.25 * fine + 0.2 * smooth_noise(w, h, 40, seed + 3)
    seam = (np.mod(ys + 30, 60) < 1.0).astype(np.float32)
    t = t * (1.0 - 0.8 * seam)
    b = np.array(base, np.float32)
    d = np.array(dark, np.float32)
    rgb = d + (b - d) * t[..., None]
    return Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8), "RGB")


def parchment(w, h, seed=5, edge=18):
    """Aged paper: blotches, fibres and darker burnt edges."""
    blot = smooth_noise(w, h, 30, seed) * 0.6 + smooth_noise(w, h, 9, seed + 1) * 0.4
    fibre = smooth_noise(w, h, 2, seed + 2)
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    d = np.minimum(np.minimum(xs, w - 1 - xs), np.minimum(ys, h - 1 - ys))
    edge_t = np.clip(d / float(edge), 0.0, 1.0) ** 0.6
    t = (0.35 + 0.45 * blot + 0.2 * fibre) * (0.55 + 0.45 * edge_t)
    lo = np.array(PARCH_DARK, np.float32) * 0.75
    hi = np.array(PARCH_LIGHT, np.float32)
    rgb = lo + (hi - lo) * np.clip(t, 0, 1)[..., None]
    return Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8), "RGB")


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def brass_fill(w, h, pressed=False, dull=False, seed=11):
    """A brass plate's face: a vertical gradient with brushed streaks."""
    ys = np.linspace(0.0, 1.0, h, dtype=np.float32)[:, None]
    if pressed:
        ramp = 0.35 + 0.35 * ys
    else:
        ramp = 1.0 - 0.75 * ys
    ramp = np.repeat(ramp, w, axis=1)
    streak = smooth_noise(w, h, 3, seed)[..., None] * 0.12
    hi = np.array(BRASS_HI, np.float32)
    lo = np.array(BRASS_LO, np.float32)
    rgb = lo + (hi - lo) * np.clip(ramp[..., None] + streak - 0.06, 0, 1)
    if dull:
        grey = rgb.mean(axis=2, keepdims=True)
        rgb = (rgb * 0.35 + grey * 0.65) * 0.62
    return Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8), "RGB")


def bevel(draw, box, up=True, width=1):
    """Light top-left and dark bottom-right edges (reversed when pressed)."""
    x0, y0, x1, y1 = box
    hi, lo = (BRASS_HI, BRASS_SHADOW) if up else (BRASS_SHADOW, BRASS_HI)
    for i in range(width):
        draw.line([(x0 + i, y1 - i), (x0 + i, y0 + i), (x1 - i, y0 + i)], fill=hi)
        draw.line([(x0 + i, y1 - i), (x1 - i, y1 - i), (x1 - i, y0 + i)], fill=lo)


def plate(img, box, pressed=False, dull=False, radius=3, seed=11):
    """Draws a bevelled brass plate into img (RGB) inside box (inclusive corners)."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0 + 1, y1 - y0 + 1
    face = brass_fill(w, h, pressed, dull, seed)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius, fill=255)
    # A soft dark shadow below and right of the plate.
    shadow = Image.new("L", img.size, 0)
    ImageDraw.Draw(shadow).rounded_rectangle([x0 + 1, y0 + 2, x1 + 2, y1 + 2], radius, fill=150)
    shadow = shadow.filter(ImageFilter.GaussianBlur(1.2))
    img.paste(Image.new("RGB", img.size, (10, 6, 2)), (0, 0), shadow)
    img.paste(face, (x0, y0), mask)
    d = ImageDraw.Draw(img)
    edge_hi = BRASS_HI if not pressed else BRASS_SHADOW
    edge_lo = BRASS_SHADOW if not pressed else BRASS_MID
    if dull:
        edge_hi, edge_lo = (120, 110, 96), (30, 26, 22)
    d.rounded_rectangle([x0, y0, x1, y1], radius, outline=(40, 24, 8))
    d.line([(x0 + radius, y0 + 1), (x1 - radius, y0 + 1)], fill=edge_hi)
    d.line([(x0 + 1, y0 + radius), (x0 + 1, y1 - radius)], fill=edge_hi)
    d.line([(x0 + radius, y1 - 1), (x1 - radius, y1 - 1)], fill=edge_lo)
    d.line([(x1 - 1, y0 + radius), (x1 - 1, y1 - radius)], fill=edge_lo)


def engraved_text(img, centre, text, fnt, pressed=False, dull=False, colour=None):
    """Text cut into brass: dark letters with a light lower edge, centred on centre."""
    d = ImageDraw.Draw(img)
    cx, cy = centre
    if pressed:
        cx, cy = cx + 1, cy + 1
    if colour is None:
        colour = (150, 40, 10) if pressed else INK
        if dull:
            colour = (70, 64, 56)
    light = (255, 236, 170) if not dull else (110, 104, 96)
    d.text((cx, cy + 1), text, font=fnt, fill=light, anchor="mm")
    d.text((cx, cy), text, font=fnt, fill=colour, anchor="mm")


def raised_text(img, pos, text, fnt, fill=BRASS_HI, shadow=(12, 6, 2), anchor="la", spread=1):
    """Text standing out from a dark surface: a shadow below-right, then the text."""
    d = ImageDraw.Draw(img)
    x, y = pos
    for dx in range(1, spread + 1):
        d.text((x + dx, y + dx), text, font=fnt, fill=shadow, anchor=anchor)
    d.text((x, y), text, font=fnt, fill=fill, anchor=anchor)


def gold_title(img, centre, text, fnt):
    """A large brass title with a dark outline and a vertical gold gradient."""
    w, h = img.size
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).text(centre, text, font=fnt, fill=255, anchor="mm")
    outline = mask.filter(ImageFilter.MaxFilter(3))
    img.paste(Image.new("RGB", (w, h), (20, 10, 4)), (0, 0), outline)
    bbox = mask.getbbox() or (0, 0, w, h)
    grad = Image.new("RGB", (w, h))
    gd = ImageDraw.Draw(grad)
    top, bot = bbox[1], max(bbox[3], bbox[1] + 1)
    for y in range(h):
        t = min(1.0, max(0.0, (y - top) / float(bot - top)))
        c = lerp(BRASS_HI, BRASS_LO, t) if t < 0.55 else lerp(BRASS_MID, BRASS_HI, (t - 0.55) / 0.45 * 0.6)
        gd.line([(0, y), (w, y)], fill=c)
    img.paste(grad, (0, 0), mask)


def recess(img, box, depth=2, fill=(24, 14, 8)):
    """A dark well cut into the surface (inclusive box), darker at its top-left rim."""
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    d.rectangle(box, fill=fill)
    for i in range(depth):
        d.line([(x0 + i, y1 - i), (x0 + i, y0 + i), (x1 - i, y0 + i)], fill=(8, 4, 2))
        d.line([(x0 + i + 1, y1 - i), (x1 - i, y1 - i), (x1 - i, y0 + i + 1)], fill=BRASS_LO)


def brass_frame(img, box, width=2):
    """A thin brass moulding just outside box (inclusive)."""
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    for i in range(1, width + 1):
        c = lerp(BRASS_HI, BRASS_LO, (i - 1) / max(1, width - 1) if width > 1 else 0.3)
        d.rectangle([x0 - i, y0 - i, x1 + i, y1 + i], outline=c)
    d.rectangle([x0 - width - 1, y0 - width - 1, x1 + width + 1, y1 + width + 1], outline=(20, 10, 4))


def vignette(img, strength=0.55):
    """Darkens the picture towards its corners."""
    w, h = img.size
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    r = np.sqrt(((xs - w / 2) / (w / 2)) ** 2 + ((ys - h / 2) / (h / 2)) ** 2) / math.sqrt(2)
    f = 1.0 - strength * np.clip(r, 0, 1) ** 2
    a = np.asarray(img.convert("RGB"), np.float32) * f[..., None]
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "RGB")


def panel(img, box, seed=5, edge=10):
    """A parchment sheet pasted into img with a thin dark border and a drop shadow."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0 + 1, y1 - y0 + 1
    shadow = Image.new("L", img.size, 0)
    ImageDraw.Draw(shadow).rectangle([x0 + 3, y0 + 3, x1 + 3, y1 + 3], fill=170)
    shadow = shadow.filter(ImageFilter.GaussianBlur(2.5))
    img.paste(Image.new("RGB", img.size, (6, 3, 1)), (0, 0), shadow)
    img.paste(parchment(w, h, seed, edge), (x0, y0))
    ImageDraw.Draw(img).rectangle(box, outline=(70, 44, 20))


def rivet(img, centre, r=2):
    d = ImageDraw.Draw(img)
    x, y = centre
    d.ellipse([x - r, y - r, x + r, y + r], fill=BRASS_MID, outline=(30, 18, 6))
    d.point((x - r // 2, y - r // 2), fill=BRASS_HI)


def round_button(img, centre, radius, pressed=False):
    """A round brass knob-button with a bevelled rim."""
    x, y = centre
    w = h = radius * 2 + 1
    face = brass_fill(w, h, pressed)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).ellipse([0, 0, w - 1, h - 1], fill=255)
    shadow = Image.new("L", img.size, 0)
    ImageDraw.Draw(shadow).ellipse([x - radius + 1, y - radius + 2, x + radius + 2, y + radius + 2], fill=170)
    img.paste(Image.new("RGB", img.size, (8, 4, 2)), (0, 0), shadow.filter(ImageFilter.GaussianBlur(1.2)))
    img.paste(face, (x - radius, y - radius), mask)
    d = ImageDraw.Draw(img)
    d.ellipse([x - radius, y - radius, x + radius, y + radius], outline=(36, 20, 6))
    d.arc([x - radius + 1, y - radius + 1, x + radius - 1, y + radius - 1], 180, 270,
          fill=BRASS_HI if not pressed else BRASS_SHADOW)
    d.arc([x - radius + 1, y - radius + 1, x + radius - 1, y + radius - 1], 0, 90,
          fill=BRASS_SHADOW if not pressed else BRASS_HI)


def arrow(draw, centre, size, direction, fill=INK):
    """A filled triangle pointing "left", "right", "up" or "down"."""
    x, y = centre
    s = size
    pts = {
        "left": [(x - s, y), (x + s * 0.7, y - s), (x + s * 0.7, y + s)],
        "right": [(x + s, y), (x - s * 0.7, y - s), (x - s * 0.7, y + s)],
        "up": [(x, y - s), (x - s, y + s * 0.7), (x + s, y + s * 0.7)],
        "down": [(x, y + s), (x - s, y - s * 0.7), (x + s, y - s * 0.7)],
    }[direction]
    draw.polygon(pts, fill=fill)


def supersample(w, h, scale, paint):
    """Runs paint(draw, scale) on an RGBA canvas scale times larger and shrinks it:
    smooth edges for small alpha pictures."""
    big = Image.new("RGBA", (w * scale, h * scale), (0, 0, 0, 0))
    paint(ImageDraw.Draw(big), scale)
    return big.resize((w, h), Image.LANCZOS)
