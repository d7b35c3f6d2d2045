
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
camera { perspective location <0.0000, 5.0000, -9.5000> look_at <0.0000, 0.6000, 3.0000>
         right x*4/3 up y angle 36.8699 }

sky_sphere { pigment { gradient y color_map {
  [0.00 rgb <0.95,0.55,0.30>] [0.06 rgb <0.75,0.45,0.40>] [0.18 rgb <0.28,0.30,0.48>] [0.45 rgb <0.08,0.11,0.24>] [1 rgb <0.04,0.05,0.12>] } } }
light_source { <-60, 25, 120> color rgb <1.0,0.62,0.40>*1.1 }
light_source { <20, 40, -30> color rgb <0.45,0.52,0.75>*0.7 shadowless }
fog { distance 90 color rgb <0.55,0.45,0.50> fog_type 2 fog_alt 4 fog_offset 0 }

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

union {
  cone { <0,0,0>, 1.6, <0,14,0>, 0.96 texture { Whitewash } }
  cone { <0,6.3,0>, 1.312, <0,8.4,0>, 1.216 texture { RedPaint } }
  cylinder { <0,14,0>, <0,15.6,0>, 0.88 pigment { rgb <1.0,0.85,0.45>*0.2 } finish { ambient 1 diffuse 0 } }
  cone { <0,15.6,0>, 1.2, <0,16.6,0>, 0.05 texture { Iron } }
  translate <1.5, 0, 22> }
cylinder { <-1.2,0,3.2>, <-1.2,0.9,3.2>, 0.35 texture { Wood } }

union {
  cone { <0,0.05,0>, 0.30, <0,1.30,0>, 0.22 pigment { rgb <0.20,0.24,0.32> } finish { diffuse 0.8 } }
  cylinder { <-0.1,0,0>, <-0.1,0.5,0>, 0.09 pigment { rgb <0.12,0.10,0.09> } }
  cylinder { <0.1,0,0>, <0.1,0.5,0>, 0.09 pigment { rgb <0.12,0.10,0.09> } }
  sphere { <0,1.48,0>, 0.16 pigment { rgb <0.85,0.64,0.52> } }
  sphere { <0,1.40,-0.06>, 0.13 scale <1,1.2,0.8> translate <0,-0.28,0> translate <0,0.28,0> pigment { rgb <0.92,0.92,0.90> } }
  cylinder { <0,1.58,0>, <0,1.70,0>, 0.17 pigment { rgb <0.15,0.12,0.10> } }
  cylinder { <0,1.58,-0.05>, <0,1.60,-0.22>, 0.16 scale <1,0.3,1> translate <0,1.1,0> pigment { rgb <0.15,0.12,0.10> } }
  cylinder { <-0.27,1.22,0>, <-0.32,0.62,0>, 0.07 pigment { rgb <0.20,0.24,0.32> } }
  cylinder { <0.26,1.20,0>, <0.20,0.92,-0.18>, 0.07 pigment { rgb <0.20,0.24,0.32> } }
  cylinder { <0.20,0.92,-0.18>, <-0.08,0.95,-0.22>, 0.065 pigment { rgb <0.20,0.24,0.32> } }
  torus { 0.2, 0.03 rotate z*60 translate <0.05,1.1,-0.1> pigment { rgb <0.90,0.88,0.82> } }
  rotate y*15 translate <-1.45,0,2.75> }
box { <0.9,0,-1.75>, <1.02,0.85,-1.68> texture { Whitewash } }
box { <1.2,0,-1.75>, <1.32,0.85,-1.68> texture { Whitewash } }
box { <1.5,0,-1.75>, <1.62,0.85,-1.68> texture { Whitewash } }
box { <1.8,0,-1.75>, <1.92,0.85,-1.68> texture { Whitewash } }
box { <2.1,0,-1.75>, <2.22,0.85,-1.68> texture { Whitewash } }
box { <2.4,0,-1.75>, <2.52,0.85,-1.68> texture { Whitewash } }
box { <2.7,0,-1.75>, <2.82,0.85,-1.68> texture { Whitewash } }
box { <3,0,-1.75>, <3.12,0.85,-1.68> texture { Whitewash } }
box { <3.3,0,-1.75>, <3.42,0.85,-1.68> texture { Whitewash } }
box { <3.6,0,-1.75>, <3.72,0.85,-1.68> texture { Whitewash } }
box { <3.9,0,-1.75>, <4.02,0.85,-1.68> texture { Whitewash } }
box { <4.2,0,-1.75>, <4.32,0.85,-1.68> texture { Whitewash } }
box { <4.5,0,-1.75>, <4.62,0.85,-1.68> texture { Whitewash } }
box { <0.85,0.55,-1.8>, <4.6,0.65,-1.78> texture { Whitewash } }
