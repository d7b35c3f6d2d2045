#!/usr/bin/env python3
"""Renders the heroine's ".Qem" meshes with the game's own placement and projection
arithmetic, for previews and for calibrating level corners.

Command line:
    python3 preview.py MESH.Qem OUT.png [--frame N | --strip] [--skin 1]
                       [--pos X Y Z] [--rot AX AY AZ] [--background PICTURE]

Import (see README.md for the meaning of the values):
    from preview import (load_mesh, draw_mesh, place_at, heroine_transform, project,
                         feet_position, depth_for_height)
    mesh = load_mesh("demo/assets/root/Maren_3.Qem")
    info = draw_mesh(picture, mesh, 0, position, rotation)

What is reproduced exactly: the file reader (vertex values divided by 3, then by 14,
truncating), the loader's reversed corner order, the model transform order (scale in
16.16, then rotation z, y, x in 1/4096 turn, then translation), the perspective
projection k = (F x trunc(2^27 / (z + 2^19))) >> 5, screen = (W x 2^15 + k x (v >> 5))
/ 2^16, back-face culling and back-to-front face order. The rasteriser fills each face
with nearest-texel affine texturing (the game's own filling rules may differ by a
pixel along edges).

Conventions this preview assumes of the kit (they are the usual ones; if the game's
rasteriser picks others, change Y_TURN or FRONT_CLOCKWISE here and the mesh generator's
WINDING to match):
    - rotation matrices are the right-handed ones: about x, (y, z) -> (y c - z s,
      y s + z c); about y, (x, z) -> (x c + z s, -x s + z c); about z, (x, y) ->
      (x c - y s, x s + y c), with angle a turning a x 2 pi / 4096 radians;
    - a face is drawn when its corners, in the order handed to the kit, run clockwise
      on the screen (y growing downwards); the others are culled.
"""

import math
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qem import DIVISOR_KIT, ctrunc_div, read_qem  # noqa: E402

SCREEN_W, SCREEN_H = 320, 240
F_DISPLAY = 240                       # smaller of the display's width and height
MESH_SCALE = (0x8000, 0x8000, 0x8000)  # QeMeshKit's scale, never changed by the game
DEFAULT_POSITION = (-196605, 65535, 1966050)   # placement given at start-up
DEFAULT_ROTATION = (2144, 1876, 0)
SKIN_TEXTURE = "ma_Skin_Normal.png"
FRONT_CLOCKWISE = True
Y_TURN = -1     # the kit's y rotation turns (x, z) -> (x c - z s, x s + z c); 1 is the textbook turn
KIT_VERTEX_UNIT = 256   # the kit takes vertices in model units and works in 1/256 of one


class Mesh:
    """A loaded mesh: per sub-mesh the kit's vertices for every frame (file value / 3 /
    14), the faces in the kit's corner order and both textures."""

    def __init__(self, subs):
        self.subs = subs

    @property
    def frame_count(self):
        return len(self.subs[-1]["frames"])


def load_mesh(path, texture_dir=None):
    """Loads a .Qem file as the renderer's LoadMesh does. Textures are read from
    texture_dir (default: the mesh file's directory)."""
    texture_dir = texture_dir or os.path.dirname(os.path.abspath(path))
    subs = []
    for sm in read_qem(path):
        frames = [np.array([[ctrunc_div(c, DIVISOR_KIT) for c in v] for v in f], dtype=np.int64)
                  for f in sm.frames]
        faces = np.array([(t[2], t[1], t[0]) for t in sm.indices], dtype=np.int64)
        uvs = np.array([(t[2], t[1], t[0]) for t in sm.uvs], dtype=np.int64)

        def tex(name):
            p = os.path.join(texture_dir, name)
            return np.asarray(Image.open(p).convert("RGB")) if os.path.exists(p) else None
        subs.append({"frames": frames, "faces": faces, "uvs": uvs,
                     "texture": tex(sm.texture), "skin": tex(SKIN_TEXTURE), "name": sm.texture})
    return Mesh(subs)


