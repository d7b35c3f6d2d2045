"""POV-Ray scene text for every background, built from the positions in world.py.

Each function returns the scene body (without camera); `variant` switches the parts
that the render script needs apart: "full" (everything, sprite objects included),
"base" (without the sprite objects: the background picture), "mask" (foreground
objects flat white, everything else black: the foreground overlay's alpha), and for
animations a frame parameter.
"""

import math

import world as W

COMMON = r"""
#version 3.7;
global_settings { assumed_gamma 1.0 max_trace_level 6 }
#include "functions.inc"
#declare Planks = texture {
  pigment { gradient x scale 0.22 color_map {
    [0.00 rgb <0.36,0.24,0.15>] [0.92 rgb <0.45,0.31,0.19>] [0.93 rgb <0.12,0.08,0.05>] [1 rgb <0.12,0.08,0.05>] } }
  normal { wood 0.15 scale <0.05,0.05,2> turbulence 0.3 }
  finish { diffuse 0.75 specular 0.05 } }
#declare Wood = texture { pigment { wood turbulence 0.2 color_map { [0 rgb <0.42,0.28,0.17>] [1 rgb <0.30,0.19,0.11>] } scale 0.08 rotate x*90 }
  finish { diffuse 0.75 } }
#declare DarkWood = texture { pigment { rgb <0.22,0.14,0.09> } normal { bumps 0.2 scale 0.05 } finish { diffuse 0.7 } }
#declare Stone = texture { pigment { granite color_map { [0 rgb <0.42,0.41,0.40>] [0.6 rgb <0.52,0.50,0.47>] [1 rgb <0.30,0.30,0.31>] } scale 0.6 }
  normal { granite 0.4 scale 0.3 } finish { diffuse 0.8 } }
#declare Whitewash = texture { pigment { rgb <0.86,0.84,0.78> } normal { bumps 0.08 scale 0.04 } finish { diffuse 0.85 } }
#declare Grass = texture { pigment { bozo turbulence 0.6 color_map { [0 rgb <0.22,0.30,0.14>] [0.5 rgb <0.30,0.36,0.17>] [1 rgb <0.26,0.27,0.15>] } scale 0.5 }
  normal { bumps 0.5 scale 0.05 } finish { diffuse 0.8 } }
#declare Gravel = texture { pigment { granite color_map { [0 rgb <0.48,0.44,0.37>] [1 rgb <0.62,0.57,0.48>] } scale 0.2 }
  normal { bumps 0.6 scale 0.03 } finish { diffuse 0.8 } }
#declare Iron = texture { pigment { rgb <0.13,0.13,0.14> } finish { diffuse 0.6 specular 0.3 roughness 0.05 metallic } }
#declare Brass = texture { pigment { rgb <0.72,0.55,0.22> } finish { diffuse 0.6 specular 0.6 roughness 0.02 metallic reflection 0.1 } }
#declare RedPaint = texture { pigment { rgb <0.55,0.12,0.10> } finish { diffuse 0.8 } }
"""

DUSK_SKY = r"""
sky_sphere { pigment { gradient y color_map {
  [0.00 rgb <0.95,0.55,0.30>] [0.06 rgb <0.75,0.45,0.40>] [0.18 rgb <0.28,0.30,0.48>] [0.45 rgb <0.08,0.11,0.24>] [1 rgb <0.04,0.05,0.12>] } } }
light_source { <-60, 25, 120> color rgb <1.0,0.62,0.40>*1.1 }
light_source { <20, 40, -30> color rgb <0.45,0.52,0.75>*0.7 shadowless }
fog { distance 90 color rgb <0.55,0.45,0.50> fog_type 2 fog_alt 4 fog_offset 0 }
"""

NIGHT_SKY = r"""
sky_sphere { pigment { gradient y color_map {
  [0.00 rgb <0.30,0.22,0.32>] [0.10 rgb <0.12,0.13,0.26>] [0.5 rgb <0.03,0.04,0.11>] [1 rgb <0.01,0.01,0.05>] } } }
"""


