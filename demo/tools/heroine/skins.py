"""Paints the heroine's 128 x 128 texture atlas in two outfits.

Each body part of make_heroine.py takes one rectangle of the atlas: u runs once round
the part with her front in the middle of the rectangle (the seam at her back), v from
the part's top (0) to its bottom. "travel" is her own texture (a green travelling coat,
red scarf, brown boots); "normal" is the second skin the game switches to (a blue dress
with a white blouse, white stockings, black shoes).
"""

import numpy as np
from PIL import Image, ImageDraw

SIZE = 128

R_HEAD = (0, 0, 64, 32)
R_HAIR = (64, 0, 128, 32)
R_TORSO = (0, 32, 64, 64)
R_PELVIS = (64, 32, 128, 40)
R_SKIRT = (64, 40, 128, 64)
R_UPPER = (0, 64, 32, 80)
R_FORE = (32, 64, 64, 80)
R_HAND = (64, 64, 80, 80)
R_NECK = (80, 64, 96, 80)
R_THIGH = (0, 80, 32, 96)
R_SHIN = (32, 80, 64, 96)
R_FOOT = (64, 80, 96, 96)

SKIN = (238, 196, 160)
SKIN_SHADE = (214, 166, 132)
HAIR = (124, 56, 28)
HAIR_DARK = (84, 34, 16)
HAIR_LIGHT = (170, 90, 46)

OUTFITS = {
    "travel": {
        "coat": (52, 92, 58), "coat_dark": (32, 60, 38), "trim": (200, 160, 70),
        "scarf": (176, 40, 34), "scarf_dark": (128, 26, 22), "belt": (92, 56, 28),
        "legs": (70, 48, 36), "boot": (116, 70, 36), "boot_dark": (70, 40, 20),
        "sleeve_top": (52, 92, 58), "fore": (52, 92, 58), "cuff": (200, 160, 70),
        "neck": (176, 40, 34),
    },
    "normal": {
        "coat": (54, 86, 160), "coat_dark": (34, 56, 112), "trim": (240, 240, 232),
        "scarf": (246, 246, 240), "scarf_dark": (210, 210, 204), "belt": (34, 56, 112),
        "legs": (236, 236, 230), "boot": (30, 28, 34), "boot_dark": (12, 12, 16),
        "sleeve_top": (246, 246, 240), "fore": SKIN, "cuff": SKIN,
        "neck": SKIN,
    },
}


def rect_fill(d, r, colour):
    d.rectangle([r[0], r[1], r[2] - 1, r[3] - 1], fill=colour)


def noise(img, amount, seed):
    rng = np.random.RandomState(seed)
    a = np.asarray(img, np.float32)
    a = a + rng.uniform(-amount, amount, a.shape[:2])[..., None]
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "RGB")


def paint_head(d):
    x0, y0, x1, y1 = R_HEAD
    rect_fill(d, R_HEAD, SKIN)
    w, h = x1 - x0, y1 - y0
    cx = x0 + w // 2
    # Hair: the crown, the back of the head and locks framing the face.
    for x in range(x0, x1):
        u = (x - x0 + 0.5) / w
        off = abs(u - 0.5)
        if off > 0.3:
            bottom = 0.9
        elif off > 0.17:
            bottom = 0.62
        else:
            bottom = 0.36 + 0.06 * (off / 0.17)
        yb = y0 + int(bottom * h)
        d.line([(x, y0), (x, yb)], fill=HAIR)
        if x % 3 == 0:
            d.line([(x, y0 + 2), (x, yb - 1)], fill=HAIR_DARK)
    # Face: brows, eyes, nose, cheeks and mouth.
    for ex in (cx - 6, cx + 5):
        d.line([(ex - 1, y0 + 14), (ex + 2, y0 + 14)], fill=HAIR_DARK)
        d.rectangle([ex - 1, y0 + 16, ex + 2, y0 + 18], fill=(250, 250, 250))
        d.rectangle([ex, y0 + 16, ex + 1, y0 + 18], fill=(60, 90, 60))
        d.point((ex, y0 + 16), fill=(20, 20, 20))
        d.point((ex + 1, y0 + 16), fill=(20, 20, 20))
    d.line([(cx, y0 + 18), (cx, y0 + 20)], fill=SKIN_SHADE)
    for ch in (cx - 8, cx + 7):
        d.rectangle([ch, y0 + 20, ch + 1, y0 + 21], fill=(236, 160, 140))
    d.line([(cx - 2, y0 + 23), (cx + 2, y0 + 23)], fill=(170, 60, 60))
    d.point((cx, y0 + 24), fill=(200, 110, 100))
    # Chin shading.
    d.line([(cx - 6, y1 - 2), (cx + 6, y1 - 2)], fill=SKIN_SHADE)


def paint_hair(d):
    x0, y0, x1, y1 = R_HAIR
    rect_fill(d, R_HAIR, HAIR)
    for x in range(x0, x1):
        if x % 3 == 0:
            d.line([(x, y0), (x, y1 - 1)], fill=HAIR_DARK)
        elif x % 5 == 1:
            d.line([(x, y0 + 4), (x, y0 + 11)], fill=HAIR_LIGHT)


