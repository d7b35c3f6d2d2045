"""Draws demo/contact_sheet.png: every background with its walk graph, exits and zones,
and the heroine preview at the four calibrated corners.

The heroine is drawn by her own preview renderer (demo/tools/heroine/preview.py, the
renderer's transform and projection) at each corner, placed by the level's PlaceAt; when
that renderer or her mesh is missing, a silhouette of the assumed 1.7 m figure stands
there instead.  Usage: contact_sheet.py [out.png [demo dir with the heroine]]
"""

import json
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

import world as W
from camera import WORLD_SCALE, kit_project, place_at, KIT_UNITS_PER_METRE
import calibrate

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.normpath(os.path.join(HERE, "..", ".."))
GFX = os.path.join(DEMO, "assets", "graphics")
SCALE = 2  # each background is drawn at twice its size


def load_json():
    with open(os.path.join(HERE, "levels.json")) as f:
        return json.load(f)


def silhouette(draw, corners, sx, sy, colour):
    """The assumed heroine: feet at the level point of (sx, sy), 1.7 m up the mesh."""
    pos = place_at(corners, int(sx * WORLD_SCALE), int(sy * WORLD_SCALE))
    fx, fy = kit_project(pos)
    pitch = math.radians((corners[0]["ang"][0] - calibrate.ANG_UPRIGHT) * 360.0 / 4096.0)
    h = calibrate.HEROINE_HEIGHT_M * KIT_UNITS_PER_METRE
    head = (pos[0], pos[1] - h * math.cos(pitch), pos[2] - h * math.sin(pitch))
    hx, hy = kit_project(head)
    height = fy - hy
    w = height * 0.22
    pts = [(fx - w / 2, fy), (fx + w / 2, fy), (fx + w * 0.3, hy + height * 0.2),
           (fx - w * 0.3, hy + height * 0.2)]
    draw.polygon([(x * SCALE, y * SCALE) for x, y in pts], fill=colour)
    r = height * 0.09 * SCALE
    draw.ellipse((hx * SCALE - r, (hy + height * 0.1) * SCALE - r,
                  hx * SCALE + r, (hy + height * 0.1) * SCALE + r), fill=colour)
    draw.line((fx * SCALE - 6, fy * SCALE, fx * SCALE + 6, fy * SCALE), fill=(255, 255, 0), width=1)


def heroine_preview(media):
    """The heroine's preview renderer (demo/tools/heroine/preview.py) and her standing
    mesh, both under the demo directory `media`; None when they are not there."""
    path = os.path.join(media, "tools", "heroine")
    mesh = os.path.join(media, "assets", "root", "Maren_3.Qem")
    if not (os.path.isdir(path) and os.path.exists(mesh)):
        return None
    sys.path.insert(0, path)
    import preview  # demo/tools/heroine/preview.py
    return preview, preview.load_mesh(mesh)


def draw_heroines(back, corners, hero):
    """The standing heroine at the four corners (clamped onto the screen), facing us,
    placed by the level's PlaceAt and drawn with the renderer's own arithmetic."""
    preview, mesh = hero
    for c in corners:
        sx = min(max(c["screen"][0] / WORLD_SCALE, 4), 315)
        sy = min(max(c["screen"][1] / WORLD_SCALE, 4), 235)
        p3d, ang = preview.place_at([dict(pos=k["pos"], ang=k["ang"], screen=k["screen"]) for k in corners],
                                    int(sx * WORLD_SCALE), int(sy * WORLD_SCALE))
        position, rotation = preview.heroine_transform(p3d, ang, 180.0)
        preview.draw_mesh(back, mesh, 0, position, rotation)


def draw_sprites(back, scene):
    """Object sprites at their places, as the scene draws them while not yet taken."""
    path = os.path.join(DEMO, "src", "scenes", "%05u.ini" % scene)
    if not os.path.exists(path):
        return
    for line in open(path, encoding="latin-1"):
        if line.lower().startswith("object"):
            f = line.split("=", 1)[1].split()
            spt = os.path.join(GFX, "spt_%03u.png" % int(f[0]))
            if f[7] != "-1" and os.path.exists(spt):
                back.paste(Image.open(spt).convert("RGB"), (int(f[7]), int(f[8])))


