"""Renders the story's pictures into demo/assets/graphics/.

  back_%05u.png   backgrounds (the scene without its takeable objects)
  fore_%05u.png   foreground overlays (the near objects, alpha = their coverage)
  spt_%03u.png    object sprites: the scene with the object, cropped (opaque, so they
                  match the background whether or not a colour key is applied)

Usage: render.py [scene ...]   (all scenes by default).  Needs povray, python3-pil.
"""

import os
import subprocess
import sys
import tempfile

from PIL import Image

import scenes_pov as S
import world as W
from povrender import render, write_pov

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.normpath(os.path.join(HERE, "..", ".."))
GFX = os.path.join(DEMO, "assets", "graphics")

SCENES = {
    W.JETTY: S.jetty, W.YARD: S.yard, W.TOWER_BASE: S.tower_base, W.STORE: S.store,
    W.LAMP_ROOM: S.lamp_room, W.SHELF: S.shelf, W.COTTAGE: S.cottage, W.FERRY: S.ferry,
}
FOREGROUNDS = (W.JETTY, W.YARD, W.TOWER_BASE, W.STORE, W.LAMP_ROOM)
SPRITES = {W.JETTY: [("matches", W.OBJ_MATCHES)],
           W.SHELF: [("oilcan", W.OBJ_OILCAN), ("spectacles", W.OBJ_SPECTACLES)]}


def render_alpha(camera, body):
    """Render with an alpha channel (+UA) and return the alpha as a PIL 'L' image."""
    tmp = tempfile.mkdtemp(prefix="k2pov")
    pov = os.path.join(tmp, "m.pov")
    out = os.path.join(tmp, "m.png")
    with open(pov, "w") as f:
        f.write(S.COMMON + camera.pov() + body)
    subprocess.run(["povray", "+I" + pov, "+O" + out, "+W320", "+H240", "-D", "-V", "+UA",
                    "+FN", "-GA", "+A0.1", "+AM2", "+R3"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    img = Image.open(out).convert("RGBA").split()[3]
    img.load()
    os.remove(pov)
    os.remove(out)
    os.rmdir(tmp)
    return img


def build(scene):
    fn = SCENES[scene]
    cam = W.CAMERAS[scene]
    base_variant = "base" if scene in SPRITES else "full"
    write_pov("back_%05u" % scene, cam, fn(base_variant))
    back = render(cam, fn(base_variant))
    if scene == W.SHELF:
        back = shelf_hint(back)
    back.save(os.path.join(GFX, "back_%05u.png" % scene), optimize=True)
    if scene in SPRITES:
        full = render(cam, fn("full"))
        for thing, obj in SPRITES[scene]:
            x1, y1, x2, y2 = W.screen_box(scene, thing, 3)
            full.crop((x1, y1, x2 + 1, y2 + 1)).save(
                os.path.join(GFX, "spt_%03u.png" % obj), optimize=True)
    if scene in FOREGROUNDS:
        alpha = render_alpha(cam, fn("mask"))
        fore = back.convert("RGBA")
        fore.putalpha(alpha)
        fore.save(os.path.join(GFX, "fore_%05u.png" % scene), optimize=True)


def shelf_hint(img):
    """The close-up's way back: a darker strip at the bottom with an arrow."""
    from PIL import ImageDraw
    img = img.copy()
    d = ImageDraw.Draw(img, "RGBA")
    d.rectangle((0, 208, 319, 239), fill=(0, 0, 0, 110))
    d.polygon([(152, 216), (168, 216), (160, 232)], fill=(230, 210, 160, 230))
    return img


def main(args):
    os.makedirs(GFX, exist_ok=True)
    scenes = [int(a) for a in args] or list(SCENES)
    for s in scenes:
        build(s)
        print("rendered", s)


if __name__ == "__main__":
    main(sys.argv[1:])
