#!/usr/bin/env python3
"""Paints every front-end, loading, inventory, notebook and cursor picture of the demo
and writes demo/assets/graphics/INTERFACE.md, the list of files with their sizes and
the screen rectangles each was drawn to.

Run from anywhere:  python3 demo/tools/interface/make_interface.py
Needs Debian's python3-pil, python3-numpy, fonts-dejavu-core and fonts-dejavu-extra.

Pressed button pictures are cut out of a second rendering of the whole screen with
that button pressed, so that a pressed picture drawn over its background at the
documented position matches the surroundings to the pixel.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402
import cursors  # noqa: E402
import ingame  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
OUT = os.path.join(ROOT, "demo", "assets", "graphics")
PREVIEW = os.path.join(ROOT, "demo", "tools", "interface", "previews")

W, H = 320, 240

# name -> (size, drawn at, rectangles / notes, screen group)
REGISTRY = []


def save(img, name, drawn_at, notes, group):
    path = os.path.join(OUT, name)
    if img.mode == "RGBA":
        img.save(path, optimize=True)
    else:
        img.convert("RGB").save(path, optimize=True)
    REGISTRY.append((name, img.size, img.mode == "RGBA", drawn_at, notes, group))
    return img


# --------------------------------------------------------------------------- main menu

# (value, label, hit rectangle x0, y0, x1, y1 inclusive, pressed picture position)
MENU_BUTTONS = [
    (1, "New game", (121, 57, 222, 67), (110, 50), "button_down_new.png"),
    (2, "Return", (121, 84, 222, 94), (110, 77), "button_down_return.png"),
    (3, "Save", (121, 112, 222, 122), (110, 105), "button_down_save.png"),
    (4, "Load", (121, 140, 222, 150), (110, 133), "button_down_load.png"),
    (5, "Credits", (121, 168, 222, 178), (110, 161), "button_down_credit.png"),
    (6, "Exit", (121, 196, 222, 206), (110, 189), "button_down_exit.png"),
]
MENU_PRESSED_SIZE = (124, 25)
# The two small tabs; each pressed picture is exactly its hit rectangle.
MENU_TABS = [
    (7, "Options", (27, 34, 70, 44), (27, 34), "button_down_option.png"),
    (8, "Help", (27, 196, 70, 206), (27, 196), "button_down_help.png"),
]


def compass(img, centre, r):
    d = ImageDraw.Draw(img)
    x, y = centre
    d.ellipse([x - r - 3, y - r - 3, x + r + 3, y + r + 3], outline=S.BRASS_LO, width=2)
    d.ellipse([x - r, y - r, x + r, y + r], outline=S.BRASS_MID)
    for i in range(32):
        a = i * math.pi / 16
        r0 = r - (5 if i % 4 == 0 else 2)
        d.line([(x + r0 * math.cos(a), y + r0 * math.sin(a)), (x + r * math.cos(a), y + r * math.sin(a))],
               fill=S.BRASS_MID)
    for i in range(8):
        a = i * math.pi / 4 - math.pi / 2
        length = r - 6 if i % 2 == 0 else r * 0.55
        wa = a + math.pi / 2
        tip = (x + length * math.cos(a), y + length * math.sin(a))
        side1 = (x + 5 * math.cos(wa), y + 5 * math.sin(wa))
        side2 = (x - 5 * math.cos(wa), y - 5 * math.sin(wa))
        d.polygon([tip, side1, (x, y)], fill=S.BRASS_HI if i % 2 == 0 else S.BRASS_MID)
        d.polygon([tip, side2, (x, y)], fill=S.BRASS_LO)
    f = S.font("DejaVuSerif-Bold", 9)
    for lbl, a in (("N", -90), ("E", 0), ("S", 90), ("W", 180)):
        rr = r + 10
        S.raised_text(img, (x + rr * math.cos(math.radians(a)), y + rr * math.sin(math.radians(a))), lbl, f,
                      anchor="mm")


def eye_emblem(img, centre, r):
    """The divine eye: an eye inside a sun of brass rays."""
    d = ImageDraw.Draw(img)
    x, y = centre
    for i in range(24):
        a = i * math.pi / 12
        r0, r1 = r * 0.62, r * (1.0 if i % 2 == 0 else 0.82)
        d.line([(x + r0 * math.cos(a), y + r0 * math.sin(a)), (x + r1 * math.cos(a), y + r1 * math.sin(a))],
               fill=S.BRASS_MID, width=2)
    d.ellipse([x - r * 0.6, y - r * 0.6, x + r * 0.6, y + r * 0.6], fill=(40, 24, 10), outline=S.BRASS_HI)
    ew, eh = r * 0.5, r * 0.26
    pts = []
    for i in range(41):
        t = i / 40.0
        pts.append((x - ew + 2 * ew * t, y - eh * math.sin(math.pi * t)))
    for i in range(41):
        t = i / 40.0
        pts.append((x + ew - 2 * ew * t, y + eh * math.sin(math.pi * t)))
    d.polygon(pts, fill=S.PARCH_LIGHT, outline=S.BRASS_HI)
    d.ellipse([x - eh, y - eh, x + eh, y + eh], fill=(40, 90, 120), outline=(20, 40, 60))
    d.ellipse([x - eh * 0.45, y - eh * 0.45, x + eh * 0.45, y + eh * 0.45], fill=(5, 5, 5))
    d.point((x - eh * 0.3, y - eh * 0.35), fill=(255, 255, 255))


def main_menu(variant, pressed=0):
    """variant 1: game running (all buttons); 2: no save (a scene without a walk area);
    3: no game (Return and Save greyed)."""
    img = S.wood(W, H, seed=3)
    img = S.vignette(img, 0.5)
    S.gold_title(img, (160, 21), "Korvane 2", S.font("DejaVuSerif-Bold", 24))
    S.panel(img, (100, 44, 243, 216), seed=7, edge=8)
    dull = {1: (), 2: (3,), 3: (2, 3)}[variant]
    f = S.font("DejaVuSerif-Bold", 11)
    for value, label, hit, at, _ in MENU_BUTTONS:
        box = (113, hit[1] - 4, 230, hit[3] + 4)
        is_dull = value in dull
        S.plate(img, box, pressed=(pressed == value), dull=is_dull, seed=20 + value)
        S.engraved_text(img, ((box[0] + box[2]) // 2 + 1, (box[1] + box[3]) // 2 + 1), label, f,
                        pressed=(pressed == value), dull=is_dull)
    ft = S.font("DejaVuSans-Bold", 8)
    for value, label, hit, at, _ in MENU_TABS:
        S.plate(img, hit, pressed=(pressed == value), radius=2, seed=30 + value)
        S.engraved_text(img, ((hit[0] + hit[2]) // 2 + 1, (hit[1] + hit[3]) // 2 + 1), label, ft,
                        pressed=(pressed == value))
    compass(img, (49, 120), 26)
    eye_emblem(img, (281, 120), 30)
    S.raised_text(img, (160, 231), "A demo adventure", S.font("DejaVuSerif-Italic", 9), fill=S.BRASS_MID,
                  anchor="mm")
    return img


def menu_pictures():
    notes = {
        1: "all eight buttons lit (a game with a walk area, or a scene that is not a game scene)",
        2: "Save greyed (a game scene without a walk area: Save cannot be pressed)",
        3: "Return and Save greyed (no game running)",
    }
    names = {1: "back_MainMenuBackground.png", 2: "back_MainMenuBackground2.png",
             3: "back_MainMenuBackground3.png"}
    rect_text = "; ".join("%s plate x %d-%d y %d-%d (hit x %d-%d y %d-%d)" % (
        label, 113, 230, hit[1] - 4, hit[3] + 4, hit[0], hit[2], hit[1], hit[3])
        for _, label, hit, _, _ in MENU_BUTTONS)
    rect_text += "; " + "; ".join("%s tab x %d-%d y %d-%d (= hit)" % (label, hit[0], hit[2], hit[1], hit[3])
                                  for _, label, hit, _, _ in MENU_TABS)
    for v in (1, 2, 3):
        save(main_menu(v), names[v], (0, 0), notes[v] + ". " + rect_text, "Main menu")
    for value, label, hit, at, name in MENU_BUTTONS:
        full = main_menu(1, pressed=value)
        crop = full.crop((at[0], at[1], at[0] + MENU_PRESSED_SIZE[0], at[1] + MENU_PRESSED_SIZE[1]))
        save(crop, name, at, "covers x %d-%d y %d-%d; hit x %d-%d y %d-%d" % (
            at[0], at[0] + MENU_PRESSED_SIZE[0] - 1, at[1], at[1] + MENU_PRESSED_SIZE[1] - 1,
            hit[0], hit[2], hit[1], hit[3]), "Main menu")
    for value, label, hit, at, name in MENU_TABS:
        full = main_menu(1, pressed=value)
        crop = full.crop((hit[0], hit[1], hit[2] + 1, hit[3] + 1))
        note = "exactly the hit rectangle x %d-%d y %d-%d" % (hit[0], hit[2], hit[1], hit[3])
        if value == 8:
            note += ("; the Help tab is painted level with Exit, so the menu must draw this "
                     "picture at (27, 196), its hit rectangle's corner, not at (27, 70)")
        save(crop, name, at, note, "Main menu")


def credits_picture():
    img = S.wood(W, H, seed=9)
    img = S.vignette(img, 0.5)
    S.panel(img, (14, 10, 305, 229), seed=12, edge=14)
    d = ImageDraw.Draw(img)
    S.gold_title(img, (160, 30), "Credits", S.font("DejaVuSerif-Bold", 20))
    fh = S.font("DejaVuSerif-Bold", 10)
    fb = S.font("DejaVuSerif", 10)
    lines = [
        (fh, "Korvane 2 - a demo adventure"),
        (fb, "Story, scenes, pictures, music and voices"),
        (fb, "were made for this demo by the Korvane 2 team."),
        (None, ""),
        (fh, "Engine"),
        (fb, "Korvane 2 on SDL2, libpng, zlib and libmpeg2"),
        (None, ""),
        (fh, "Tools"),
        (fb, "Python, Pillow, NumPy, POV-Ray, eSpeak NG, FFmpeg"),
        (None, ""),
        (fh, "Font"),
        (fb, "DejaVu, free font licence"),
    ]
    y = 56
    for f, text in lines:
        if f is not None:
            d.text((160, y), text, font=f, fill=S.INK, anchor="mm")
        y += 13 if f is not None else 6
    d.line([(60, 207), (260, 207)], fill=S.BRASS_LO)
    d.text((160, 217), "Tap anywhere to return", font=S.font("DejaVuSerif-Italic", 9), fill=S.INK_RED,
           anchor="mm")
    save(img, "back_CreditBackground.png", (0, 0), "full screen; closed by any tap", "Main menu")


# --------------------------------------------------------------------------- loading

LOADING = [
    ("back_loading_scenes.png", "Opening the scenes...", 1),
    ("back_loading_dialog.png", "Reading the dialogues...", 2),
    ("back_loading_first_model.png", "Waking the heroine...", 3),
    ("back_loading_second_model.png", "Dressing the heroine...", 4),
]


def loading_picture(caption, step):
    img = S.wood(W, H, seed=41)
    img = S.vignette(img, 0.65)
    S.gold_title(img, (160, 74), "Korvane 2", S.font("DejaVuSerif-Bold", 34))
    S.raised_text(img, (160, 104), "A demo adventure", S.font("DejaVuSerif-Italic", 11), fill=S.BRASS_MID,
                  anchor="mm")
    eye_emblem(img, (160, 150), 20)
    S.raised_text(img, (160, 188), caption, S.font("DejaVuSerif-Bold", 11), fill=S.PARCH_LIGHT, anchor="mm")
    # A progress bar of four brass segments.
    x0 = 96
    for i in range(4):
        box = (x0 + i * 33, 201, x0 + i * 33 + 29, 207)
        if i < step:
            S.plate(img, box, radius=1, seed=50 + i)
        else:
            S.recess(img, box, depth=1)
    return img


def loading_pictures():
    for name, caption, step in LOADING:
        save(loading_picture(caption, step), name, (0, 0),
             "full screen; caption \"%s\"; progress %d of 4 at x 96-224 y 201-207; the bottom-right "
             "corner (296, 216)-(319, 239) is kept plain for the loading icon" % (caption, step),
             "Loading")


def loading_icon():
    """An hourglass in a brass frame, 24 x 24 with alpha, drawn at (296, 216)."""
    def paint(d, s):
        def p(x, y):
            return (x * s, y * s)
        d.ellipse([p(0.5, 0.5), p(23.5, 23.5)], fill=(30, 18, 8, 230), outline=S.BRASS_MID + (255,), width=s)
        d.rectangle([p(6, 3), p(18, 5)], fill=S.BRASS_HI + (255,))
        d.rectangle([p(6, 19), p(18, 21)], fill=S.BRASS_LO + (255,))
        glass = [p(7.5, 5), p(16.5, 5), p(12.8, 12), p(16.5, 19), p(7.5, 19), p(11.2, 12)]
        d.polygon(glass, fill=(220, 230, 235, 150), outline=(240, 240, 240, 255))
        d.polygon([p(9, 7), p(15, 7), p(12, 11.5)], fill=(230, 190, 90, 255))
        d.polygon([p(12, 14.5), p(15.5, 18.6), p(8.5, 18.6)], fill=(230, 190, 90, 255))
        d.line([p(12, 11.5), p(12, 18)], fill=(230, 190, 90, 255), width=s)
    img = S.supersample(24, 24, 4, paint)
    save(img, "back_icone_loading.png", (296, 216), "24 x 24 with alpha; covers x 296-319 y 216-239",
         "Loading")


# --------------------------------------------------------------------------- options

OPT = {
    "music_bar": (168, 62, 248, 78), "sound_bar": (168, 113, 248, 129),
    "music_off": (132, 70, 150, 79), "music_minus": (153, 64, 160, 75), "music_plus": (258, 64, 270, 75),
    "sound_off": (132, 122, 150, 130), "sound_minus": (153, 115, 160, 126), "sound_plus": (258, 115, 270, 126),
    "left_box": (216, 155, 242, 181), "reboot_at": (36, 187), "back": (273, 195, 303, 225),
}
KNOB_SIZE = (9, 17)
REBOOT_SIZE = (226, 22)


def back_button(img, box):
    x0, y0, x1, y1 = box
    c = ((x0 + x1) // 2, (y0 + y1) // 2)
    S.round_button(img, c, (x1 - x0) // 2)
    d = ImageDraw.Draw(img)
    cx, cy = c
    d.polygon([(cx - 8, cy), (cx - 1, cy - 7), (cx - 1, cy - 3), (cx + 7, cy - 3), (cx + 7, cy + 3),
               (cx - 1, cy + 3), (cx - 1, cy + 7)], fill=S.INK)


def plate_label(img, box, text, largest=7):
    """Engraved text wholly inside a plate's face (box inclusive, less its 1-pixel rim),
    the light lower edge included: the largest size up to largest that fits, centred on
    the letters' own ink."""
    d = ImageDraw.Draw(img)
    inner_w, inner_h = box[2] - box[0] - 1, box[3] - box[1] - 1
    for size in range(largest, 4, -1):
        fnt = S.font("DejaVuSans-Bold", size)
        l, t, r, b = d.textbbox((0, 0), text, font=fnt, anchor="la")
        if r - l <= inner_w and b - t + 1 <= inner_h:
            break
    x = box[0] + 1 + (inner_w - (r - l)) // 2 - l
    y = box[1] + 1 + (inner_h - (b - t + 1)) // 2 - t
    d.text((x, y + 1), text, font=fnt, fill=(255, 236, 170), anchor="la")
    d.text((x, y), text, font=fnt, fill=S.INK, anchor="la")