def sea(y=-0.5, phase=0.0, colour="<0.10,0.20,0.27>"):
    return r"""
plane { y, %g texture { pigment { rgb %s } normal { waves 0.35 frequency 3 phase %g scale <3,1,2> turbulence 0.4 }
  finish { diffuse 0.4 reflection { 0.15, 0.5 } specular 0.6 roughness 0.01 } } }
""" % (y, colour, phase)


def lighthouse(x, z, height=16.0, lit=0.0, radius=1.6):
    """A distant striped lighthouse; lit 0..1 lights the lantern."""
    glow = "<1.0,0.85,0.45>*%g" % (0.2 + 2.4 * lit)
    s = r"""
union {
  cone { <0,0,0>, %(r)g, <0,%(h)g,0>, %(rt)g texture { Whitewash } }
  cone { <0,%(h1)g,0>, %(r1)g, <0,%(h2)g,0>, %(r2)g texture { RedPaint } }
  cylinder { <0,%(h)g,0>, <0,%(hl)g,0>, %(rl)g pigment { rgb %(glow)s } finish { ambient 1 diffuse 0 } }
  cone { <0,%(hl)g,0>, %(rc)g, <0,%(hc)g,0>, 0.05 texture { Iron } }
  translate <%(x)g, 0, %(z)g> }
""" % dict(r=radius, h=height, rt=radius * 0.6, h1=height * 0.45, h2=height * 0.6,
           r1=radius * (1 - 0.4 * 0.45), r2=radius * (1 - 0.4 * 0.6), hl=height + 1.6,
           rl=radius * 0.55, rc=radius * 0.75, hc=height + 2.6, glow=glow, x=x, z=z)
    if lit > 0:
        s += "light_source { <%g, %g, %g> color rgb <1,0.85,0.5>*%g fade_distance 10 fade_power 1 }\n" % (
            x, height + 0.8, z - 2, 3 * lit)
    return s


def figure(x, z, coat="<0.20,0.24,0.32>", hat="<0.15,0.12,0.10>", sling=False, rot=0):
    """The keeper, Tobias: a stocky figure in a pea coat, cap and white beard."""
    s = r"""
union {
  cone { <0,0.05,0>, 0.30, <0,1.30,0>, 0.22 pigment { rgb %(coat)s } finish { diffuse 0.8 } }
  cylinder { <-0.1,0,0>, <-0.1,0.5,0>, 0.09 pigment { rgb <0.12,0.10,0.09> } }
  cylinder { <0.1,0,0>, <0.1,0.5,0>, 0.09 pigment { rgb <0.12,0.10,0.09> } }
  sphere { <0,1.48,0>, 0.16 pigment { rgb <0.85,0.64,0.52> } }
  sphere { <0,1.40,-0.06>, 0.13 scale <1,1.2,0.8> translate <0,-0.28,0> translate <0,0.28,0> pigment { rgb <0.92,0.92,0.90> } }
  cylinder { <0,1.58,0>, <0,1.70,0>, 0.17 pigment { rgb %(hat)s } }
  cylinder { <0,1.58,-0.05>, <0,1.60,-0.22>, 0.16 scale <1,0.3,1> translate <0,1.1,0> pigment { rgb %(hat)s } }
  cylinder { <-0.27,1.22,0>, <-0.32,0.62,0>, 0.07 pigment { rgb %(coat)s } }
""" % dict(coat=coat, hat=hat)
    if sling:
        s += r"""  cylinder { <0.26,1.20,0>, <0.20,0.92,-0.18>, 0.07 pigment { rgb %(coat)s } }
  cylinder { <0.20,0.92,-0.18>, <-0.08,0.95,-0.22>, 0.065 pigment { rgb %(coat)s } }
  torus { 0.2, 0.03 rotate z*60 translate <0.05,1.1,-0.1> pigment { rgb <0.90,0.88,0.82> } }
""" % dict(coat=coat)
    else:
        s += "  cylinder { <0.27,1.22,0>, <0.32,0.62,0>, 0.07 pigment { rgb %s } }\n" % coat
    s += "  rotate y*%g translate <%g,0,%g> }\n" % (rot, x, z)
    return s