def rotate(v, rotation):
    """Rotation by (ax, ay, az) in 1/4096 turn: z first, then y, then x."""
    ax, ay, az = (2.0 * math.pi * (int(a) & 4095) / 4096.0 for a in rotation)
    x, y, z = v[:, 0], v[:, 1], v[:, 2]
    c, s = math.cos(az), math.sin(az)
    x, y = x * c - y * s, x * s + y * c
    c, s = math.cos(ay), Y_TURN * math.sin(ay)
    x, z = x * c + z * s, -x * s + z * c
    c, s = math.cos(ax), math.sin(ax)
    y, z = y * c - z * s, y * s + z * c
    return np.stack([x, y, z], axis=1)


def transform(vertices, position, rotation, scale=MESH_SCALE):
    """Kit vertices to transformed integer coordinates (1/256 model unit)."""
    v = vertices.astype(np.int64)
    scaled = np.stack([(v[:, i] * KIT_VERTEX_UNIT * int(scale[i])) >> 16 for i in range(3)],
                      axis=1).astype(np.float64)
    r = np.trunc(rotate(scaled, rotation)).astype(np.int64)
    return r + np.array([int(p) for p in position], dtype=np.int64)


def project(points, width=SCREEN_W, height=SCREEN_H, f=F_DISPLAY):
    """Transformed points (N x 3 integers) to screen pixels (N x 2 floats). Points at or
    behind the camera plane (z + 2^19 <= 0) give NaN."""
    p = np.atleast_2d(np.asarray(points, dtype=np.int64))
    d = p[:, 2] + (1 << 19)
    d_safe = np.where(d == 0, 1, d)
    q = np.where(d_safe > 0, (1 << 27) // np.abs(d_safe), 0)
    k = (f * q) >> 5
    sx = (width * (1 << 15) + k * (p[:, 0] >> 5)) / 65536.0
    sy = (height * (1 << 15) + k * (p[:, 1] >> 5)) / 65536.0
    bad = d <= 0
    sx[bad] = np.nan
    sy[bad] = np.nan
    return np.stack([sx, sy], axis=1)


def _raster(canvas, mask, tri, uv, tex):
    """Fills one triangle (3 x 2 screen floats) with nearest-texel affine texturing and
    marks its pixels in mask. Returns the number of pixels filled."""
    h, w = canvas.shape[:2]
    x0, y0 = np.floor(tri.min(axis=0)).astype(int)
    x1, y1 = np.ceil(tri.max(axis=0)).astype(int)
    x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, w - 1), min(y1, h - 1)
    if x0 > x1 or y0 > y1:
        return 0
    ys, xs = np.mgrid[y0:y1 + 1, x0:x1 + 1]
    px, py = xs + 0.5, ys + 0.5
    (ax, ay), (bx, by), (cx, cy) = tri
    area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)
    if area == 0:
        return 0
    w0 = ((bx - px) * (cy - py) - (by - py) * (cx - px)) / area
    w1 = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) / area
    w2 = 1.0 - w0 - w1
    inside = (w0 >= 0) & (w1 >= 0) & (w2 >= 0)
    if not inside.any():
        return 0
    mask[ys[inside], xs[inside]] = True
    if tex is None:
        colour = np.array([255, 255, 255], np.uint8)
        canvas[ys[inside], xs[inside]] = colour
        return int(inside.sum())
    th, tw = tex.shape[:2]
    u = w0 * uv[0, 0] + w1 * uv[1, 0] + w2 * uv[2, 0]
    v = w0 * uv[0, 1] + w1 * uv[1, 1] + w2 * uv[2, 1]
    tx = np.clip(np.floor(u * tw / 256.0).astype(int), 0, tw - 1)
    ty = np.clip(np.floor(v * th / 256.0).astype(int), 0, th - 1)
    canvas[ys[inside], xs[inside]] = tex[ty[inside], tx[inside]]
    return int(inside.sum())