def volume_row(img, label, bar, off, minus, plus, y_label):
    d = ImageDraw.Draw(img)
    d.text((24, y_label), label, font=S.font("DejaVuSerif-Bold", 12), fill=S.INK, anchor="lm")
    # Groove the knob slides in: the knob's left edge runs from 168 (volume 0) to 244 (64).
    gx0, gx1 = bar[0], 244 + KNOB_SIZE[0] - 1
    gy = (bar[1] + bar[3]) // 2
    S.recess(img, (gx0, gy - 3, gx1, gy + 3), depth=1)
    for i in range(0, 65, 8):
        x = 168 + int(math.floor(i * 1.1875)) + KNOB_SIZE[0] // 2
        d.line([(x, bar[3] + 1), (x, bar[3] + (3 if i % 32 == 0 else 2))], fill=S.INK)
    S.plate(img, off, radius=2, seed=61)
    plate_label(img, off, "OFF")
    ink = S.font("DejaVuSans-Bold", 13)
    for box, sign in ((minus, "\u2212"), (plus, "+")):
        cx, cy = (box[0] + box[2] + 1) / 2.0, (box[1] + box[3] + 1) / 2.0
        d.text((cx + 1, cy + 1), sign, font=ink, fill=(250, 236, 196), anchor="mm")
        d.text((cx, cy), sign, font=ink, fill=S.INK, anchor="mm")


