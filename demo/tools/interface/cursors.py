"""Cursor pictures: the divine eye's pointers, the action cursor and the broken cursor.

The eye's cursors are horizontal strips of square 32 x 32 frames (frame count = width /
height) that the game centres on the pen and steps once a second. The action cursor has
four frames; the drag cycles it 15 times a second beside the dragged picture (its corner
+ 10, that is pen - 6), the eye once a second.
"""

import math

from PIL import Image

import style as S

F = 32          # frame size
SS = 4          # supersampling factor

GOLD = S.BRASS_HI + (255,)
BRASS = S.BRASS_MID + (255,)
DARK = (30, 16, 6, 255)
OUTLINE = (20, 10, 4, 255)


def strip(frames, paint):
    """Paints `frames` square frames side by side; paint(draw, s, frame, ox) draws frame
    `frame` with its left edge at ox (all in supersampled pixels)."""
    def all_frames(d, s):
        for i in range(frames):
            paint(d, s, i, i * F * s)
    return S.supersample(F * frames, F, SS, all_frames)


def eye(d, s, frame, ox):
    cx, cy = ox + 16 * s, 16 * s
    w = 14 * s
    h = (8 if frame == 0 else 3) * s
    pts_top = [(cx - w + 2 * w * i / 24.0, cy - h * math.sin(math.pi * i / 24.0)) for i in range(25)]
    pts_bot = [(cx + w - 2 * w * i / 24.0, cy + h * math.sin(math.pi * i / 24.0)) for i in range(25)]
    d.polygon(pts_top + pts_bot, fill=(240, 228, 196, 255), outline=OUTLINE)
    d.line(pts_top, fill=GOLD, width=2 * s)
    r = min(h, 6 * s) - s
    if r > 0:
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(50, 110, 150, 255), outline=OUTLINE)
        d.ellipse([cx - r / 2, cy - r / 2, cx + r / 2, cy + r / 2], fill=(0, 0, 0, 255))
        d.ellipse([cx - r / 2 - s, cy - r / 2 - s, cx - r / 2 + s, cy - r / 2 + s], fill=(255, 255, 255, 255))
    for i in range(5):
        a = math.pi * (1.1 + 0.2 * i)
        d.line([(cx + 15 * s * math.cos(a), cy - 2 * s + 13 * s * math.sin(a)),
                (cx + 12 * s * math.cos(a), cy - 2 * s + 10 * s * math.sin(a))], fill=GOLD, width=s * 2)


def door(d, s, frame, ox):
    x0, y0 = ox + 5 * s, 3 * s
    d.rectangle([x0, y0, x0 + 15 * s, y0 + 26 * s], fill=DARK, outline=BRASS, width=s * 2)
    d.polygon([(x0 + 2 * s, y0 + 2 * s), (x0 + 11 * s, y0 + 5 * s), (x0 + 11 * s, y0 + 27 * s),
               (x0 + 2 * s, y0 + 24 * s)], fill=(120, 74, 36, 255), outline=OUTLINE)
    d.ellipse([x0 + 8 * s, y0 + 14 * s, x0 + 10 * s, y0 + 16 * s], fill=GOLD)
    shift = (0 if frame == 0 else 4) * s
    ax, ay = ox + 17 * s + shift, 16 * s
    d.polygon([(ax, ay - 3 * s), (ax + 6 * s, ay - 3 * s), (ax + 6 * s, ay - 7 * s), (ax + 12 * s, ay),
               (ax + 6 * s, ay + 7 * s), (ax + 6 * s, ay + 3 * s), (ax, ay + 3 * s)],
              fill=GOLD, outline=OUTLINE)