def box(b, tex):
    (x0, y0, z0), (x1, y1, z1) = b
    return "box { <%g,%g,%g>, <%g,%g,%g> %s }\n" % (x0, y0, z0, x1, y1, z1, tex)


MASK_ON = "pigment { rgb 1 } finish { ambient 1 diffuse 0 emission 1 }"


def finish(variant, parts, fg):
    """The scene text: everything, or for the mask pass only the foreground parts in
    flat white (rendered with an alpha channel, so their coverage is the overlay's alpha)."""
    if variant == "mask":
        return "".join("object { union { %s } texture { %s } no_shadow }\n" % (t, MASK_ON) for t in fg)
    return "".join(parts) + "".join(fg)


# ---------------------------------------------------------------------------------------

def jetty(variant="full", phase=0.0):
    T = W.THINGS[W.JETTY]
    parts = []
    fg = []
    if variant != "mask":
        parts.append(DUSK_SKY)
    parts.append(sea(-0.5, phase))
    # the shore: rocky ground at the right and the near bottom
    parts.append(r"""
height_field { function 64, 64 { f_noise3d(x*6, 0, y*6) * 0.5 } smooth
  scale <30, 1.4, 30> translate <2.0, -0.9, -20> texture { Stone } }
box { <1.6,-1,-12>, <12,0.0,0.5> texture { Gravel } }
box { <1.6,-1,0.5>, <12,0.02,30> texture { Grass } }
""")
    for i, (rx, rz, rr) in enumerate([(4.5, 1.5, 0.9), (5.5, -0.5, 1.2), (1.8, 3.0, 0.7),
                                      (6.0, 4.0, 1.4), (2.6, -3.6, 0.6), (4.8, -3.0, 0.8)]):
        parts.append("sphere { <%g,0,%g>, %g scale <1,0.55,1> texture { Stone } }\n" % (rx, rz, rr))
    # the jetty deck along x at z 0 .. 1.8 and its posts
    parts.append("box { <-7.5,-0.12,0.0>, <1.8,0.0,1.8> texture { Planks } }\n")
    for px in (-7.3, -5.0, -2.7, -0.4, 1.6):
        for pz in (0.05, 1.75):
            parts.append("cylinder { <%g,-1.5,%g>, <%g,0.35,%g>, 0.11 texture { DarkWood } }\n" % (px, pz, px, pz))
    # the bell post and its bell
    parts.append(r"""
cylinder { <1.6,0,1.85>, <1.6,2.3,1.85>, 0.07 texture { DarkWood } }
cylinder { <1.6,2.25,1.85>, <1.35,2.25,1.85>, 0.04 texture { DarkWood } }
difference { cone { <1.35,1.75,1.85>, 0.2, <1.35,2.2,1.85>, 0.1 } cone { <1.35,1.74,1.85>, 0.17, <1.35,2.15,1.85>, 0.07 } texture { Brass } }
""")
    # the crate, and the matches on it (the sprite)
    parts.append(box(T["crate"], "texture { Wood }"))
    if variant == "full":
        parts.append(box(T["matches"], "pigment { rgb <0.75,0.16,0.12> } finish { diffuse 0.8 specular 0.3 }"))
    # coiled rope and a lantern on the deck for life
    parts.append("torus { 0.22, 0.05 translate <-4.9,0.05,0.35> pigment { rgb <0.62,0.52,0.36> } }\n")
    # a distant headland with the dark lighthouse
    parts.append("sphere { <-13,-6,48>, 12 scale <1.6,1,1> texture { Stone } }\n")
    parts.append(lighthouse(-12.5, 46.0, 10.0, 0.0, 1.0))
    # foreground: the near mooring post with a rope, in front of the jetty
    fg.append(r"""
cylinder { <-1.35,-1.0,-0.45>, <-1.35,1.85,-0.45>, 0.16 texture { DarkWood } }
torus { 0.18, 0.045 translate <-1.35,1.5,-0.45> pigment { rgb <0.62,0.52,0.36> } }
""")
    return finish(variant, parts, fg)


