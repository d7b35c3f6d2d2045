"""In-game interface pictures: the inventory bar, its open button and the notebook frame.

`make_all(save)` paints them and hands each to save(img, name, drawn_at, notes, group).
"""

from PIL import Image, ImageDraw

import style as S

BAR_W, BAR_H = 320, 39          # the bar picture; the game draws (0, 0)-(320, 39) of it
SLOT_X = [48 + 32 * k for k in range(7)]
NOTE_W, NOTE_H = 94, 180


def eye_icon(img, centre, half_w, half_h):
    d = ImageDraw.Draw(img)
    x, y = centre
    pts = []
    for i in range(21):
        t = i / 20.0
        pts.append((x - half_w + 2 * half_w * t, y - half_h * (1 - (2 * t - 1) ** 2)))
    for i in range(21):
        t = i / 20.0
        pts.append((x + half_w - 2 * half_w * t, y + half_h * (1 - (2 * t - 1) ** 2)))
    d.polygon(pts, fill=S.PARCH_LIGHT, outline=S.INK)
    r = half_h - 1
    d.ellipse([x - r, y - r, x + r, y + r], fill=(40, 90, 120), outline=(10, 20, 30))
    d.point((x, y), fill=(0, 0, 0))
    d.point((x - 1, y - 1), fill=(255, 255, 255))


def inventory_bar():
    body = S.wood(BAR_W, 33, seed=71, base=(84, 50, 26))
    img = Image.new("RGBA", (BAR_W, BAR_H), (0, 0, 0, 0))
    img.paste(body, (0, 0))
    rgb = img.convert("RGB")
    d = ImageDraw.Draw(rgb)
    # Menu button (x 0-31, y 0-15) and divine eye button (x 0-31, y 16-32).
    S.plate(rgb, (1, 1, 30, 14), radius=2, seed=72)
    S.engraved_text(rgb, (16, 8), "Menu", S.font("DejaVuSans-Bold", 8))
    S.plate(rgb, (1, 17, 30, 31), radius=2, seed=73)
    eye_icon(rgb, (16, 24), 10, 5)
    # Scroll arrows (x 32-48 and 272-288).
    for box, direction in (((33, 2, 47, 30), "left"), ((273, 2, 287, 30), "right")):
        S.plate(rgb, box, radius=3, seed=74)
        S.arrow(d, ((box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0), 5, direction)
    # Seven object wells, 32 x 32 each, objects drawn at (48 + 32k, 0).
    for x in SLOT_X:
        S.recess(rgb, (x + 1, 1, x + 30, 30), depth=1, fill=(40, 24, 12))
    # Close button (x 300-319, y 0-20).
    S.plate(rgb, (301, 1, 318, 19), radius=3, seed=75)
    S.arrow(d, (309.5, 10), 5, "up")
    img = rgb.convert("RGBA")
    # Brass rail and a shadow that fades over the scene (y 33-38).
    px = img.load()
    for x in range(BAR_W):
        px[x, 33] = S.BRASS_HI + (255,)
        px[x, 34] = S.BRASS_MID + (255,)
        px[x, 35] = S.BRASS_LO + (255,)
        for i, a in enumerate((130, 70, 30)):
            px[x, 36 + i] = (0, 0, 0, a)
    return img


def open_button():
    """Drawn at (320 - 20, 0) while the bar is closed: a brass tab hanging from the top
    edge with a down arrow; covers the toggle area x 300-319, y 0-20."""
    w, h = 20, 21
    rgb = Image.new("RGB", (w, h), (0, 0, 0))
    S.plate(rgb, (0, -4, 19, 20), radius=4, seed=76)
    d = ImageDraw.Draw(rgb)
    S.arrow(d, (9.5, 9.5), 5, "down")
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, -5, w - 1, h - 1], 4, fill=255)
    img = rgb.convert("RGBA")
    img.putalpha(mask)
    return img


def notebook_frame():
    """The open notebook, 94 x 180: a leather-bound page headed "Topics" with one ruled
    line under each 20-pixel row (rows start at y 20)."""
    page = S.parchment(NOTE_W, NOTE_H, seed=81, edge=10)
    d = ImageDraw.Draw(page)
    d.rectangle([0, 0, NOTE_W - 1, NOTE_H - 1], outline=(60, 30, 14), width=3)
    d.rectangle([3, 3, NOTE_W - 4, NOTE_H - 4], outline=S.BRASS_LO)
    for c in ((4, 4), (NOTE_W - 5, 4), (4, NOTE_H - 5), (NOTE_W - 5, NOTE_H - 5)):
        S.rivet(page, c, 2)
    d.text((NOTE_W // 2, 11), "Topics", font=S.font("DejaVuSerif-Bold", 10), fill=S.INK_RED, anchor="mm")
    for k in range(8):
        y = 20 + 20 * k + 19
        if y < NOTE_H - 4:
            d.line([(8, y), (NOTE_W - 8, y)], fill=(176, 146, 100))
    d.line([(8, 19), (NOTE_W - 8, 19)], fill=S.INK_RED)
    img = page.convert("RGBA")
    px = img.load()
    # Round the outer corners.
    for (cx, cy) in ((0, 0), (NOTE_W - 1, 0), (0, NOTE_H - 1), (NOTE_W - 1, NOTE_H - 1)):
        px[cx, cy] = (0, 0, 0, 0)
    return img


def make_all(save):
    bar_notes = ("drawn clipped to (0, 0)-(320, 39); menu button x 0-31 y 0-15; divine eye button "
                 "x 0-31 y 16-32; scroll left x 32-48 y 0-32; seven object wells at x 48, 80, 112, 144, "
                 "176, 208, 240 (32 x 32, y 0-31; slots hit 49-271); scroll right x 272-288 y 0-32; "
                 "close button x 300-319 y 0-20; brass rail y 33-35, fading shadow y 36-38")
    save(inventory_bar(), "inv_inv_fond.png", (0, 0), bar_notes, "Inventory bar")
    save(open_button(), "inv_inv_open_button.png", "(320 - width, 0) = (300, 0)",
         "20 x 21 with alpha; exactly the toggle area x 300-319 y 0-20", "Inventory bar")
    save(notebook_frame(), "note_notebook.png", (0, 0),
         "94 x 180 with alpha, the panel and tap area x 0-94 y 0-180; header \"Topics\" y 3-18; "
         "row k at y 20 + 20k (ruled line at y 39 + 20k), titles drawn at (4, 20 + 20k); "
         "eight rows fit", "Notebook")


INDEX_TAIL = [
    "## Pictures made with the story (for the makers of scenes)",
    "",
    "- `inv_%03u.png` (object pictures): 32 x 32 with alpha, drawn at (48 + 32 slot, 0) over a",
    "  dark well of x 1-30 y 1-30; keep the object inside that well.",
    "- `note_%03u.png` (topic titles): 94 x 24 with alpha, drawn at (4, 20 + 20 k). Keep the",
    "  text inside x 4-86 and y 3-18 of the title (the page's ruled line falls on y 19), on a",
    "  transparent ground; DejaVu Serif Bold 10 in dark brown ink (52, 30, 14) matches the",
    "  page's \"Topics\" header.",
    "",
    "## Font",
    "",
    "- `font.bmp` (made by `demo/tools/font/make_font.py`, not by this tool): a 24-bit BMP of",
    "  1418 x 15 holding 256 glyphs, glyph n for Latin-1 code n; line height 15 (the top row",
    "  is the marker row). Light letters with a dark shadow on the key colour 0xFF00FF;",
    "  codes 0-31 and 127-159 are blank glyphs one column wide, the space is 3 columns.",
]
