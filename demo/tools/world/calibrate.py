"""Level corner calibration: the four corners' mesh positions for a walk area.

The level's PlaceAt interpolates the corners' mesh positions bilinearly in screen space,
while the true position of a floor point in the camera frame is a projective function of
the screen.  Along a screen row the camera depth is constant (the cameras have no roll),
so rows come out exact; down the screen the straight interpolation of the depth bends
the feet away from the tapped row.  We therefore start from the exact positions at the
four corners and let a small Gauss-Newton fit trade a little size accuracy (measured
as relative depth) for feet that land on the tapped pixel all over the walk area.

The heroine: a standing figure 1.7 m tall (her mesh's 427 623 units, which fixes
KIT_UNITS_PER_METRE), feet at the mesh origin, head up the mesh's +y axis (stood upright
on the screen by the half turn about x that the kit's default mesh rotation also uses);
2048 + t leans her head towards the camera by t, the camera's pitch.
"""

import math

import numpy as np

from camera import (WORLD_SCALE, kit_project, place_at, KIT_UNITS_PER_METRE)

HEROINE_HEIGHT_M = 1.7
ANG_UPRIGHT = 2048.0  # half a turn about x: a mesh modelled with +y up stands upright


def corner_screens(rect):
    """rect (x0, y0, x1, y1) in screen pixels -> TL, TR, BR, BL screen points (pixels)."""
    x0, y0, x1, y1 = rect
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def _grid(rect, n=9):
    x0, y0, x1, y1 = rect
    return [(x0 + (x1 - x0) * i / (n - 1), y0 + (y1 - y0) * j / (n - 1))
            for i in range(n) for j in range(n)]


def _corners(screens, flat):
    return [dict(pos=list(flat[3 * i:3 * i + 3]),
                 screen=(screens[i][0] * WORLD_SCALE, screens[i][1] * WORLD_SCALE))
            for i in range(4)]


def _residuals(cam, screens, flat, samples, size_weight):
    corners = _corners(screens, flat)
    res = []
    for sx, sy in samples:
        pos = place_at(corners, int(sx * WORLD_SCALE), int(sy * WORLD_SCALE))
        px, py = kit_project(pos)
        true = cam.kit_position(cam.floor_point(sx, sy))
        res.append(px - sx)
        res.append(py - sy)
        res.append(size_weight * ((pos[2] + 524288.0) / (true[2] + 524288.0) - 1.0))
    return np.array(res)


def calibrate(cam, rect, size_weight=20.0):
    """Returns (corners, report): corners as dicts with pos, ang and screen (level units)."""
    screens = corner_screens(rect)
    flat = np.concatenate([cam.kit_position(cam.floor_point(sx, sy)) for sx, sy in screens])
    samples = _grid(rect)
    for _ in range(8):
        r0 = _residuals(cam, screens, flat, samples, size_weight)
        jac = np.zeros((len(r0), len(flat)))
        for k in range(len(flat)):
            step = max(1.0, abs(flat[k]) * 1e-4)
            f2 = flat.copy()
            f2[k] += step
            jac[:, k] = (_residuals(cam, screens, f2, samples, size_weight) - r0) / step
        delta = np.linalg.lstsq(jac, -r0, rcond=None)[0]
        flat = flat + delta
        if np.max(np.abs(delta)) < 1.0:
            break
    flat = np.round(flat, 1)
    tilt = cam.pitch_degrees() * 4096.0 / 360.0
    corners = _corners(screens, flat)
    for c in corners:
        c["ang"] = [round(ANG_UPRIGHT + tilt, 4), 0.0, 0.0]
    return corners, report(cam, corners, rect)


def report(cam, corners, rect):
    """Worst feet error (pixels) and size error (percent) over the walk area."""
    feet = 0.0
    size = 0.0
    for sx, sy in _grid(rect, 17):
        pos = place_at(corners, int(sx * WORLD_SCALE), int(sy * WORLD_SCALE))
        px, py = kit_project(pos)
        # the level point is truncated to whole level units, as the game does
        tx, ty = int(sx * WORLD_SCALE) / WORLD_SCALE, int(sy * WORLD_SCALE) / WORLD_SCALE
        feet = max(feet, math.hypot(px - tx, py - ty))
        true = cam.kit_position(cam.floor_point(tx, ty))
        size = max(size, abs((pos[2] + 524288.0) / (true[2] + 524288.0) - 1.0) * 100)
    return dict(feet_px=round(feet, 2), size_pct=round(size, 1))


def heroine_pixels(pos, height_units=HEROINE_HEIGHT_M * KIT_UNITS_PER_METRE):
    """Approximate on-screen height (pixels) of the upright heroine standing at pos."""
    return 480.0 * height_units / (pos[2] + 524288.0)