def yard(variant="full"):
    parts = []
    fg = []
    if variant != "mask":
        parts.append(DUSK_SKY)
    parts.append(r"""
plane { y, 0 texture { Grass } }
// gravel paths: from the bottom to the middle, up to the tower, to the shed
prism { linear_spline 0, 0.012, 9, <-1.5,-6>, <0.3,-6>, <0.2,-1>, <2.2,0.8>, <4.2,1.8>, <3.6,2.6>, <1.2,2.2>, <1.1,7>, <-1.5,-6>
  texture { Gravel } }
prism { linear_spline 0, 0.013, 5, <-3.4,0.6>, <0.6,-0.4>, <0.6,1.5>, <-3.4,2.6>, <-3.4,0.6> texture { Gravel } }
prism { linear_spline 0, 0.012, 5, <-0.2,2.0>, <1.7,2.0>, <1.1,9>, <0.1,9>, <-0.2,2.0> texture { Gravel } }
// the keeper's cottage: whitewashed, slate roof, door and windows facing us
union {
  box { <-6.2,0,3.0>, <-1.8,2.6,7.0> texture { Whitewash } }
  #declare Slate = texture { pigment { gradient y scale 0.25 color_map { [0 rgb <0.20,0.21,0.26>] [0.85 rgb <0.27,0.28,0.33>] [0.86 rgb <0.12,0.12,0.15>] [1 rgb <0.12,0.12,0.15>] } } finish { diffuse 0.7 } }
  box { <-6.4,0,-2.7>, <-1.6,0.12,0> rotate x*-38 translate <0,4.2,5.0> texture { Slate } }
  box { <-6.4,0,0>, <-1.6,0.12,2.7> rotate x*38 translate <0,4.2,5.0> texture { Slate } }
}
box { <-3.0,0,2.95>, <-2.2,2.0,3.0> texture { DarkWood } }
box { <-5.4,1.1,2.95>, <-4.3,2.0,3.0> pigment { rgb <0.95,0.75,0.40> } finish { ambient 0.9 diffuse 0 } }
box { <-1.75,0.0,3.5>, <-1.6,2.8,3.8> texture { Stone } }
light_source { <-2.6, 1.6, 2.2> color rgb <1,0.75,0.45>*0.6 fade_distance 2 fade_power 2 }
// the storehouse shed on the right
union {
  box { <2.9,0,2.9>, <6.4,2.3,6.2> texture { Wood } }
  box { <2.7,0,-2.0>, <6.6,0.1,0> rotate x*-30 translate <0,3.25,4.55> pigment { rgb <0.34,0.17,0.12> } finish { diffuse 0.7 } }
  box { <2.7,0,0>, <6.6,0.1,2.0> rotate x*30 translate <0,3.25,4.55> pigment { rgb <0.34,0.17,0.12> } finish { diffuse 0.7 } }
}
box { <3.25,0,2.88>, <4.15,1.9,2.9> texture { DarkWood } }
// the path up to the tower disappears between rocks; the tower stands far behind
sphere { <-1.5,0,9.5>, 1.6 scale <1,0.6,1> texture { Stone } }
sphere { <3.0,0,9.0>, 1.9 scale <1,0.5,1> texture { Stone } }
plane { y, -3 texture { pigment { rgb <0.1,0.2,0.27> } finish { reflection 0.2 } } }
""")
    parts.append(lighthouse(1.5, 22.0, 14.0, 0.0, 1.6))
    # a water butt and a bench by the cottage
    parts.append("cylinder { <-1.2,0,3.2>, <-1.2,0.9,3.2>, 0.35 texture { Wood } }\n")
    parts.append(figure(-1.45, 2.75, sling=True, rot=15))
    # foreground: the low picket fence in front at the right
    pickets = "".join("box { <%g,0,-1.75>, <%g,0.85,-1.68> texture { Whitewash } }\n" % (x, x + 0.12)
                      for x in [0.9 + 0.3 * i for i in range(13)])
    fg.append(pickets + "box { <0.85,0.55,-1.8>, <4.6,0.65,-1.78> texture { Whitewash } }\n")
    return finish(variant, parts, fg)