def hand(d, s, frame, ox):
    skin = (236, 200, 160, 255)
    cx = ox + 16 * s
    bend = 0 if frame == 0 else 4
    # Fingers (four rounded bars), palm, thumb, cuff.
    for i, (fx, length) in enumerate(((-7, 11), (-2.5, 13), (2, 12), (6.5, 9))):
        top = 16 - length + bend
        d.rounded_rectangle([cx + (fx - 2) * s, top * s, cx + (fx + 2) * s, 19 * s], 2 * s, fill=skin,
                            outline=OUTLINE, width=s)
    d.rounded_rectangle([cx - 9 * s, 14 * s, cx + 9 * s, 26 * s], 4 * s, fill=skin, outline=OUTLINE, width=s)
    d.polygon([(cx - 9 * s, 20 * s), (cx - 15 * s, (13 + bend) * s), (cx - 12 * s, (11 + bend) * s),
               (cx - 6 * s, 16 * s)], fill=skin, outline=OUTLINE)
    d.rectangle([cx - 8 * s, 25 * s, cx + 8 * s, 30 * s], fill=BRASS, outline=OUTLINE, width=s)


def bubble(d, s, frame, ox):
    x0, y0 = ox + 2 * s, 3 * s
    d.rounded_rectangle([x0, y0, x0 + 27 * s, y0 + 19 * s], 7 * s, fill=(244, 234, 206, 255),
                        outline=OUTLINE, width=s * 2)
    d.polygon([(x0 + 7 * s, y0 + 18 * s), (x0 + 5 * s, y0 + 27 * s), (x0 + 14 * s, y0 + 18 * s)],
              fill=(244, 234, 206, 255), outline=OUTLINE)
    d.line([(x0 + 8 * s, y0 + 18 * s), (x0 + 13 * s, y0 + 18 * s)], fill=(244, 234, 206, 255), width=2 * s)
    for i in range(3):
        r = (2 if (i <= frame + 1) else 1) * s
        x = x0 + (8 + 6 * i) * s
        y = y0 + 10 * s
        d.ellipse([x - r, y - r, x + r, y + r], fill=(110, 60, 20, 255))


def sparkle(d, s, frame, ox):
    cx, cy = ox + 16 * s, 16 * s
    d.ellipse([cx - 13 * s, cy - 13 * s, cx + 13 * s, cy + 13 * s], outline=BRASS, width=2 * s)
    base = frame * math.pi / 8.0
    for k in range(2):
        rot = base + k * math.pi / 4.0
        r_out = (11 if k == 0 else 7) * s
        pts = []
        for i in range(8):
            a = rot + i * math.pi / 4.0
            r = r_out if i % 2 == 0 else 2.5 * s
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        d.polygon(pts, fill=GOLD if k == 0 else (255, 250, 220, 255), outline=OUTLINE)


def broken(w=24):
    def paint(d, s):
        r = (w / 2.0 - 1) * s
        c = w * s / 2.0
        d.ellipse([c - r, c - r, c + r, c + r], fill=(250, 240, 230, 200), outline=(150, 20, 10, 255),
                  width=3 * s)
        off = r * 0.68
        d.line([(c - off, c + off), (c + off, c - off)], fill=(150, 20, 10, 255), width=3 * s)
    return S.supersample(w, w, SS, paint)


def make_all(save):
    centred = "centred on the pen by the divine eye; 32 x 32 frames, one per second"
    save(strip(2, eye), "inv_cursor_eye.png", "pen - (16, 16)", "2 frames (open, blink); " + centred,
         "Cursors")
    save(strip(2, door), "inv_cursor_exit.png", "pen - (16, 16)", "2 frames (arrow steps out); " + centred,
         "Cursors")
    save(strip(2, hand), "inv_cursor_hand.png", "pen - (16, 16)", "2 frames (open, grasping); " + centred,
         "Cursors")
    save(strip(2, bubble), "inv_cursor_diag.png", "pen - (16, 16)", "2 frames (speech bubble); " + centred,
         "Cursors")
    save(strip(4, sparkle), "inv_action_cursor.png", "drag: dragged picture + (10, 10) = pen - (6, 6), frame (32 k, 0)-(32 k + 32, 32); eye: "
         "pen - (16, 16)", "128 x 32, 4 frames of a turning star: 15 per second while a dragged object is "
         "over a drop zone that takes it, once a second as the eye's video, sound and drop cursor", "Cursors")
    save(broken(), "inv_broken_cursor.png", "dragged picture + (10, 10) = pen - (6, 6)",
         "24 x 24 with alpha: a dragged object over a drop zone that refuses it", "Cursors")