def draw_mesh(picture, mesh, frame, position, rotation, skin=0, scale=MESH_SCALE):
    """Draws `mesh` at `frame` into the PIL picture (RGB, normally 320 x 240) as the
    renderer's DrawMesh does. position: 3 ints, the mesh's position field (1/256 model
    unit); rotation: 3 ints, the rotation field (1/4096 turn). Returns a dict with
    "feet" (screen point of the position), "bbox" (x0, y0, x1, y1 of drawn pixels or
    None) and "faces" (faces drawn)."""
    canvas = np.array(picture.convert("RGB"))
    width, height = picture.size
    drawn_px = np.zeros(canvas.shape[:2], bool)
    faces_drawn = 0
    for s in mesh.subs:
        f = min(int(frame), len(s["frames"]) - 1)
        tv = transform(s["frames"][f], position, rotation, scale)
        scr = project(tv, width, height)
        tex = s["skin"] if skin else s["texture"]
        depth = tv[s["faces"]][:, :, 2].mean(axis=1)
        for fi in np.argsort(-depth, kind="stable"):
            tri = scr[s["faces"][fi]]
            if np.isnan(tri).any():
                continue
            (ax, ay), (bx, by), (cx, cy) = tri
            cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)
            if (cross <= 0) if FRONT_CLOCKWISE else (cross >= 0):
                continue
            if _raster(canvas, drawn_px, tri, s["uvs"][fi], tex):
                faces_drawn += 1
    picture.paste(Image.fromarray(canvas, "RGB"))
    feet = project(np.array([position], dtype=np.int64), width, height)[0]
    ys, xs = np.where(drawn_px)
    bbox = (int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())) if xs.size else None
    return {"feet": (float(feet[0]), float(feet[1])), "bbox": bbox, "faces": faces_drawn}


def heroine_transform(heroine3d, angles, facing):
    """The walker's per-frame placement: position and rotation fields from PlaceAt's
    position and angles and the facing in degrees (mesh y angle = int(facing x 11.0))."""
    position = tuple(int(c) for c in heroine3d)
    rotation = (int(angles[0]), int(np.float32(facing) * np.float32(11.0)), int(angles[2]))
    return position, rotation


def place_at(corners, x, y):
    """The level's PlaceAt for the level 2D point (x, y) (800 x 600 space).
    corners: four dicts {"pos": (x, y, z), "ang": (x, y, z), "screen": (x, y)} in the
    order top left, top right, bottom right, bottom left. Returns (pos, ang), each three
    floats; single-precision arithmetic as the game does it."""
    f = np.float32
    tl, tr, br, bl = corners
    X, Y = f(int(x)), f(int(y))

    def fv(c, key):
        return [f(v) for v in c[key]]
    inv_w = f(1.0) / (f(tr["screen"][0]) - f(tl["screen"][0]))
    inv_h = f(1.0) / (f(br["screen"][1]) - f(tr["screen"][1]))
    u = (X - f(tl["screen"][0])) * inv_w
    v = (Y - f(tl["screen"][1])) * inv_h
    top = [a + (b - a) * u for a, b in zip(fv(tl, "pos"), fv(tr, "pos"))]
    bottom = [a + (b - a) * u for a, b in zip(fv(bl, "pos"), fv(br, "pos"))]
    pos = [t + (b - t) * v for t, b in zip(top, bottom)]

    def norm(a, offset=0):
        return f((int(a) + offset) & 4095) if a >= 0 else f(((int(a) + (1 << 32)) + offset) & 4095)
    angs = []
    for c in (tl, tr, br, bl):
        a = fv(c, "ang")
        angs.append((norm(a[0]), norm(a[1]), norm(a[2], 1024)))
    R = (f(tr["screen"][0]) - X) / (f(tr["screen"][0]) - f(tl["screen"][0]))
    U = (f(bl["screen"][1]) - Y) / (f(bl["screen"][1]) - f(tl["screen"][1]))
    one = f(1.0)
    q = f(0.25)
    w_tl = (U + R) * q
    w_tr = ((one - R) + U) * q
    w_bl = ((R + one) - U) * q
    w_br = (((one - R) + one) - U) * q
    weights = (w_tl, w_tr, w_br, w_bl)
    ang_x = sum((w * a[0] for w, a in zip(weights, angs)), f(0.0))
    ang_y = sum((w * a[1] for w, a in zip(weights, angs)), f(0.0))
    s = sum((w * a[2] for w, a in zip(weights, angs)), f(0.0))
    zi = int(s) - 1024
    ang_z = f(math.fmod(zi, 4096))
    return tuple(float(p) for p in pos), (float(ang_x), float(ang_y), float(ang_z))


