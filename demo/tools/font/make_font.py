#!/usr/bin/env python3
"""Renders the subtitle font "font.bmp" and a preview of it.

Run:  python3 demo/tools/font/make_font.py
Needs Debian's python3-pil, python3-numpy and fonts-dejavu-core.

The picture is a 24-bit BMP holding 256 glyphs side by side, glyph n drawing character
code n (Latin-1). The top row is a marker row that the game does not draw: it is
non-key above each glyph's columns and the colour key 0xFF00FF in the single column
that ends each glyph. Below it, glyph pixels are light letters with a dark shadow below them on
the key colour, so that the game's colour-keyed text drawing shows them cleanly over
any background. The line height is the picture's height. Codes without a printable
character (0-31, 127-159) are blank glyphs one column wide.

The preview reads the BMP back by the same column-scanning rule the game uses and sets
sample subtitles with it, which checks that exactly 256 glyphs are found.
"""

import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
OUT_BMP = os.path.join(ROOT, "demo", "assets", "graphics", "font.bmp")
OUT_PREVIEW = os.path.join(ROOT, "demo", "tools", "font", "previews", "font_preview.png")

FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SIZE = 10                     # pixel size of the face
KEY = (255, 0, 255)
MARK = (0, 0, 0)              # marker row above glyph columns (any colour but the key)
TEXT = (250, 244, 226)        # letter colour
EDGE = (18, 12, 8)            # outline colour
SPACE_WIDTH = 3               # columns of the space glyph (the game adds 1 of spacing)
GLYPHS = 256


def printable(code):
    return 32 <= code <= 126 or 160 <= code <= 255


def glyph_char(code):
    if code == 173:           # soft hyphen: show a hyphen
        return "-"
    return bytes([code]).decode("latin-1")


def render_glyph(fnt, code, ascent, rows):
    """Returns an RGB array rows x w for one glyph (without the marker row)."""
    if not printable(code):
        return np.array([[KEY]] * rows, dtype=np.uint8).reshape(rows, 1, 3)
    ch = glyph_char(code)
    if ch in (" ", "\xa0"):
        return np.tile(np.array(KEY, np.uint8), (rows, SPACE_WIDTH, 1))
    advance = int(round(fnt.getlength(ch)))
    pad = 4
    canvas = Image.new("L", (advance + 2 * pad + 8, rows), 0)
    # The baseline sits at row `ascent`; the row below the descent holds the shadow.
    ImageDraw.Draw(canvas).text((pad, ascent), ch, font=fnt, fill=255, anchor="ls")
    cov = np.asarray(canvas, np.float32) / 255.0
    ink = cov > 0.28
    # A shadow one pixel below and below-right of the letter, kept inside the letter's
    # own columns so that the glyphs stay as narrow as the letters (the game puts one
    # column of spacing between glyphs).
    shadow = np.zeros_like(ink)
    shadow[1:, :] |= ink[:-1, :]
    shadow[1:, 1:] |= ink[:-1, :-1]
    cols = np.where(ink.any(axis=0))[0]
    if cols.size == 0:
        return np.tile(np.array(KEY, np.uint8), (rows, max(1, advance), 1))
    left, right = cols[0], cols[-1]
    cov, ink, shadow = cov[:, left:right + 1], ink[:, left:right + 1], shadow[:, left:right + 1]
    t = np.clip((cov - 0.28) / 0.55, 0.0, 1.0)[..., None]
    letter = np.array(EDGE, np.float32) + (np.array(TEXT, np.float32) - np.array(EDGE, np.float32)) * t
    out = np.tile(np.array(KEY, np.float32), (rows, right - left + 1, 1))
    out[shadow] = np.array(EDGE, np.float32)
    out[ink] = letter[ink]
    return np.clip(out, 0, 255).astype(np.uint8)


def build():
    fnt = ImageFont.truetype(FACE, SIZE)
    ascent, descent = fnt.getmetrics()
    # Rows: ascent (accents included), descent, one row of shadow.
    rows = ascent + descent + 1
    glyphs = [render_glyph(fnt, c, ascent, rows) for c in range(GLYPHS)]
    width = sum(g.shape[1] + 1 for g in glyphs)
    height = rows + 1
    pic = np.tile(np.array(KEY, np.uint8), (height, width, 1))
    x = 0
    for g in glyphs:
        w = g.shape[1]
        pic[0, x:x + w] = MARK
        pic[1:, x:x + w] = g
        x += w + 1            # the key column that ends the glyph
    return Image.fromarray(pic, "RGB")


