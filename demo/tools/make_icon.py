#!/usr/bin/python3
"""Writes the demo's desktop icons (demo/desktop/korvane2-SIZE.png) from the end
card as the game shows it: a square around the lit lamp of the lighthouse.

Authoring only (needs Python's PIL); the icons are committed.
Usage: make_icon.py END_CARD.png OUT_DIR
"""
import sys

from PIL import Image

SIZES = (48, 64, 128)
# The square of the 320 x 240 end card around the lamp room and the beam.
CROP = (104, 8, 224, 128)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    card = Image.open(sys.argv[1]).convert("RGB")
    square = card.crop(CROP)
    for size in SIZES:
        square.resize((size, size), Image.LANCZOS).save(f"{sys.argv[2]}/korvane2-{size}.png", optimize=True)


if __name__ == "__main__":
    main()
