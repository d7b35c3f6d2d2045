#!/usr/bin/env python3
"""Builds the heroine, Maren: her walking mesh "Maren_anim.Qem" (16 frames), her
standing mesh "Maren_3.Qem" (1 frame), her texture "ma_Skin_Travel.png" and her second
skin "ma_Skin_Normal.png", all into demo/assets/root/.

Run:  python3 demo/tools/heroine/make_heroine.py
Needs Debian's python3-pil and python3-numpy.

She is modelled in metres, standing on the floor (y = 0) with y up and her face towards
-z, from lathed body parts hung on a small skeleton; a walk cycle swings the limbs and
the feet are kept on the floor. The game turns her upright on the screen with its x
angle of about half a turn and her walking direction with its y angle (see README.md).

Every triangle is stored counter-clockwise seen from outside in this right-handed
model space; the game hands the corners to the rasteriser reversed, where they then run
clockwise on the screen for faces turned towards the camera (WINDING flips this).
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qem import DIVISOR_KIT, DIVISOR_READ, SubMesh, write_qem  # noqa: E402
import skins  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
OUT = os.path.join(ROOT, "demo", "assets", "root")

TEXTURE = "ma_Skin_Travel.png"       # her own texture; the game's second skin is ma_Skin_Normal.png
WALK_FRAMES = 16                     # one stride of both legs; 0.8 s at the game's 20 frames/s
# Kit model units per metre. The kit takes vertices in model units and works in
# 1/256 of one, and the mesh's scale is 0.5: her 1.72 m become 3302 model units,
# 845 414 rasteriser units, 422 707 after the scale, about 81 pixels tall at the
# start-up placement's depth.
KIT_PER_METRE = 1920
WINDING = 1                          # 1: counter-clockwise from outside in the file; -1: the reverse


# --------------------------------------------------------------------------- maths

def rx(deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return np.array([[1, 0, 0, 0], [0, c, -s, 0], [0, s, c, 0], [0, 0, 0, 1]], float)


def ry(deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, 0, s, 0], [0, 1, 0, 0], [-s, 0, c, 0], [0, 0, 0, 1]], float)


def rz(deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, -s, 0, 0], [s, c, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]], float)


def tr(x, y, z):
    m = np.eye(4)
    m[:3, 3] = (x, y, z)
    return m


# --------------------------------------------------------------------------- skeleton

# bone: (parent, joint offset from the parent's joint in the rest pose, metres)
BONES = {
    "pelvis": (None, (0.0, 0.92, 0.0)),
    "spine": ("pelvis", (0.0, 0.06, 0.0)),
    "neck": ("spine", (0.0, 0.42, 0.0)),
    "head": ("neck", (0.0, 0.09, 0.0)),
}
for side, sx in (("L", 1.0), ("R", -1.0)):
    BONES.update({
        "shoulder" + side: ("spine", (0.165 * sx, 0.375, 0.0)),
        "elbow" + side: ("shoulder" + side, (0.0, -0.27, 0.0)),
        "wrist" + side: ("elbow" + side, (0.0, -0.24, 0.0)),
        "hip" + side: ("pelvis", (0.085 * sx, -0.04, 0.0)),
        "knee" + side: ("hip" + side, (0.0, -0.41, 0.0)),
        "ankle" + side: ("knee" + side, (0.0, -0.40, 0.0)),
    })


def world_matrices(pose):
    """pose: bone -> local 4 x 4 rotation (identity when missing); returns bone -> world."""
    out = {}

    def get(b):
        if b in out:
            return out[b]
        parent, off = BONES[b]
        m = tr(*off) @ pose.get(b, np.eye(4))
        out[b] = m if parent is None else get(parent) @ m
        return out[b]
    for b in BONES:
        get(b)
    return out


# --------------------------------------------------------------------------- geometry

class Builder:
    """Collects vertices (bone, local position) and triangles (indices, uv per corner)."""

    def __init__(self):
        self.bones, self.local, self.tris, self.uvs = [], [], [], []

    def vertex(self, bone, p):
        self.bones.append(bone)
        self.local.append(np.array(p, float))
        return len(self.local) - 1

    def tri(self, a, b, c, uva, uvb, uvc, inside):
        """Adds a triangle, ordered so that its right-hand normal points away from the
        point `inside` (local coordinates of the same bone)."""
        pa, pb, pc = self.local[a], self.local[b], self.local[c]
        n = np.cross(pb - pa, pc - pa)
        out = (pa + pb + pc) / 3.0 - np.asarray(inside, float)
        if np.dot(n, out) * WINDING < 0:
            b, c, uvb, uvc = c, b, uvc, uvb
        self.tris.append((a, b, c))
        self.uvs.append((uva, uvb, uvc))

    def lathe(self, bone, rings, segments, rect, cap_top=False, cap_bottom=False, orient=None,
              centre=None, arc=(0.0, 1.0)):
        """A surface of revolution about the local y axis. rings: (y, rx, rz[, dz]) from top
        to bottom. The seam is at the back; u runs round the part with the front (-z) at
        the middle of rect. rect: texture pixels (x0, y0, x1, y1) of a 128 x 128 atlas.
        orient: optional 4 x 4 matrix applied to the part (local frame)."""
        m = np.eye(4) if orient is None else orient
        x0, y0, x1, y1 = rect

        def uv(fu, fv):
            # Half a texel inside the rectangle, so that edges never sample a neighbour.
            return (int(round((x0 + 0.5 + (x1 - x0 - 1) * fu) * 2)), int(round((y0 + 0.5 + (y1 - y0 - 1) * fv) * 2)))

        def place(p):
            return (m @ np.array([p[0], p[1], p[2], 1.0]))[:3]
        mid_y = (rings[0][0] + rings[-1][0]) / 2.0
        inside = place((0.0, mid_y, rings[len(rings) // 2][3] if len(rings[0]) > 3 else 0.0)) \
            if centre is None else np.asarray(centre, float)
        grid = []
        nr = len(rings)
        for i, ring in enumerate(rings):
            yy, rxx, rzz = ring[:3]
            dz = ring[3] if len(ring) > 3 else 0.0
            row = []
            for j in range(segments + 1):
                fu = arc[0] + (arc[1] - arc[0]) * j / segments
                phi = 2.0 * math.pi * (fu - 0.5)
                p = (rxx * math.sin(phi), yy, -rzz * math.cos(phi) + dz)
                row.append((self.vertex(bone, place(p)), uv(j / segments, i / (nr - 1.0))))
            grid.append(row)
        for i in range(nr - 1):
            for j in range(segments):
                a, ua = grid[i][j]
                b, ub = grid[i][j + 1]
                c, uc = grid[i + 1][j]
                d, ud = grid[i + 1][j + 1]
                self.tri(a, b, d, ua, ub, ud, inside)
                self.tri(a, d, c, ua, ud, uc, inside)
        for cap, row, fv in ((cap_top, grid[0], 0.0), (cap_bottom, grid[-1], 1.0)):
            if not cap:
                continue
            ring = rings[0] if fv == 0.0 else rings[-1]
            centre_p = place((0.0, ring[0], ring[3] if len(ring) > 3 else 0.0))
            pole = self.vertex(bone, centre_p)
            uvp = uv(0.5, fv)
            for j in range(segments):
                a, ua = row[j]
                b, ub = row[j + 1]
                self.tri(pole, a, b, uvp, ua, ub, inside)

    def ellipsoid(self, bone, centre, radii, rings, segments, rect, polar=(0.0, 180.0), dz=0.0):
        """An ellipsoid (or a cap of one, between the polar angles in degrees from the
        top) as a lathe whose first and last rings shrink to poles."""
        cx, cy, cz = centre
        a, b, c = radii
        rr = []
        for i in range(rings + 1):
            t = math.radians(polar[0] + (polar[1] - polar[0]) * i / rings)
            rr.append((cy + b * math.cos(t), max(a * math.sin(t), 1e-4), max(c * math.sin(t), 1e-4), cz + dz))
        self.lathe(bone, rr, segments, rect, orient=tr(cx, 0, 0), centre=(cx, cy, cz))


# Texture atlas rectangles, pixels of the 128 x 128 picture (see skins.py).
R_HEAD, R_HAIR = skins.R_HEAD, skins.R_HAIR
R_TORSO, R_PELVIS, R_SKIRT = skins.R_TORSO, skins.R_PELVIS, skins.R_SKIRT
R_UPPER, R_FORE, R_HAND, R_NECK = skins.R_UPPER, skins.R_FORE, skins.R_HAND, skins.R_NECK
R_THIGH, R_SHIN, R_FOOT = skins.R_THIGH, skins.R_SHIN, skins.R_FOOT


def build_body():
    g = Builder()
    # Torso from the neck base to the waist, then the hips.
    g.lathe("spine", [(0.43, 0.05, 0.045), (0.40, 0.15, 0.085), (0.35, 0.17, 0.095), (0.24, 0.15, 0.105),
                      (0.10, 0.115, 0.08), (0.0, 0.125, 0.085)], 10, R_TORSO, cap_top=True,
            centre=(0, 0.2, 0))
    g.lathe("pelvis", [(0.07, 0.122, 0.083), (-0.02, 0.15, 0.1), (-0.10, 0.15, 0.1)], 12, R_PELVIS,
            cap_bottom=True, centre=(0, 0.0, 0))
    # A skirt flaring from the hips to just below the knees.
    g.lathe("pelvis", [(0.0, 0.155, 0.105), (-0.22, 0.21, 0.17), (-0.43, 0.26, 0.225)], 14, R_SKIRT,
            centre=(0, -0.2, 0))
    g.lathe("neck", [(0.12, 0.04, 0.042), (0.0, 0.045, 0.047)], 8, R_NECK, centre=(0, 0.05, 0))
    # Head, a dome of hair over it and a fall of hair down her back.
    g.ellipsoid("head", (0, 0.11, 0), (0.092, 0.118, 0.102), 6, 10, R_HEAD)
    g.ellipsoid("head", (0, 0.118, 0), (0.103, 0.13, 0.114), 4, 10, R_HAIR, polar=(0.0, 96.0), dz=0.01)
    g.lathe("head", [(0.10, 0.085, 0.05, 0.06), (0.0, 0.09, 0.05, 0.07), (-0.12, 0.075, 0.04, 0.075),
                     (-0.2, 0.04, 0.02, 0.07)], 8, R_HAIR, cap_bottom=True, centre=(0, 0.0, 0.05))
    for side in ("L", "R"):
        g.lathe("shoulder" + side, [(0.04, 0.012, 0.012), (0.02, 0.045, 0.045), (-0.13, 0.042, 0.042),
                                    (-0.28, 0.037, 0.037)], 6, R_UPPER, cap_top=True, centre=(0, -0.12, 0))
        g.lathe("elbow" + side, [(0.015, 0.037, 0.037), (-0.12, 0.033, 0.031), (-0.24, 0.026, 0.024)], 6,
                R_FORE, centre=(0, -0.12, 0))
        g.ellipsoid("wrist" + side, (0, -0.05, 0), (0.022, 0.052, 0.036), 4, 5, R_HAND)
        g.lathe("hip" + side, [(0.04, 0.05, 0.05), (0.0, 0.072, 0.072), (-0.42, 0.047, 0.05)], 10,
                R_THIGH, cap_top=True, centre=(0, -0.2, 0))
        g.lathe("knee" + side, [(0.02, 0.048, 0.05), (-0.12, 0.05, 0.055), (-0.41, 0.034, 0.037)], 10,
                R_SHIN, centre=(0, -0.2, 0))
        # A boot: lathed along her forward axis (local y turned onto -z), sole at y -0.07.
        g.lathe("ankle" + side, [(0.17, 0.026, 0.016), (0.12, 0.042, 0.03), (0.03, 0.042, 0.04),
                                 (-0.04, 0.036, 0.036)], 6, R_FOOT, cap_top=True, cap_bottom=True,
                orient=tr(0, -0.036, 0) @ rx(-90), centre=(0, -0.036, -0.06))
    return g


# --------------------------------------------------------------------------- poses

def walk_pose(phase):
    """Local bone rotations at walk phase 0..1. The left leg is forward at phase 0.25."""
    p = 2.0 * math.pi * phase
    pose = {}
    pose["pelvis"] = ry(5 * math.sin(p))
    pose["spine"] = rx(-3) @ ry(-9 * math.sin(p))
    pose["head"] = ry(4 * math.sin(p)) @ rx(4)
    for side, off, sgn in (("L", 0.0, 1.0), ("R", math.pi, -1.0)):
        q = p + off
        thigh = 24 * math.sin(q)
        swing = max(0.0, math.cos(q)) ** 2        # the leg swinging through under her
        knee = -(5 + 40 * swing)
        heel = 14 * max(0.0, -math.sin(q)) * max(0.0, -math.cos(q))  # toe-off as the leg trails
        pose["hip" + side] = rx(thigh)
        pose["knee" + side] = rx(knee)
        pose["ankle" + side] = rx(-(thigh + knee) * 0.85 + heel)
        arm = -18 * math.sin(q)
        pose["shoulder" + side] = rz(7 * sgn) @ rx(arm)
        pose["elbow" + side] = rx(16 + 14 * max(0.0, -math.sin(q)))
        pose["wrist" + side] = rz(-4 * sgn)
    return pose


def stand_pose():
    pose = {"pelvis": rz(1.5), "spine": rx(-1) @ rz(-1.5), "head": rx(5) @ ry(-4)}
    for side, sgn in (("L", 1.0), ("R", -1.0)):
        pose["shoulder" + side] = rz(8 * sgn) @ rx(4)
        pose["elbow" + side] = rx(12)
        pose["wrist" + side] = rz(-6 * sgn)
    pose["hipL"] = rz(-2) @ rx(2)
    pose["kneeL"] = rx(-3)
    pose["ankleL"] = rz(2) @ rx(1)
    pose["hipR"] = rz(-1) @ rx(-4)
    pose["kneeR"] = rx(-9)
    pose["ankleR"] = rz(1) @ rx(13)
    return pose


def pose_vertices(g, pose):
    """World positions of every vertex (metres), shifted so the lowest point stands on
    the floor at y = 0."""
    mats = world_matrices(pose)
    out = np.empty((len(g.local), 3))
    for i, (b, p) in enumerate(zip(g.bones, g.local)):
        out[i] = (mats[b] @ np.array([p[0], p[1], p[2], 1.0]))[:3]
    out[:, 1] -= out[:, 1].min()
    return out


def to_file_values(verts):
    """Metres to file values: whole kit units times 42, so the game's two truncating
    divisions give back the kit units exactly."""
    k = np.round(verts * KIT_PER_METRE).astype(np.int64)
    return [tuple(int(c) * DIVISOR_READ * DIVISOR_KIT for c in v) for v in k]


def main():
    os.makedirs(OUT, exist_ok=True)
    g = build_body()
    walk = [to_file_values(pose_vertices(g, walk_pose(f / float(WALK_FRAMES)))) for f in range(WALK_FRAMES)]
    stand = [to_file_values(pose_vertices(g, stand_pose()))]
    write_qem(os.path.join(OUT, "Maren_anim.Qem"), [SubMesh(TEXTURE, g.tris, g.uvs, walk)])
    write_qem(os.path.join(OUT, "Maren_3.Qem"), [SubMesh(TEXTURE, g.tris, g.uvs, stand)])
    skins.paint("travel").save(os.path.join(OUT, TEXTURE), optimize=True)
    skins.paint("normal").save(os.path.join(OUT, "ma_Skin_Normal.png"), optimize=True)
    height = max(v[1] for v in stand[0]) / float(DIVISOR_READ * DIVISOR_KIT) / KIT_PER_METRE
    print("%d vertices, %d triangles, %d walk frames; standing height %.3f m" % (
        len(g.local), len(g.tris), WALK_FRAMES, height))


if __name__ == "__main__":
    main()
