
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
camera { perspective location <0.0000, 2.6000, -6.0000> look_at <0.0000, 1.4000, 10.0000>
         right x*4/3 up y angle 36.8699 }

sky_sphere { pigment { gradient y color_map {
  [0.00 rgb <0.95,0.55,0.30>] [0.06 rgb <0.75,0.45,0.40>] [0.18 rgb <0.28,0.30,0.48>] [0.45 rgb <0.08,0.11,0.24>] [1 rgb <0.04,0.05,0.12>] } } }
light_source { <-60, 25, 120> color rgb <1.0,0.62,0.40>*1.1 }
light_source { <20, 40, -30> color rgb <0.45,0.52,0.75>*0.7 shadowless }
fog { distance 90 color rgb <0.55,0.45,0.50> fog_type 2 fog_alt 4 fog_offset 0 }

plane { y, -0.6 texture { pigment { rgb <0.10,0.20,0.27> } normal { waves 0.35 frequency 3 phase 0 scale <3,1,2> turbulence 0.4 }
  finish { diffuse 0.4 reflection { 0.15, 0.5 } specular 0.6 roughness 0.01 } } }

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

union {
  cone { <0,0,0>, 1.2, <0,12,0>, 0.72 texture { Whitewash } }
  cone { <0,5.4,0>, 0.984, <0,7.2,0>, 0.912 texture { RedPaint } }
  cylinder { <0,12,0>, <0,13.6,0>, 0.66 pigment { rgb <1.0,0.85,0.45>*0.2 } finish { ambient 1 diffuse 0 } }
  cone { <0,13.6,0>, 0.9, <0,14.6,0>, 0.05 texture { Iron } }
  translate <8, 0, 66> }

union {
  cone { <0,0.05,0>, 0.30, <0,1.30,0>, 0.22 pigment { rgb <0.55,0.45,0.20> } finish { diffuse 0.8 } }
  cylinder { <-0.1,0,0>, <-0.1,0.5,0>, 0.09 pigment { rgb <0.12,0.10,0.09> } }
  cylinder { <0.1,0,0>, <0.1,0.5,0>, 0.09 pigment { rgb <0.12,0.10,0.09> } }
  sphere { <0,1.48,0>, 0.16 pigment { rgb <0.85,0.64,0.52> } }
  sphere { <0,1.40,-0.06>, 0.13 scale <1,1.2,0.8> translate <0,-0.28,0> translate <0,0.28,0> pigment { rgb <0.92,0.92,0.90> } }
  cylinder { <0,1.58,0>, <0,1.70,0>, 0.17 pigment { rgb <0.10,0.12,0.20> } }
  cylinder { <0,1.58,-0.05>, <0,1.60,-0.22>, 0.16 scale <1,0.3,1> translate <0,1.1,0> pigment { rgb <0.10,0.12,0.20> } }
  cylinder { <-0.27,1.22,0>, <-0.32,0.62,0>, 0.07 pigment { rgb <0.55,0.45,0.20> } }
  cylinder { <0.27,1.22,0>, <0.32,0.62,0>, 0.07 pigment { rgb <0.55,0.45,0.20> } }
  rotate y*-35 translate <-1,0,0.9> }