def panel(scene, info, font, hero):
    back = Image.open(os.path.join(GFX, "back_%05u.png" % scene)).convert("RGB")
    draw_sprites(back, scene)
    lv = info.get(str(scene))
    if lv and hero:
        draw_heroines(back, lv["corners"], hero)
    fore = os.path.join(GFX, "fore_%05u.png" % scene)
    if os.path.exists(fore):
        f = Image.open(fore).convert("RGBA")
        back = Image.alpha_composite(back.convert("RGBA"), f).convert("RGB")
    img = back.resize((320 * SCALE, 240 * SCALE), Image.NEAREST).convert("RGBA")
    over = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(over)
    if lv:
        wps = lv["waypoints"]
        for i, w in enumerate(wps):
            for k in w["neighbours"]:
                a = (w["x"] / WORLD_SCALE * SCALE, w["y"] / WORLD_SCALE * SCALE)
                b = (wps[k]["x"] / WORLD_SCALE * SCALE, wps[k]["y"] / WORLD_SCALE * SCALE)
                d.line((a, b), fill=(80, 255, 120, 200), width=2)
        for i, w in enumerate(wps):
            x, y = w["x"] / WORLD_SCALE * SCALE, w["y"] / WORLD_SCALE * SCALE
            d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=(80, 255, 120, 255))
            d.text((x + 5, y - 12), str(i), fill=(200, 255, 200, 255), font=font)
        for e in lv["exits"]:
            x, y, rr = (e["x"] / WORLD_SCALE * SCALE, e["y"] / WORLD_SCALE * SCALE,
                        e["radius"] / WORLD_SCALE * SCALE)
            col = (255, 90, 60, 255) if e["condition"] != 0 else (160, 160, 160, 255)
            d.ellipse((x - rr, y - rr, x + rr, y + rr), outline=col, width=2)
            d.text((x - rr, y + rr), "%s c%d" % (e["target"], e["condition"]), fill=col, font=font)
        x0, y0, x1, y1 = lv["rect"]
        d.rectangle((x0 * SCALE, y0 * SCALE, x1 * SCALE, y1 * SCALE), outline=(255, 255, 0, 160))
        if not hero:
            for c in lv["corners"]:
                sx, sy = c["screen"][0] / WORLD_SCALE, c["screen"][1] / WORLD_SCALE
                silhouette(d, lv["corners"], min(max(sx, 0), 319), min(max(sy, 0), 239),
                           (40, 40, 60, 200))
    for name, b in info["boxes"].get(str(scene), {}).items():
        d.rectangle(tuple(v * SCALE for v in b), outline=(90, 170, 255, 220))
        d.text((b[0] * SCALE + 2, b[1] * SCALE + 1), name, fill=(150, 200, 255, 255), font=font)
    for n, a in info["anims"].items():
        if a[0] == scene:
            d.rectangle((a[1] * SCALE, a[2] * SCALE, (a[1] + a[3]) * SCALE, (a[2] + a[4]) * SCALE),
                        outline=(255, 0, 255, 200))
            d.text((a[1] * SCALE + 2, a[2] * SCALE + 2), "anim %s" % n, fill=(255, 120, 255, 255), font=font)
    if os.path.exists(fore):
        # show the overlay's opaque pixels with a faint tint
        f = Image.open(fore).convert("RGBA").resize(img.size, Image.NEAREST)
        mask = f.split()[3].point(lambda a: 60 if a > 128 else 0)
        img.paste(Image.new("RGBA", img.size, (255, 200, 0, 255)), (0, 0), mask)
    img = Image.alpha_composite(img, over)
    d2 = ImageDraw.Draw(img)
    title = "%05u" % scene
    if lv:
        title += "  feet<=%.1fpx size<=%.0f%%" % (lv["calibration"]["feet_px"], lv["calibration"]["size_pct"])
    d2.rectangle((0, 0, 330, 20), fill=(0, 0, 0, 180))
    d2.text((4, 3), title, fill=(255, 255, 255, 255), font=font)
    return img


def main(out=os.path.join(DEMO, "contact_sheet.png"), media=DEMO):
    """media: a demo directory holding tools/heroine/ and assets/root/Maren_3.Qem."""
    info = load_json()
    hero = heroine_preview(media)
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12)
    except OSError:
        font = ImageFont.load_default()
    scenes = [W.JETTY, W.YARD, W.TOWER_BASE, W.STORE, W.SHELF, W.LAMP_ROOM,
              W.COTTAGE, W.FERRY, W.HELP, W.THE_END]
    scenes = [s for s in scenes if os.path.exists(os.path.join(GFX, "back_%05u.png" % s))]
    cols = 2
    rows = (len(scenes) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * 320 * SCALE, rows * 240 * SCALE), (20, 20, 20))
    for i, s in enumerate(scenes):
        sheet.paste(panel(s, info, font, hero).convert("RGB"), ((i % cols) * 320 * SCALE, (i // cols) * 240 * SCALE))
    sheet.quantize(256, dither=Image.Dither.NONE).save(out, optimize=True)
    print("wrote", out, sheet.size)


if __name__ == "__main__":
    main(*sys.argv[1:])