def tower_base(variant="full"):
    parts = []
    fg = []
    if variant != "mask":
        parts.append(DUSK_SKY)
    parts.append(sea(-6.0))
    parts.append(r"""
// the rocky top of the island
height_field { function 64, 64 { f_noise3d(x*5, 0, y*5) * 0.35 } smooth
  scale <24, 1.0, 20> translate <-12, -0.55, -6> texture { Stone } }
box { <-5,-1,-5>, <5,0,3.5> texture { Gravel } }
// the tower: whitewashed with a red band, a door at the front
union {
  cone { <0.5,0,5.0>, 2.6, <0.5,22,5.0>, 1.7 texture { Whitewash } }
  cone { <0.5,4.5,5.0>, 2.45, <0.5,6.0,5.0>, 2.38 texture { RedPaint } }
}
box { <0.05,0,2.38>, <0.95,2.1,2.6> texture { DarkWood } }
box { <-0.05,2.1,2.36>, <1.05,2.25,2.62> texture { Stone } }
box { <-0.2,0,2.0>, <1.2,0.12,2.6> texture { Stone } }
cylinder { <0.78,1.05,2.36>, <0.78,1.05,2.30>, 0.05 texture { Brass } }
light_source { <0.5, 2.6, 1.6> color rgb <1,0.8,0.5>*0.35 fade_distance 2 fade_power 2 }
// a low wall along the cliff at the left
box { <-5.5,0,0.6>, <-3.5,0.7,1.2> texture { Stone } rotate y*-20 }
""")
    # foreground: boulders at the bottom right
    fg.append(r"""
sphere { <2.7,0,-0.55>, 0.5 scale <1.2,0.9,0.8> texture { Stone } }
sphere { <2.05,0,-0.7>, 0.32 scale <1,0.9,1> texture { Stone } }
""")
    return finish(variant, parts, fg)


def store(variant="full"):
    parts = []
    fg = []
    parts.append(r"""
background { rgb 0 }
plane { y, 0 texture { Planks rotate y*90 } }
box { <-3.2,0,3.0>, <3.6,3.2,3.2> texture { Wood } }            // back wall
box { <-3.4,0,-3>, <-3.2,3.2,3.2> texture { Wood } }            // left wall
box { <3.6,0,-3>, <3.8,3.2,3.2> texture { Wood } }              // right wall
box { <-3.21,0,-0.3>, <-3.15,2.0,0.9> pigment { rgb <0.55,0.45,0.40> } finish { ambient 0.6 } } // open door, dusk light
light_source { <-4.5, 1.5, 0.3> color rgb <0.6,0.55,0.75>*0.8 }
light_source { <0.0, 2.8, 0.8> color rgb <1,0.75,0.45>*1.5 fade_distance 4 fade_power 1 }
// a soft fill from the camera's side, so that the room and its shelf read at a glance
light_source { <0.5, 2.6, -5.0> color rgb <0.75,0.68,0.58>*0.55 shadowless }
// a second lantern on the shelf's upright, lighting the shelf from the front
sphere { <0.8,1.95,1.7>, 0.06 pigment { rgb <1,0.85,0.5> } finish { ambient 1 diffuse 0 } no_shadow }
light_source { <0.8, 1.95, 1.5> color rgb <1,0.8,0.5>*0.8 fade_distance 1.5 fade_power 1 }
// hanging lantern
sphere { <0,2.45,0.8>, 0.12 pigment { rgb <1,0.85,0.5> } finish { ambient 1 diffuse 0 } no_shadow }
cylinder { <0,2.55,0.8>, <0,3.2,0.8>, 0.01 texture { Iron } }
// the shelf at the back right
union {
  box { <0.9,0.0,1.9>, <0.98,2.2,2.2> } box { <2.52,0.0,1.9>, <2.6,2.2,2.2> }
  box { <0.9,0.6,1.9>, <2.6,0.65,2.2> } box { <0.9,1.2,1.9>, <2.6,1.25,2.2> } box { <0.9,1.8,1.9>, <2.6,1.85,2.2> }
  texture { DarkWood } }
box { <1.1,0.65,1.95>, <1.4,0.95,2.15> pigment { rgb <0.55,0.50,0.40> } }
cylinder { <1.8,1.25,2.05>, <1.8,1.5,2.05>, 0.09 pigment { rgb <0.35,0.45,0.30> } finish { specular 0.5 } }
cylinder { <2.2,1.25,2.05>, <2.2,1.42,2.05>, 0.1 pigment { rgb <0.6,0.45,0.3> } }
box { <1.2,1.85,1.95>, <2.3,2.05,2.15> pigment { rgb <0.45,0.38,0.30> } }
// nets and a workbench on the left
box { <-2.6,0.8,2.2>, <-0.6,0.88,2.95> texture { Wood } }
box { <-2.5,0,2.3>, <-2.4,0.8,2.4> texture { Wood } } box { <-0.8,0,2.3>, <-0.7,0.8,2.4> texture { Wood } }
box { <-2.0,0.88,2.5>, <-1.6,1.1,2.8> pigment { rgb <0.3,0.32,0.36> } }
sphere { <-1.1,1.6,3.0>, 0.5 scale <1.4,1,0.2> pigment { rgb <0.45,0.40,0.28> } normal { bumps 0.8 scale 0.03 } }
""")
    fg.append(r"""
cylinder { <2.0,0,-2.0>, <2.0,0.95,-2.0>, 0.38 texture { Wood } }
cylinder { <2.75,0,-1.7>, <2.75,0.85,-1.7>, 0.34 texture { Wood } }
torus { 0.385, 0.02 translate <2.0,0.2,-2.0> texture { Iron } } torus { 0.385, 0.02 translate <2.0,0.75,-2.0> texture { Iron } }
""")
    return finish(variant, parts, fg)


