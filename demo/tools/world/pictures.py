"""The story's interface pictures, into demo/assets/graphics/:

  inv_%03u.png      inventory pictures (32 x 32, alpha), rendered objects
  note_%03u.png     notebook topic titles (94 x 24, alpha), ink on the notebook's paper
  zoom_*.png        help page backgrounds (320 x 240, alpha): a paper card with the object
  spt_tick.png, spt_here.png, spt_tagback.png   help page sprites (opaque)
  back_90600.png    the help scene (how to play), back_10900.png  the end card

Needs povray and python3-pil; fonts: DejaVu (fonts-dejavu-core).
"""

import os
import subprocess
import tempfile

import numpy as np

from PIL import Image, ImageDraw, ImageFilter, ImageFont

import scenes_pov as S
import world as W
from camera import Camera
from povrender import render

HERE = os.path.dirname(os.path.abspath(__file__))
GFX = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "graphics"))
FONT_DIR = "/usr/share/fonts/truetype/dejavu/"

PAPER = (226, 212, 178)
INK = (52, 38, 28)
INK_RED = (140, 40, 30)
RIM = (250, 240, 215)      # the pale rim around a bag picture
OUTLINE = (28, 18, 10)     # its dark outline
NOTE_WIDTH = 86    # the widest a notebook title may be (the ruled lines are 80 wide)

OBJECTS = {
    W.OBJ_JOURNAL: r"""
box { <-0.5,-0.06,-0.7>, <0.5,0.06,0.7> pigment { rgb <0.35,0.18,0.12> } finish { specular 0.2 } }
box { <-0.47,-0.05,-0.67>, <0.49,0.05,0.69> pigment { rgb <0.9,0.86,0.74> } translate <0.02,0,0> }
box { <-0.52,-0.07,-0.72>, <-0.42,0.07,0.72> pigment { rgb <0.30,0.15,0.10> } }
cylinder { <0.2,0.07,-0.72>, <0.2,0.07,0.72>, 0.02 pigment { rgb <0.6,0.1,0.1> } }
rotate x*-50 rotate y*25""",
    W.OBJ_KEY: r"""
union { torus { 0.25, 0.06 rotate x*90 translate <-0.55,0,0> }
  cylinder { <-0.3,0,0>, <0.6,0,0>, 0.05 }
  box { <0.45,-0.22,-0.03>, <0.52,0,0.03> } box { <0.3,-0.16,-0.03>, <0.37,0,0.03> }
  texture { Brass } }
box { <-0.85,-0.32,-0.01>, <-0.62,-0.12,0.01> pigment { rgb <0.7,0.15,0.1> } rotate z*-20 }
rotate y*-20 rotate x*-20""",
    W.OBJ_OILCAN: r"""
union {
  cylinder { <0,-0.5,0>, <0,0.3,0>, 0.4 }
  cone { <0,0.3,0>, 0.4, <0,0.5,0>, 0.12 }
  cylinder { <0.15,0.3,0>, <0.65,0.7,0>, 0.04 }
  torus { 0.22, 0.035 rotate x*90 translate <-0.45,0,0> }
  texture { Brass } }
rotate y*-20 rotate x*-15""",
    W.OBJ_MATCHES: r"""
box { <-0.6,-0.15,-0.4>, <0.6,0.15,0.4> pigment { rgb <0.75,0.16,0.12> } finish { specular 0.4 } }
box { <-0.45,0.15,-0.25>, <0.45,0.155,0.25> pigment { rgb <0.95,0.85,0.4> } }
cylinder { <-0.2,0.2,0.5>, <0.5,0.2,0.5>, 0.02 pigment { rgb <0.9,0.8,0.6> } }
sphere { <-0.22,0.2,0.5>, 0.04 pigment { rgb <0.5,0.1,0.1> } }
rotate x*-45 rotate y*30""",
    W.OBJ_SPECTACLES: r"""
union { torus { 0.3, 0.07 rotate x*90 translate <-0.36,0,0> } torus { 0.3, 0.07 rotate x*90 translate <0.36,0,0> }
  cylinder { <-0.08,0.05,0>, <0.08,0.05,0>, 0.05 }
  cylinder { <-0.66,0.02,0>, <-0.8,0.05,0.6>, 0.04 } cylinder { <0.66,0.02,0>, <0.8,0.05,0.6>, 0.04 }
  texture { Brass } }
disc { <-0.36,0,0>, z, 0.3 pigment { rgbf <0.85,0.95,1,0.8> } }
disc { <0.36,0,0>, z, 0.3 pigment { rgbf <0.85,0.95,1,0.8> } }
rotate y*-15 rotate x*-25""",
}