def read_font(img):
    """The game's rule: runs of columns whose top-row pixel is not the key, each ended
    by a key column. Returns the list of (x, width)."""
    a = np.asarray(img.convert("RGB"))
    top = [tuple(p) != KEY for p in a[0]]
    runs, x, n = [], 0, len(top)
    while x < n:
        if top[x]:
            start = x
            while x < n and top[x]:
                x += 1
            runs.append((start, x - start))
        x += 1
    return runs


def draw_text(canvas, font_img, runs, pos, text, spacing=1):
    a = np.asarray(font_img.convert("RGB"))
    x, y = pos
    for ch in text:
        code = ord(ch) if ord(ch) < 256 else ord("?")
        gx, gw = runs[code]
        for cy in range(1, a.shape[0]):
            for cx in range(gw):
                p = tuple(a[cy, gx + cx])
                if p != KEY and 0 <= x + cx < canvas.size[0] and 0 <= y + cy - 1 < canvas.size[1]:
                    canvas.putpixel((x + cx, y + cy - 1), p)
        x += gw + spacing
    return x - pos[0]


def text_width(runs, text, spacing=1):
    return sum(runs[ord(c) if ord(c) < 256 else 63][1] + spacing for c in text)


def preview(font_img):
    runs = read_font(font_img)
    if len(runs) != GLYPHS:
        sys.exit("font.bmp holds %d glyphs, not %d" % (len(runs), GLYPHS))
    h = font_img.size[1]
    screen = Image.new("RGB", (320, 240), (0, 0, 0))
    # A stand-in scene: a sky-to-floor gradient.
    d = ImageDraw.Draw(screen)
    for y in range(240):
        c = (int(60 + 80 * y / 240), int(90 + 60 * y / 240), int(140 - 60 * y / 240))
        d.line([(0, y), (320, y)], fill=c)
    samples = ["ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789",
               "abcdefghijklmnopqrstuvwxyz .,;:!?'\"()-",
               "\u00c0\u00c9\u00ce\u00d5\u00dc \u00e0\u00e9\u00ee\u00f5\u00fc \u00e7\u00f1\u00df "
               "\u00ab\u00bb \u00a9 \u00b0 \u00bd \u00a3 \u00bf\u00a1"]
    y = 6
    for s in samples:
        draw_text(screen, font_img, runs, (10, y), s)
        y += h + 2
    # A subtitle laid out as the game does: lines no wider than 300 pixels, the box
    # from (4, top - 4) to (316, 236) darkened to half, top = 230 - L x H.
    text = ("Maren lifted the lantern. \"Whoever left this door open wanted "
            "someone to follow,\" she whispered, \"and I think that someone is me.\"")
    lines, rest = [], text
    while rest:
        if text_width(runs, rest) <= 300:
            lines.append(rest)
            break
        n = len(rest)
        while n > 0 and text_width(runs, rest[:n]) > 300:
            n -= 1
        cut = rest.rfind(" ", 0, n)
        cut = n if cut <= 0 else cut
        lines.append(rest[:cut])
        rest = rest[cut + 1:] if cut < len(rest) and rest[cut:cut + 1] == " " else rest[cut:]
    top = 230 - len(lines) * h
    box = np.asarray(screen, np.float32)
    box[top - 4:237, 4:317] *= 0.5
    screen = Image.fromarray(box.astype(np.uint8), "RGB")
    for j, line in enumerate(lines):
        draw_text(screen, font_img, runs, (10, top + j * h), line)
    sheet = Image.new("RGB", (640, 480 + 2 * h + 8), (20, 20, 20))
    sheet.paste(screen.resize((640, 480), Image.NEAREST), (0, 0))
    strip = font_img.crop((0, 0, min(font_img.size[0], 640), h)).resize((640 * 1, h * 2), Image.NEAREST) \
        if font_img.size[0] >= 640 else font_img
    sheet.paste(font_img.crop((0, 0, 320, h)).resize((640, 2 * h), Image.NEAREST), (0, 484))
    del strip
    os.makedirs(os.path.dirname(OUT_PREVIEW), exist_ok=True)
    sheet.save(OUT_PREVIEW, optimize=True)
    return runs


def main():
    img = build()
    img.save(OUT_BMP)
    runs = preview(Image.open(OUT_BMP))
    print("font.bmp: %d x %d, %d glyphs, line height %d" % (img.size[0], img.size[1], len(runs), img.size[1]))


if __name__ == "__main__":
    main()