def shelf(variant="full"):
    T = W.THINGS[W.SHELF]
    parts = [r"""
background { rgb 0 }
box { <-2,0,0.4>, <2,3,0.5> texture { Wood } }
box { <-1.2,0.97,-0.05>, <1.2,1.02,0.4> texture { DarkWood } }
box { <-1.2,1.57,-0.05>, <1.2,1.62,0.4> texture { DarkWood } }
box { <-1.2,0.37,-0.05>, <1.2,0.42,0.4> texture { DarkWood } }
light_source { <-0.4, 1.9, -1.2> color rgb <1,0.78,0.5>*1.1 }
light_source { <1.5, 1.3, -2.0> color rgb <0.45,0.45,0.6>*0.4 shadowless }
// jars and tins
cylinder { <0.62,1.02,0.2>, <0.62,1.30,0.2>, 0.1 pigment { rgbf <0.6,0.7,0.55,0.5> } finish { specular 0.6 reflection 0.1 } }
cylinder { <0.62,1.30,0.2>, <0.62,1.33,0.2>, 0.1 texture { Brass } }
cylinder { <-0.9,1.02,0.2>, <-0.9,1.22,0.2>, 0.12 pigment { rgb <0.5,0.2,0.15> } }
box { <-0.6,1.62,0.05>, <0.2,1.8,0.35> pigment { rgb <0.4,0.33,0.25> } }
cylinder { <0.5,1.62,0.2>, <0.5,1.9,0.2>, 0.08 pigment { rgb <0.25,0.35,0.45> } }
box { <-1.0,0.42,0.05>, <-0.2,0.7,0.35> pigment { rgb <0.45,0.38,0.30> } }
"""]
    if variant == "full":
        parts.append(r"""
// the oil can: a brass can with a long spout
union {
  cylinder { <-0.35,1.02,0.22>, <-0.35,1.30,0.22>, 0.13 }
  cone { <-0.35,1.30,0.22>, 0.13, <-0.35,1.36,0.22>, 0.05 }
  cylinder { <-0.30,1.30,0.22>, <-0.15,1.41,0.22>, 0.015 }
  torus { 0.07, 0.012 rotate x*90 translate <-0.48,1.2,0.22> }
  texture { Brass } }
// the spectacles, folded and leaning back against the wall so that their lenses face the
// room: two bright brass rims with glinting glass and a bridge
union {
  torus { 0.06, 0.011 rotate x*90 translate <-0.075,0,0> }
  torus { 0.06, 0.011 rotate x*90 translate <0.075,0,0> }
  cylinder { <-0.02,0.02,0>, <0.02,0.02,0>, 0.008 }
  cylinder { <-0.135,0.01,0>, <0.12,-0.05,0.03>, 0.006 }
  cylinder { <0.135,0.01,0>, <-0.12,-0.05,0.03>, 0.006 }
  texture { Brass } finish { ambient 0.25 }
  rotate x*-35 translate <0.36,1.085,0.16> }
union {
  disc { <-0.075,0,0>, z, 0.06 } disc { <0.075,0,0>, z, 0.06 }
  pigment { rgbf <0.85,0.95,1,0.7> } finish { specular 0.9 roughness 0.005 reflection 0.2 }
  rotate x*-35 translate <0.36,1.085,0.16> }
""")
    return "".join(parts)