def options_background(tick=False, reboot=False):
    img = S.wood(W, H, seed=17)
    img = S.vignette(img, 0.5)
    S.panel(img, (8, 8, 311, 231), seed=19, edge=12)
    S.gold_title(img, (160, 28), "Options", S.font("DejaVuSerif-Bold", 20))
    d = ImageDraw.Draw(img)
    d.line([(40, 44), (280, 44)], fill=S.BRASS_LO)
    volume_row(img, "Music", OPT["music_bar"], OPT["music_off"], OPT["music_minus"], OPT["music_plus"], 70)
    volume_row(img, "Sound effects", OPT["sound_bar"], OPT["sound_off"], OPT["sound_minus"],
               OPT["sound_plus"], 121)
    d.text((24, 168), "Left-handed play", font=S.font("DejaVuSerif-Bold", 12), fill=S.INK, anchor="lm")
    box = OPT["left_box"]
    S.brass_frame(img, box, width=2)
    S.recess(img, box, depth=2, fill=(226, 206, 160))
    if tick:
        dd = ImageDraw.Draw(img)
        x0, y0 = box[0], box[1]
        dd.line([(x0 + 5, y0 + 14), (x0 + 11, y0 + 21), (x0 + 22, y0 + 5)], fill=(20, 60, 20), width=4)
        dd.line([(x0 + 5, y0 + 13), (x0 + 11, y0 + 20), (x0 + 22, y0 + 4)], fill=(60, 140, 50), width=2)
    if reboot:
        x, y = OPT["reboot_at"]
        dd = ImageDraw.Draw(img)
        dd.rectangle([x + 1, y + 1, x + REBOOT_SIZE[0] - 2, y + REBOOT_SIZE[1] - 2], outline=S.INK_RED)
        dd.text((x + REBOOT_SIZE[0] // 2, y + REBOOT_SIZE[1] // 2), "Restart the game to turn the screen",
                font=S.font("DejaVuSerif-Bold", 10), fill=S.INK_RED, anchor="mm")
    back_button(img, OPT["back"])
    return img


def slider_knob():
    w, h = KNOB_SIZE

    def paint(d, s):
        d.rounded_rectangle([0, 0, w * s - 1, h * s - 1], 2 * s, fill=(36, 20, 6, 255))
        d.rounded_rectangle([s, s, w * s - 1 - s, h * s - 1 - s], 2 * s, fill=S.BRASS_MID + (255,))
        d.rectangle([2 * s, 2 * s, (w - 3) * s, 4 * s], fill=S.BRASS_HI + (255,))
        for yy in (7, 9, 11):
            d.line([(2 * s, yy * s), ((w - 2) * s, yy * s)], fill=S.BRASS_SHADOW + (255,), width=s)
    return S.supersample(w, h, 4, paint)


def options_pictures():
    base = options_background()
    rects = ("music bar x 168-248 y 62-78 (groove x 168-252); sound bar x 168-248 y 113-129; "
             "music off x 132-150 y 70-79; music -4 x 153-160 y 64-75; music +4 x 258-270 y 64-75; "
             "sound off x 132-150 y 122-130; sound -4 x 153-160 y 115-126; sound +4 x 258-270 y 115-126; "
             "left-handed box x 216-242 y 155-181; back button: round, centre (288, 210), inside "
             "272 < x < 304, 194 < y < 226")
    save(base, "OptionsBackground.png", (0, 0), rects, "Options")
    save(slider_knob(), "OptionSlider.png", "(168 + floor(volume x 1.1875), 62) and (..., 113)",
         "9 x 17 with alpha; at volume 0 covers x 168-176, at 64 x 244-252; the pen-move knob test "
         "floor(v x 1.1875) + 168 ... ceil(v x 1.1875) + 176 is its width", "Options")
    ticked = options_background(tick=True)
    b = OPT["left_box"]
    save(ticked.crop((b[0], b[1], b[2] + 1, b[3] + 1)), "button_check.png", (216, 155),
         "27 x 27, exactly the left-handed box x 216-242 y 155-181, ticked", "Options")
    rb = options_background(reboot=True)
    x, y = OPT["reboot_at"]
    save(rb.crop((x, y, x + REBOOT_SIZE[0], y + REBOOT_SIZE[1])), "message_reboot.png", (36, 187),
         "covers x 36-261 y 187-208, clear of the back button", "Options")


# --------------------------------------------------------------------------- save / load

SLOTS = [(46, 70, 116, 122), (126, 70, 196, 122), (206, 70, 276, 122),
         (46, 130, 116, 182), (126, 130, 196, 182), (206, 130, 276, 182)]


def save_load_background(saving):
    img = S.wood(W, H, seed=23 if saving else 29)
    img = S.vignette(img, 0.5)
    S.panel(img, (8, 8, 311, 231), seed=31, edge=12)
    S.gold_title(img, (160, 30), "Save a game" if saving else "Load a game", S.font("DejaVuSerif-Bold", 20))
    d = ImageDraw.Draw(img)
    d.line([(40, 48), (280, 48)], fill=S.BRASS_LO)
    fn = S.font("DejaVuSerif-Bold", 14)
    fs = S.font("DejaVuSans", 7)
    for i, r in enumerate(SLOTS):
        S.brass_frame(img, r, width=2)
        S.recess(img, r, depth=2, fill=(44, 28, 16))
        cx, cy = (r[0] + r[2]) // 2 + 1, (r[1] + r[3]) // 2 + 1
        d.text((cx, cy - 4), str(i + 1), font=fn, fill=(170, 130, 78), anchor="mm")
        d.text((cx, cy + 12), "empty", font=fs, fill=(212, 188, 136), anchor="mm")
    hint = "Tap a slot to save your game there." if saving else "Tap a saved game to continue it."
    d.text((24, 208), hint, font=S.font("DejaVuSerif-Italic", 10), fill=S.INK, anchor="lm")
    back_button(img, OPT["back"])
    return img


def save_load_pictures():
    rects = "; ".join("slot %d x %d-%d y %d-%d" % (i, r[0], r[2], r[1], r[3]) for i, r in enumerate(SLOTS))
    rects += ("; each slot a dark well exactly on its pen rectangle with a brass frame 2 px outside; "
              "the 68 x 51 thumbnail centred on (81|161|241, 96|154) covers the well's inside; "
              "back button centre (288, 210) inside 272-304 x 194-226")
    save(save_load_background(True), "back_SaveLoadMenu_Save.png", (0, 0), rects, "Save/load")
    save(save_load_background(False), "back_SaveLoadMenu_Load.png", (0, 0), "as the save screen", "Save/load")


# --------------------------------------------------------------------------- contact sheet

def contact_sheet():
    tiles = []
    for name, size, alpha, _, _, _ in REGISTRY:
        img = Image.open(os.path.join(OUT, name)).convert("RGBA")
        if size[0] < 160 and size[1] < 120:
            img = img.resize((size[0] * 2, size[1] * 2), Image.NEAREST)
        bg = Image.new("RGBA", img.size, (255, 0, 255, 255) if alpha else (0, 0, 0, 255))
        checker = Image.new("RGBA", img.size, (90, 90, 90, 255))
        cd = ImageDraw.Draw(checker)
        for y in range(0, img.size[1], 8):
            for x in range(0, img.size[0], 8):
                if (x // 8 + y // 8) % 2:
                    cd.rectangle([x, y, x + 7, y + 7], fill=(150, 150, 150, 255))
        bg = checker if alpha else bg
        bg.alpha_composite(img)
        tiles.append((name, bg))
    col_w, pad = 330, 14
    x = y = 0
    row_h = 0
    placed = []
    for name, t in tiles:
        if x + t.size[0] > col_w * 3:
            x, y, row_h = 0, y + row_h + pad, 0
        placed.append((x, y, name, t))
        x += max(t.size[0], 80) + 10
        row_h = max(row_h, t.size[1])
    sheet = Image.new("RGB", (col_w * 3, y + row_h + pad), (30, 30, 30))
    d = ImageDraw.Draw(sheet)
    f = S.font("DejaVuSans", 8)
    for x, y, name, t in placed:
        sheet.paste(t, (x, y + pad - 2))
        d.text((x, y), name, font=f, fill=(230, 230, 230))
    os.makedirs(PREVIEW, exist_ok=True)
    sheet = sheet.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    sheet.save(os.path.join(PREVIEW, "interface_sheet.png"), optimize=True)


def write_index():
    lines = [
        "# Interface pictures",
        "",
        "Written by `demo/tools/interface/make_interface.py` (do not edit by hand; run the tool).",
        "All coordinates are screen pixels of the 320 x 240 display; ranges include their",
        "bounds. \"alpha\" pictures are RGBA PNGs for the kit's alpha surfaces; the others are",
        "opaque RGB PNGs. Pressed pictures are cut from a rendering of the same screen with the",
        "button pressed, so drawn at the listed position they match the background exactly.",
        "",
    ]
    group = None
    for name, size, alpha, at, notes, g in REGISTRY:
        if g != group:
            lines += ["## " + g, "", "| file | size | kind | drawn at | rectangles |", "|---|---|---|---|---|"]
            group = g
        at_text = at if isinstance(at, str) else "(%d, %d)" % at
        lines.append("| %s | %d x %d | %s | %s | %s |" % (name, size[0], size[1], "alpha" if alpha else "RGB",
                                                      at_text, notes))
        nxt = REGISTRY.index((name, size, alpha, at, notes, g)) + 1
        if nxt == len(REGISTRY) or REGISTRY[nxt][5] != g:
            lines.append("")
    lines += ingame.INDEX_TAIL
    with open(os.path.join(OUT, "INTERFACE.md"), "w") as fh:
        fh.write("\n".join(lines).rstrip() + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    loading_pictures()
    loading_icon()
    menu_pictures()
    credits_picture()
    options_pictures()
    save_load_pictures()
    ingame.make_all(save)
    cursors.make_all(save)
    contact_sheet()
    write_index()
    for name, size, alpha, _, _, _ in REGISTRY:
        print("%-34s %3d x %3d %s" % (name, size[0], size[1], "alpha" if alpha else ""))


if __name__ == "__main__":
    main()
