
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
camera { perspective location <0.0000, 4.0000, -8.5000> look_at <0.0000, 1.2000, 3.5000>
         right x*4/3 up y angle 36.8699 }

sky_sphere { pigment { gradient y color_map {
  [0.00 rgb <0.95,0.55,0.30>] [0.06 rgb <0.75,0.45,0.40>] [0.18 rgb <0.28,0.30,0.48>] [0.45 rgb <0.08,0.11,0.24>] [1 rgb <0.04,0.05,0.12>] } } }
light_source { <-60, 25, 120> color rgb <1.0,0.62,0.40>*1.1 }
light_source { <20, 40, -30> color rgb <0.45,0.52,0.75>*0.7 shadowless }
fog { distance 90 color rgb <0.55,0.45,0.50> fog_type 2 fog_alt 4 fog_offset 0 }

plane { y, -6 texture { pigment { rgb <0.10,0.20,0.27> } normal { waves 0.35 frequency 3 phase 0 scale <3,1,2> turbulence 0.4 }
  finish { diffuse 0.4 reflection { 0.15, 0.5 } specular 0.6 roughness 0.01 } } }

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

sphere { <2.7,0,-0.55>, 0.5 scale <1.2,0.9,0.8> texture { Stone } }
sphere { <2.05,0,-0.7>, 0.32 scale <1,0.9,1> texture { Stone } }