def lamp_room(variant="full", lit=0.0):
    parts = []
    fg = []
    if variant != "mask":
        parts.append(NIGHT_SKY)
    glow = 0.15 + 1.6 * lit
    parts.append(r"""
plane { y, 0 texture { pigment { checker rgb <0.32,0.30,0.28>, rgb <0.26,0.24,0.23> scale 0.5 } finish { diffuse 0.8 } } }
// the round room: low wall, glazing bars and a roof
difference { cylinder { <0,0,0.8>, <0,1.0,0.8>, 4.3 } cylinder { <0,-1,0.8>, <0,2,0.8>, 4.1 } box { <-5,-1,-5>, <5,2,0.0> } texture { RedPaint } }
#declare I = -4; #while (I < 5)
  cylinder { <0,1.0,0>, <0,3.6,0>, 0.05 translate <0,0,4.2> rotate y*(I*22.5) translate <0,0,0.8> texture { Iron } }
#declare I = I + 1; #end
difference { torus { 4.2, 0.06 translate <0,3.6,0.8> } box { <-5,-1,-5>, <5,5,0.0> } texture { Iron } }
difference { cone { <0,3.6,0.8>, 4.4, <0,5.2,0.8>, 0.3 } box { <-5,-1,-5>, <5,6,-0.5> } texture { Iron } }
// the hatch in the floor with the stair rail
box { <-2.6,0.0,-0.95>, <-1.5,0.01,-0.3> pigment { rgb <0.05,0.04,0.04> } }
cylinder { <-2.6,0,-0.3>, <-2.6,0.9,-0.3>, 0.03 texture { Brass } }
cylinder { <-2.6,0.9,-0.3>, <-1.5,0.9,-0.3>, 0.03 texture { Brass } }
// the lamp: pedestal, brass reservoir, ribbed lens
cylinder { <0,0,1.1>, <0,0.8,1.1>, 0.5 texture { Iron } }
cylinder { <0,0.8,1.1>, <0,1.05,1.1>, 0.7 texture { Brass } }
#declare J = 0; #while (J < 7)
  torus { 0.62, 0.035 translate <0, 1.15 + J*0.17, 1.1> texture { Brass } }
#declare J = J + 1; #end
cylinder { <0,1.05,1.1>, <0,2.3,1.1>, 0.6 pigment { rgbf <0.85,0.95,1.0,0.75> } finish { specular 0.8 reflection 0.15 } interior { ior 1.2 } }
cylinder { <0,1.35,1.1>, <0,1.95,1.1>, 0.18 pigment { rgb <1,0.8,0.45>*%(glow)g } finish { ambient 1 diffuse 0 } no_shadow }
cone { <0,2.3,1.1>, 0.65, <0,2.55,1.1>, 0.2 texture { Brass } }
light_source { <0,1.65,0.3> color rgb <1,0.82,0.5>*%(light)g fade_distance 2.5 fade_power 1 }
light_source { <-3, 4, -6> color rgb <0.35,0.40,0.65>*0.7 }
""" % dict(glow=glow, light=0.25 + 1.5 * lit))
    fg.append(r"""
cylinder { <0.6,0.55,-0.8>, <2.6,0.55,-0.8>, 0.03 texture { Brass } }
cylinder { <0.6,0.3,-0.8>, <2.6,0.3,-0.8>, 0.02 texture { Brass } }
cylinder { <0.6,0,-0.8>, <0.6,0.55,-0.8>, 0.03 texture { Brass } }
cylinder { <1.6,0,-0.8>, <1.6,0.55,-0.8>, 0.03 texture { Brass } }
cylinder { <2.6,0,-0.8>, <2.6,0.55,-0.8>, 0.03 texture { Brass } }
""")
    return finish(variant, parts, fg)