def paint_torso(d, o):
    x0, y0, x1, y1 = R_TORSO
    w, h = x1 - x0, y1 - y0
    cx = x0 + w // 2
    rect_fill(d, R_TORSO, o["coat"])
    for x in range(x0, x1, 8):
        d.line([(x, y0 + 10), (x, y1 - 1)], fill=o["coat_dark"])
    # Collar or scarf round the neck and over the shoulders (the first ring band).
    d.rectangle([x0, y0, x1 - 1, y0 + 7], fill=o["scarf"])
    d.line([(x0, y0 + 7), (x1 - 1, y0 + 7)], fill=o["scarf_dark"])
    # The front: a scarf end (travel) or a bow (normal), buttons and lapels.
    d.polygon([(cx - 3, y0 + 7), (cx + 3, y0 + 7), (cx + 2, y0 + 17), (cx - 2, y0 + 15)], fill=o["scarf"])
    for by in (y0 + 19, y0 + 23):
        d.rectangle([cx - 1, by, cx, by + 1], fill=o["trim"])
    d.line([(cx - 8, y0 + 8), (cx - 3, y0 + 20)], fill=o["coat_dark"])
    d.line([(cx + 8, y0 + 8), (cx + 3, y0 + 20)], fill=o["coat_dark"])
    # Belt at the waist.
    d.rectangle([x0, y1 - 4, x1 - 1, y1 - 1], fill=o["belt"])
    d.rectangle([cx - 2, y1 - 4, cx + 1, y1 - 1], fill=o["trim"])


def paint_skirt(d, o):
    rect_fill(d, R_PELVIS, o["coat"])
    x0, y0, x1, y1 = R_SKIRT
    rect_fill(d, R_SKIRT, o["coat"])
    for x in range(x0, x1, 4):
        d.line([(x, y0 + 3), (x, y1 - 1)], fill=o["coat_dark"])
    d.rectangle([x0, y1 - 4, x1 - 1, y1 - 2], fill=o["trim"])
    d.line([(x0, y1 - 1), (x1 - 1, y1 - 1)], fill=o["coat_dark"])


def paint_limbs(d, o):
    x0, y0, x1, y1 = R_UPPER
    rect_fill(d, R_UPPER, o["sleeve_top"])
    d.line([(x0, y0 + 1), (x1 - 1, y0 + 1)], fill=o["coat_dark"] if o["sleeve_top"] == o["coat"] else (200, 200, 196))
    x0, y0, x1, y1 = R_FORE
    rect_fill(d, R_FORE, o["fore"])
    if o["fore"] != SKIN:
        d.rectangle([x0, y1 - 4, x1 - 1, y1 - 1], fill=o["cuff"])
    else:
        d.rectangle([x0, y0, x1 - 1, y0 + 2], fill=o["sleeve_top"])
    rect_fill(d, R_HAND, SKIN)
    x0, y0, x1, y1 = R_HAND
    for fx in range(x0 + 5, x0 + 12, 2):
        d.line([(fx, y0 + 10), (fx, y1 - 2)], fill=SKIN_SHADE)
    rect_fill(d, R_NECK, o["neck"])
    x0, y0, x1, y1 = R_THIGH
    rect_fill(d, R_THIGH, o["legs"])
    x0, y0, x1, y1 = R_SHIN
    rect_fill(d, R_SHIN, o["legs"])
    if o["boot"] != (30, 28, 34):
        # Knee boots: leather from a folded cuff down to the ankle.
        d.rectangle([x0, y0 + 4, x1 - 1, y1 - 1], fill=o["boot"])
        d.rectangle([x0, y0 + 4, x1 - 1, y0 + 6], fill=o["boot_dark"])
        for x in range(x0 + 2, x1, 7):
            d.line([(x, y0 + 8), (x, y1 - 2)], fill=o["boot_dark"])
    else:
        d.rectangle([x0, y1 - 2, x1 - 1, y1 - 1], fill=o["boot"])
    x0, y0, x1, y1 = R_FOOT
    rect_fill(d, R_FOOT, o["boot"])
    cx = (x0 + x1) // 2
    # The sole runs along the middle of the rectangle (the underside of the foot).
    d.rectangle([cx - 4, y0, cx + 3, y1 - 1], fill=o["boot_dark"])
    d.line([(x0, y0), (x1 - 1, y0)], fill=o["boot_dark"])


def paint(outfit):
    o = OUTFITS[outfit]
    img = Image.new("RGB", (SIZE, SIZE), (200, 0, 200))
    d = ImageDraw.Draw(img)
    paint_head(d)
    paint_hair(d)
    paint_torso(d, o)
    paint_skirt(d, o)
    paint_limbs(d, o)
    img = noise(img, 6, 3 if outfit == "travel" else 4)
    return img
