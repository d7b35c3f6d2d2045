"""Reading and writing the heroine's ".Qem" mesh files.

Layout (binary, little-endian, no padding):

    header      4 x s32 (ignored by the game), s32 sub-mesh count N
    N records:  s32 (ignored)
                texture file name, 8-bit characters, ended by a 0 byte (at most 511)
                s32 F, the triangle count
                F x 3 x s16   vertex indices of the first, second and third corner
                F x 6 x s32   u, v of the first, second and third corner; 256 = the
                              texture's full width or height
                s32 K, the frame count; s32 V, the vertex count per frame
                K x V x 3 x s32  x, y, z of every vertex, frame after frame
                s32 (ignored)

The game divides every vertex value by 3 when it reads it and once more by 14 when it
builds the rasteriser's mesh (both truncating), so a file value c reaches the kit as
trunc(trunc(c / 3) / 14). The writer stores multiples of 42 so that nothing is lost.
The loader hands each triangle to the kit in reversed corner order (third, second,
first), with the texture coordinates reversed the same way.
"""

import struct

DIVISOR_READ = 3
DIVISOR_KIT = 14


def ctrunc_div(a, b):
    """C integer division (truncates toward zero)."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


class SubMesh:
    def __init__(self, texture, indices, uvs, frames):
        self.texture = texture        # file name, str
        self.indices = indices        # list of (i0, i1, i2), file corner order
        self.uvs = uvs                # list of ((u0, v0), (u1, v1), (u2, v2)), 1/256 units
        self.frames = frames          # list of frames, each a list of (x, y, z) file values


def write_qem(path, submeshes):
    out = bytearray()
    out += struct.pack("<4i", 0, 0, 0, 0)
    out += struct.pack("<i", len(submeshes))
    for sm in submeshes:
        name = sm.texture.encode("latin-1")
        if len(name) > 511 or b"\0" in name:
            raise ValueError("texture name too long or holds a zero byte")
        if not sm.frames:
            raise ValueError("a sub-mesh needs at least one frame")
        vcount = len(sm.frames[0])
        if any(len(f) != vcount for f in sm.frames):
            raise ValueError("every frame needs the same vertex count")
        out += struct.pack("<i", 0)
        out += name + b"\0"
        out += struct.pack("<i", len(sm.indices))
        for tri in sm.indices:
            if not all(0 <= i < vcount for i in tri):
                raise ValueError("vertex index out of range")
            out += struct.pack("<3h", *tri)
        for tri in sm.uvs:
            out += struct.pack("<6i", tri[0][0], tri[0][1], tri[1][0], tri[1][1], tri[2][0], tri[2][1])
        out += struct.pack("<ii", len(sm.frames), vcount)
        for frame in sm.frames:
            for v in frame:
                out += struct.pack("<3i", *v)
        out += struct.pack("<i", 0)
    with open(path, "wb") as fh:
        fh.write(bytes(out))


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise ValueError("mesh file ends early")
        vals = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return vals

    def cstring(self):
        end = self.data.index(b"\0", self.pos)
        s = self.data[self.pos:end].decode("latin-1")
        self.pos = end + 1
        return s


def read_qem(path):
    """Reads a mesh file the way the game does. Frames hold the values after the
    reader's division by 3 (not yet divided by 14)."""
    with open(path, "rb") as fh:
        r = Reader(fh.read())
    r.take("<4i")
    (count,) = r.take("<i")
    subs = []
    for _ in range(count):
        r.take("<i")
        tex = r.cstring()
        (faces,) = r.take("<i")
        idx = [r.take("<3h") for _ in range(faces)]
        uvs = []
        for _ in range(faces):
            a = r.take("<6i")
            uvs.append(((a[0], a[1]), (a[2], a[3]), (a[4], a[5])))
        k, v = r.take("<ii")
        if k <= 0 or v <= 0:
            raise ValueError("empty frame or vertex count")
        frames = []
        for _ in range(k):
            frames.append([tuple(ctrunc_div(c, DIVISOR_READ) for c in r.take("<3i")) for _ in range(v)])
        r.take("<i")
        for tri in idx:
            if not all(0 <= i < v for i in tri):
                raise ValueError("vertex index out of range")
        subs.append(SubMesh(tex, idx, uvs, frames))
    return subs