def feet_position(sx, sy, z, width=SCREEN_W, height=SCREEN_H, f=F_DISPLAY):
    """The mesh position (x, y, z) that puts her feet on the screen pixel (sx, sy) at
    depth z: the inverse of the projection, x = (sx - W/2) (z + 2^19) / 2F."""
    d = int(z) + (1 << 19)
    return (int(round((sx - width / 2.0) * d / (2.0 * f))), int(round((sy - height / 2.0) * d / (2.0 * f))),
            int(z))


def mesh_height(mesh, frame=0):
    """Her height in transformed units (kit units x the mesh scale of 0.5)."""
    v = mesh.subs[0]["frames"][min(frame, len(mesh.subs[0]["frames"]) - 1)]
    return (int(v[:, 1].max()) - int(v[:, 1].min())) * MESH_SCALE[1] / 65536.0


def depth_for_height(mesh, pixels, f=F_DISPLAY):
    """The depth z at which she stands `pixels` tall: z = 2F h / pixels - 2^19."""
    return int(round(2.0 * f * mesh_height(mesh) / float(pixels))) - (1 << 19)


def heroine_height_px(mesh, z, frame=0):
    """Her height on screen in pixels when her position's z is `z` (facing the camera,
    default angles): measured by rendering."""
    pic = Image.new("RGB", (SCREEN_W, SCREEN_H))
    info = draw_mesh(pic, mesh, frame, (0, 0, int(z)), (2048, 2048, 0))
    if info["bbox"] is None:
        return 0
    return info["bbox"][3] - info["bbox"][1] + 1


def _backdrop():
    """A neutral floor-and-wall picture for previews."""
    a = np.zeros((SCREEN_H, SCREEN_W, 3), np.uint8)
    for y in range(SCREEN_H):
        t = y / float(SCREEN_H)
        a[y] = (70 + 40 * t, 78 + 30 * t, 96 - 20 * t) if y < 150 else (96 - 30 * t, 80 - 20 * t, 60)
    return Image.fromarray(a, "RGB")


def main(argv):
    import argparse
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("mesh")
    ap.add_argument("out")
    ap.add_argument("--frame", type=int, default=0)
    ap.add_argument("--strip", action="store_true", help="render every frame side by side")
    ap.add_argument("--skin", type=int, default=0)
    ap.add_argument("--pos", type=int, nargs=3, default=DEFAULT_POSITION)
    ap.add_argument("--rot", type=int, nargs=3, default=DEFAULT_ROTATION)
    ap.add_argument("--background")
    ap.add_argument("--zoom", type=int, default=2)
    args = ap.parse_args(argv)
    mesh = load_mesh(args.mesh)
    frames = range(mesh.frame_count) if args.strip else [args.frame]
    tiles = []
    for fr in frames:
        pic = Image.open(args.background).convert("RGB") if args.background else _backdrop()
        info = draw_mesh(pic, mesh, fr, args.pos, args.rot, args.skin)
        tiles.append((pic, info))
    if args.strip:
        boxes = [i["bbox"] for _, i in tiles if i["bbox"]]
        x0 = max(0, min(b[0] for b in boxes) - 6)
        x1 = min(SCREEN_W, max(b[2] for b in boxes) + 7)
        y0 = max(0, min(b[1] for b in boxes) - 6)
        y1 = min(SCREEN_H, max(b[3] for b in boxes) + 7)
        cw, ch = x1 - x0, y1 - y0
        out = Image.new("RGB", (cw * len(tiles), ch))
        for i, (pic, _) in enumerate(tiles):
            out.paste(pic.crop((x0, y0, x1, y1)), (i * cw, 0))
    else:
        out = tiles[0][0]
    out = out.resize((out.size[0] * args.zoom, out.size[1] * args.zoom), Image.NEAREST)
    out.save(args.out, optimize=True)
    for fr, (_, info) in zip(frames, tiles):
        print("frame %d: feet at (%.1f, %.1f), drawn box %s, %d faces" % (fr, info["feet"][0], info["feet"][1],
                                                                     info["bbox"], info["faces"]))


if __name__ == "__main__":
    main(sys.argv[1:])
