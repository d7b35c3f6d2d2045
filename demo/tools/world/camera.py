"""Camera arithmetic shared by the background renders and the level calibration.

Every background is rendered by POV-Ray with a perspective camera whose horizontal
field of view is 36.8699 degrees (tan(fov/2) = 1/3) on a 320 x 240 picture.  Its focal
length is therefore 480 pixels, which is exactly the focal length of the game kit's
projection (2F = 480 with F = 240):

    kit:    sx = 160 + 480 * X / (Z + 524288),   sy = 120 + 480 * Y / (Z + 524288)
    camera: sx = 160 + 480 * xc / zc,             sy = 120 - 480 * yc / zc

So the kit's mesh space is the camera's own frame, scaled by KIT_UNITS_PER_METRE, with
y pointing down and its origin 2048 model units (524288 kit units) in front of the eye:

    X = s * xc,   Y = -s * yc,   Z = s * zc - 524288

A point of the rendered floor then projects in the kit to the very pixel POV-Ray drew it
at, and a figure of the right size stands on it in the right perspective.  World
coordinates are POV-Ray's: x right, y up, z away from the camera, metres.
"""

import math

import numpy as np

FOV_DEGREES = 36.8699  # tan(18.43495 deg) = 1/3: focal length 480 px at 320 px width
FOCAL_PX = 480.0
SCREEN_W, SCREEN_H = 320, 240
WORLD_SCALE = 2.5  # level 2D units per screen pixel (800 / 320)

# Kit mesh-space units are 1/256 of a model unit.  The heroine's standing mesh
# (Maren_3.Qem) is 427 623 units tall after the mesh scale; we take her for 1.70 m.
KIT_UNITS_PER_METRE = 251543.0
KIT_CAMERA_OFFSET = 524288.0  # the kit's eye is 2048 model units before the origin


class Camera:
    """A POV-Ray perspective camera: location, look_at, sky = +y, the fixed field of view."""

    def __init__(self, location, look_at):
        self.location = np.array(location, dtype=float)
        self.look_at = np.array(look_at, dtype=float)
        d = self.look_at - self.location
        self.d = d / np.linalg.norm(d)
        r = np.cross([0.0, 1.0, 0.0], self.d)
        self.r = r / np.linalg.norm(r)
        self.u = np.cross(self.d, self.r)

    def pov(self):
        """The camera block for a .pov file."""
        lx, ly, lz = self.location
        ax, ay, az = self.look_at
        return ("camera { perspective location <%.4f, %.4f, %.4f> look_at <%.4f, %.4f, %.4f>\n"
                "         right x*4/3 up y angle %.4f }\n" % (lx, ly, lz, ax, ay, az, FOV_DEGREES))

    def to_camera(self, p):
        q = np.array(p, dtype=float) - self.location
        return np.array([q @ self.r, q @ self.u, q @ self.d])

    def project(self, p):
        """World point -> continuous screen position (pixel centres at +0.5)."""
        xc, yc, zc = self.to_camera(p)
        return (SCREEN_W / 2 + FOCAL_PX * xc / zc, SCREEN_H / 2 - FOCAL_PX * yc / zc)

    def floor_point(self, sx, sy, floor_y=0.0):
        """The point of the horizontal plane y = floor_y seen at screen position (sx, sy)."""
        ray = (self.d + self.r * ((sx - SCREEN_W / 2) / FOCAL_PX)
               - self.u * ((sy - SCREEN_H / 2) / FOCAL_PX))
        t = (floor_y - self.location[1]) / ray[1]
        if t <= 0:
            raise ValueError("screen point (%g, %g) does not see the floor" % (sx, sy))
        return self.location + ray * t

    def pitch_degrees(self):
        """How far the camera looks down (positive) from the horizontal."""
        return math.degrees(math.asin(-self.d[1]))

    def kit_position(self, p):
        """World point -> kit mesh-space position (floats, 1/256 model units)."""
        xc, yc, zc = self.to_camera(p)
        s = KIT_UNITS_PER_METRE
        return np.array([s * xc, -s * yc, s * zc - KIT_CAMERA_OFFSET])


def kit_project(pos):
    """The kit's projection of a mesh-space point, in continuous screen pixels."""
    x, y, z = pos
    dz = z + KIT_CAMERA_OFFSET
    return (SCREEN_W / 2 + 2 * 240 * x / dz, SCREEN_H / 2 + 2 * 240 * y / dz)


def f32(v):
    return float(np.float32(v))


def place_at(corners, x, y):
    """The level's PlaceAt position arithmetic, single precision, in its own order.

    corners: [TL, TR, BR, BL], each a dict with 'pos' (3 floats) and 'screen' (2 floats),
    in level 2D units.  x, y: unsigned level 2D point.  Returns the mesh-space position.
    """
    F = np.float32
    TL, TR, BR, BL = corners
    X, Y = F(x), F(y)
    inv_w = F(1.0) / (F(TR['screen'][0]) - F(TL['screen'][0]))
    inv_h = F(1.0) / (F(BR['screen'][1]) - F(TR['screen'][1]))
    u = (X - F(TL['screen'][0])) * inv_w
    v = (Y - F(TL['screen'][1])) * inv_h
    out = []
    for i in range(3):
        top = F(TL['pos'][i]) + (F(TR['pos'][i]) - F(TL['pos'][i])) * u
        bottom = F(BL['pos'][i]) + (F(BR['pos'][i]) - F(BL['pos'][i])) * u
        out.append(float(top + (bottom - top) * v))
    return out