def cottage(variant="full"):
    return r"""
background { rgb 0 }
plane { y, 0 texture { Planks } }
box { <-4,0,2.5>, <4,3,2.7> texture { Whitewash } }
box { <-4.2,0,-6>, <-4,3,2.7> texture { Whitewash } }
// the hearth with a fire
box { <1.4,0,2.0>, <3.4,1.6,2.5> texture { Stone } }
box { <1.9,0.1,1.98>, <2.9,1.0,2.05> pigment { rgb 0.02 } }
sphere { <2.4,0.3,2.1>, 0.28 scale <1,1.4,0.6> pigment { rgb <1,0.55,0.15> } finish { ambient 1 diffuse 0 } no_shadow }
light_source { <2.4,0.6,1.6> color rgb <1,0.6,0.3>*1.6 fade_distance 2 fade_power 1 }
light_source { <-2,2.5,-3> color rgb <0.5,0.5,0.65>*0.4 }
// the folding screen Maren changes behind
#declare K = 0; #while (K < 3)
  box { <0,0,0>, <0.7,1.8,0.04> rotate y*(K*40-40) translate <-2.2+K*0.62,0,1.2+abs(K-1)*0.2>
    pigment { rgb <0.55,0.22,0.18> } normal { bumps 0.3 scale 0.05 } }
#declare K = K + 1; #end
// a chair with a towel, a rag rug
box { <0.3,0.45,0.4>, <0.9,0.5,0.95> texture { Wood } }
box { <0.3,0.5,0.9>, <0.9,1.2,0.95> texture { Wood } }
box { <0.32,0.5,0.45>, <0.85,0.55,0.9> pigment { rgb <0.85,0.8,0.65> } }
cylinder { <0,0.005,0>, <0,0.012,0>, 1.2 scale <1.4,1,0.8> translate <0.4,0,0.2> pigment { radial frequency 8 color_map { [0 rgb <0.55,0.3,0.2>] [1 rgb <0.3,0.35,0.45>] } } }
"""


def ferry(variant="full"):
    return DUSK_SKY + sea(-0.6) + r"""
// the deck of the little ferry: planks, gunwale, a coil of rope and the cabin side
box { <-4,-0.3,-8>, <4,0,4> texture { Planks rotate y*90 } }
box { <-3.2,0,-8>, <-3.0,0.9,4> texture { RedPaint } }
box { <3.0,0,-8>, <3.2,0.9,4> texture { RedPaint } }
box { <-3.2,0,3.9>, <3.2,0.9,4.1> texture { RedPaint } }
torus { 0.35, 0.07 translate <1.8,0.07,1.5> pigment { rgb <0.62,0.52,0.36> } }
box { <-2.9,0,-2>, <-1.4,2.2,0.5> texture { Whitewash } }
box { <-1.45,1.2,-1.5>, <-1.38,1.8,-0.2> pigment { rgb <0.95,0.75,0.40> } finish { ambient 0.9 } }
// the island ahead: rocks and the dark lighthouse
sphere { <4,-6,70>, 14 scale <2,1,1> texture { Stone } }
""" + lighthouse(8.0, 66.0, 12.0, 0.0, 1.2) + figure(-1.0, 0.9, coat="<0.55,0.45,0.20>", hat="<0.10,0.12,0.20>", rot=-35)