def font(size, bold=False, serif=True):
    name = ("DejaVuSerif" if serif else "DejaVuSans") + ("-Bold" if bold else "") + ".ttf"
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def render_object(obj, size):
    """The object alone, lit warmly, on a transparent background (RGBA)."""
    cam = Camera((0.0, 0.0, -4.2), (0.0, 0.0, 0.0))
    body = ("light_source { <-3,4,-6> color rgb <1,0.9,0.75>*1.2 }\n"
            "light_source { <4,1,-3> color rgb <0.5,0.55,0.75>*0.5 }\n"
            "object { union { %s } }\n" % OBJECTS[obj])
    tmp = tempfile.mkdtemp(prefix="k2obj")
    pov = os.path.join(tmp, "o.pov")
    out = os.path.join(tmp, "o.png")
    with open(pov, "w") as f:
        f.write(S.COMMON + cam.pov() + body)
    subprocess.run(["povray", "+I" + pov, "+O" + out, "+W%d" % (size * 4 // 3), "+H%d" % size,
                    "-D", "-V", "+UA", "+FN", "-GA", "+A0.1", "+AM2", "+R3"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    img = Image.open(out).convert("RGBA")
    img.load()
    os.remove(pov)
    os.remove(out)
    os.rmdir(tmp)
    box = img.getbbox()
    return img.crop(box) if box else img


def fit(img, w, h):
    img = img.copy()
    img.thumbnail((w, h), Image.LANCZOS)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.paste(img, ((w - img.width) // 2, (h - img.height) // 2), img)
    return out


def paper(w, h, seed=0):
    """A sheet of slightly mottled paper with a darker edge (RGBA, opaque)."""
    base = Image.new("RGB", (w, h), PAPER)
    rng = np.random.default_rng(1234 + seed)
    noise = Image.fromarray(np.clip(rng.normal(128, 18, (h, w)), 0, 255).astype(np.uint8), "L")
    base = Image.blend(base, Image.new("RGB", (w, h), (200, 185, 150)), 0.15)
    base = Image.composite(base, Image.new("RGB", (w, h), (190, 172, 135)), noise.point(lambda v: 200 + v // 5))
    d = ImageDraw.Draw(base)
    d.rectangle((0, 0, w - 1, h - 1), outline=(120, 95, 60), width=2)
    return base.convert("RGBA")


def inventory():
    """The bag's pictures.  A new object is announced by blinking its picture with a red
    disc averaged over it, which halves every contrast and tints it red: each object is
    drawn bright, with a dark outline and a pale rim around that, so that its shape stays
    plain against any scene, also under the blink."""
    for obj in OBJECTS:
        img = fit(render_object(obj, 96), 26, 26)
        body = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
        body.paste(img, (3, 3), img)
        alpha = body.split()[3].point(lambda a: 255 if a > 60 else 0)
        dark = alpha.filter(ImageFilter.MaxFilter(3))
        rim = dark.filter(ImageFilter.MaxFilter(3))
        out = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
        out.paste(Image.new("RGBA", (32, 32), RIM + (255,)), (0, 0), rim)
        out.paste(Image.new("RGBA", (32, 32), OUTLINE + (255,)), (0, 0), dark)
        out.alpha_composite(brighten(body))
        out.save(os.path.join(GFX, "inv_%03u.png" % obj), optimize=True)


def brighten(img, floor=70):
    """Lifts the dark parts of a picture (RGBA) so that no covered pixel is darker than
    floor in any channel's sum share; the outline stays the darkest thing drawn."""
    a = np.asarray(img).astype(np.float64)
    rgb = a[..., :3]
    rgb = floor + rgb * (255 - floor) / 255.0
    a[..., :3] = rgb
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "RGBA")


def notes():
    """Ink on the notebook's own paper: the title picture is transparent around the text,
    which stays inside the frame (drawn at x 4, the frame's border starts at x 90).  Every
    title is set in one size, the largest at which the longest fits."""
    f = None
    for size in range(11, 6, -1):
        f = ImageFont.truetype(os.path.join(FONT_DIR, "DejaVuSerifCondensed-Bold.ttf"), size)
        if max(f.getlength(title) for title in W.TOPICS.values()) <= NOTE_WIDTH:
            break
    for topic, title in W.TOPICS.items():
        img = Image.new("RGBA", (94, 24), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.text((43, 10), title, font=f, fill=INK_RED if topic == 99 else INK, anchor="mm")
        img.save(os.path.join(GFX, "note_%03u.png" % topic), optimize=True)


def card(title, lines, obj=None, close=False, seed=0):
    """A help page: a paper card over a dimmed scene, with the object drawn large."""
    img = Image.new("RGBA", (320, 240), (0, 0, 0, 110))
    p = paper(280, 200, seed)
    img.paste(p, (20, 20))
    d = ImageDraw.Draw(img)
    d.text((36, 28), title, font=font(15, bold=True), fill=INK)
    d.line((36, 48, 250, 48), fill=(120, 95, 60), width=1)
    if close:
        d.ellipse((270, 24, 294, 44), outline=INK, width=2)
        d.line((276, 28, 288, 40), fill=INK, width=2)
        d.line((288, 28, 276, 40), fill=INK, width=2)
    return img, d


def help_pages():
    f = font(10)
    fb = font(10, bold=True)
    # journal page one
    img, d = card("Survey journal", [], close=True)
    d.text((80, 56), "Entry one. Gull Rock, evening.", font=fb, fill=INK)
    d.text((80, 68), "(tap to read it aloud)", font=font(9), fill=(110, 90, 60))
    for i, task in enumerate(["Find the keeper", "Get into the tower", "Light the lamp"]):
        y = 92 + 24 * i
        d.rectangle((64, y, 80, y + 16), outline=INK, width=1)
        d.text((88, y + 2), task, font=f, fill=INK)
    d.text((232, 192), "page 2 >", font=fb, fill=INK_RED)
    img.save(os.path.join(GFX, "zoom_journal1.png"), optimize=True)
    # journal page two: the map
    img, d = card("Map of Gull Rock", [], close=True)
    d.polygon([(60, 150), (90, 80), (150, 58), (215, 70), (262, 110), (250, 160), (200, 180), (120, 178)],
              fill=(205, 190, 150), outline=INK)
    # "you are here" (spt_here.png at MAP_HERE) points down at the jetty's dot from above;
    # the jetty's name sits low beside the dot, below the marker's last row
    jx, jy = W.MAP_JETTY
    for (x, y, label, dy) in [(118, 74, "tower", -6), (108, 118, "cottage", -6),
                              (170, 118, "storehouse", -6), (jx, jy, "jetty", -2)]:
        d.ellipse((x - 3, y - 3, x + 3, y + 3), fill=INK)
        d.text((x + 6, y + dy), label, font=f, fill=INK)
    d.text((34, 192), "< page 1", font=fb, fill=INK_RED)
    d.text((150, 192), "tap the jetty to go there", font=font(8), fill=(110, 90, 60))
    img.save(os.path.join(GFX, "zoom_journal2.png"), optimize=True)
    # one page per object
    texts = {
        W.OBJ_KEY: ("The lighthouse key", "Heavy brass, with a red tag.", "Tap the tag to turn it over."),
        W.OBJ_OILCAN: ("A can of lamp oil", "Full, and heavy with it.", "Tap the can to shake it."),
        W.OBJ_MATCHES: ("A tin of matches", "Dry, thank goodness.", "Tap the tin to strike one."),
        W.OBJ_SPECTACLES: ("Tobias's spectacles", "Thick lenses, bent wire.", "Tap them to look closer."),
    }
    names = {W.OBJ_KEY: "key", W.OBJ_OILCAN: "oilcan", W.OBJ_MATCHES: "matches", W.OBJ_SPECTACLES: "spectacles"}
    for obj, (title, line1, line2) in texts.items():
        img, d = card(title, [])
        pic = fit(render_object(obj, 240), 140, 100)
        img.paste(pic, (90, 62), pic)
        d.text((36, 172), line1, font=f, fill=INK)
        d.text((36, 186), line2, font=font(9), fill=(110, 90, 60))
        d.text((200, 200), "tap elsewhere to close", font=font(8), fill=(110, 90, 60))
        img.save(os.path.join(GFX, "zoom_%s.png" % names[obj]), optimize=True)
    # sprites: the tick, the "you can go here" mark, the tag's back
    tick = Image.new("RGB", (16, 16), PAPER)
    dt = ImageDraw.Draw(tick)
    dt.rectangle((0, 0, 15, 15), outline=INK)
    dt.line((3, 8, 7, 12, 13, 3), fill=INK_RED, width=2)
    tick.save(os.path.join(GFX, "spt_tick.png"), optimize=True)
    here = Image.new("RGB", (24, 20), (205, 190, 150))
    dh = ImageDraw.Draw(here)
    dh.polygon([(12, 18), (4, 4), (20, 4)], fill=INK_RED)   # the tip at HERE_AT + (12, 18)
    here.save(os.path.join(GFX, "spt_here.png"), optimize=True)
    key_bg = Image.open(os.path.join(GFX, "zoom_key.png")).convert("RGB")
    tag = key_bg.crop((60, 92, 141, 145))
    dg = ImageDraw.Draw(tag)
    dg.rounded_rectangle((8, 8, 72, 44), 5, fill=(170, 40, 30), outline=INK)
    dg.text((40, 26), "TOWER", font=font(11, bold=True), fill=(245, 230, 200), anchor="mm")
    tag.save(os.path.join(GFX, "spt_tagback.png"), optimize=True)


def help_scene():
    """back_90600.png: how to play, drawn on the journal's paper over the island at dusk."""
    bg = Image.open(os.path.join(GFX, "back_%05u.png" % W.FERRY)).convert("RGBA").filter(ImageFilter.GaussianBlur(2))
    img = bg.copy()
    p = paper(292, 196)
    img.paste(p, (14, 10))
    d = ImageDraw.Draw(img)
    d.text((160, 24), "How to play", font=font(16, bold=True), fill=INK, anchor="mm")
    # The narration's subtitle box covers the rows from about 180 down (two or three
    # lines above row 230), so the way back is said under the title, and the rows end
    # above the box.
    d.text((160, 42), "Tap anywhere to return to the menu.", font=font(9, bold=True), fill=INK_RED,
           anchor="mm")
    rows = [
        ("Walk", "Tap the ground: Maren walks there."),
        ("Use", "Tap a door, a thing or a person."),
        ("Bag", "The tab at the top right opens it."),
        ("Give", "Drag an object from the bag onto the scene."),
        ("Talk", "Pick a topic in the notebook; tap beside it to leave."),
        ("Eye", "The eye in the bag names what lies under the stylus;"),
        ("", "let go over an object to read its page."),
        ("Menu", "The corner of the open bag, top left."),
    ]
    y = 56
    for k, v in rows:
        d.text((26, y), k, font=font(9, bold=True), fill=INK_RED)
        d.text((62, y), v, font=font(9), fill=INK)
        y += 15
    img.convert("RGB").save(os.path.join(GFX, "back_%05u.png" % W.HELP), optimize=True)


def end_card():
    cam = Camera((-3.0, 3.0, -22.0), (1.0, 9.0, 20.0))
    body = S.NIGHT_SKY + S.sea(-1.0, colour="<0.05,0.08,0.14>") + r"""
sphere { <1.5,-8,22>, 10 scale <1.6,1,1> texture { Stone } }
light_source { <-20, 30, -20> color rgb <0.3,0.35,0.55>*0.8 }
cone { <0,0,0>, 0.3, <0,0,60>, 6 pigment { rgbt <1,0.9,0.6,0.75> } finish { ambient 1 diffuse 0 } no_shadow
  rotate y*-120 translate <1.5,15.2,22> }
""" + S.lighthouse(1.5, 22.0, 14.0, 1.0, 1.6)
    img = render(cam, body).convert("RGBA")
    over = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(over)
    d.rectangle((0, 150, 319, 239), fill=(0, 0, 0, 150))
    d.rectangle((0, 211, 319, 233), fill=(0, 0, 0, 90))   # under the way back: darker still
    d.text((160, 172), "The End", font=font(22, bold=True), fill=(245, 225, 170, 255), anchor="mm")
    d.text((160, 198), "The Lamp on Gull Rock  -  a Korvane 2 demo", font=font(10), fill=(235, 225, 205, 255), anchor="mm")
    d.text((160, 222), "Tap to return to the menu", font=font(10, bold=True), fill=(250, 240, 215, 255), anchor="mm")
    Image.alpha_composite(img, over).convert("RGB").save(os.path.join(GFX, "back_%05u.png" % W.THE_END), optimize=True)


def main():
    os.makedirs(GFX, exist_ok=True)
    inventory()
    notes()
    help_pages()
    help_scene()
    end_card()


if __name__ == "__main__":
    main()
