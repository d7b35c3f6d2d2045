#!/usr/bin/env python3
"""Writes the committed previews of the heroine into demo/tools/heroine/previews/:

    walk_strip.png   the 16 walk frames, seen from her side and from the front
    stand.png        the standing mesh turned to six facings, in both skins
    placement.png    both meshes at the start-up placement on a 320 x 240 screen, and
                     her size at five depths (the numbers are printed as well)

Run after make_heroine.py:  python3 demo/tools/heroine/make_previews.py
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import preview as P  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
ASSETS = os.path.join(ROOT, "demo", "assets", "root")
OUT = os.path.join(HERE, "previews")
FONT = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 9)

NEAR = (0, 260000, 900000)     # a close placement: feet at (160, 207), about 145 pixels tall


def render(mesh, frame, position, rotation, skin=0, size=(P.SCREEN_W, P.SCREEN_H)):
    pic = P._backdrop() if size == (P.SCREEN_W, P.SCREEN_H) else Image.new("RGB", size, (80, 88, 104))
    info = P.draw_mesh(pic, mesh, frame, position, rotation, skin)
    return pic, info


def strip(mesh, rotation, frames, crop):
    tiles = [render(mesh, f, NEAR, rotation)[0].crop(crop) for f in frames]
    w, h = tiles[0].size
    out = Image.new("RGB", (w * len(tiles), h))
    for i, t in enumerate(tiles):
        out.paste(t, (i * w, 0))
    return out


def label(img, text):
    ImageDraw.Draw(img).text((3, 2), text, font=FONT, fill=(255, 255, 255))
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    walk = P.load_mesh(os.path.join(ASSETS, "Maren_anim.Qem"))
    stand = P.load_mesh(os.path.join(ASSETS, "Maren_3.Qem"))
    frames = range(walk.frame_count)
    side = strip(walk, (2144, 1024, 0), frames, (120, 55, 210, 215))
    front = strip(walk, (2144, 2048, 0), frames, (120, 55, 210, 215))
    sheet = Image.new("RGB", (side.size[0], side.size[1] * 2))
    sheet.paste(label(side, "Maren_anim.Qem frames 0-15, rotation (2144, 1024, 0)"), (0, 0))
    sheet.paste(label(front, "rotation (2144, 2048, 0)"), (0, side.size[1]))
    sheet.save(os.path.join(OUT, "walk_strip.png"), optimize=True)

    turns = [2048, 2560, 3072, 0, 1024, 1536]
    tiles = []
    for skin in (0, 1):
        for ay in turns:
            tiles.append(label(render(stand, 0, NEAR, (2144, ay, 0), skin)[0].crop((110, 55, 210, 215)),
                               "skin %d  y %d" % (skin, ay)))
    w, h = tiles[0].size
    sheet = Image.new("RGB", (w * len(turns), h * 2))
    for i, t in enumerate(tiles):
        sheet.paste(t, ((i % len(turns)) * w, (i // len(turns)) * h))
    sheet = sheet.resize((sheet.size[0] * 2, sheet.size[1] * 2), Image.NEAREST)
    sheet.save(os.path.join(OUT, "stand.png"), optimize=True)

    # The start-up placement, then her height at a range of depths.
    pic, info = render(stand, 0, P.DEFAULT_POSITION, P.DEFAULT_ROTATION)
    P.draw_mesh(pic, walk, 3, (98303, 65535, 1966050), P.DEFAULT_ROTATION)
    label(pic, "start-up placement (-196605, 65535, 1966050)\nrotation (2144, 1876, 0); walk frame 3 at x + 294908")
    print("start-up placement: feet at (%.1f, %.1f), box %s" % (info["feet"] + (info["bbox"],)))
    depths = [1000000, 1500000, 2000000, 3000000, 4500000]
    row = Image.new("RGB", (P.SCREEN_W, P.SCREEN_H), (70, 78, 96))
    d = ImageDraw.Draw(row)
    for i, z in enumerate(depths):
        x = -120 + 60 * i
        # Keep her feet on screen row 200 at this depth: y = (200 - 120) x (z + 2^19) / 480.
        y = int(80 * (z + 524288) / 480)
        pos = (int(x * (z + 524288) / 480), y, z)
        inf = P.draw_mesh(row, stand, 0, pos, (2144, 2048, 0))
        hpx = inf["bbox"][3] - inf["bbox"][1] + 1 if inf["bbox"] else 0
        d.text((160 + x - 14, 206), "z %d" % (z // 1000), font=FONT, fill=(255, 255, 255))
        d.text((160 + x - 14, 218), "%d px" % hpx, font=FONT, fill=(255, 255, 255))
        print("z %8d: %3d pixels tall (bbox %s)" % (z, hpx, inf["bbox"]))
    d.text((3, 2), "standing, feet on row 200; z in thousands", font=FONT, fill=(255, 255, 255))
    both = Image.new("RGB", (P.SCREEN_W * 2, P.SCREEN_H))
    both.paste(pic, (0, 0))
    both.paste(row, (P.SCREEN_W, 0))
    both = both.resize((both.size[0] * 2, both.size[1] * 2), Image.NEAREST)
    both.save(os.path.join(OUT, "placement.png"), optimize=True)


if __name__ == "__main__":
    main()
