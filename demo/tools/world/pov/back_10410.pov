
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
camera { perspective location <0.1000, 1.5000, -2.5000> look_at <0.1000, 1.1200, 1.0000>
         right x*4/3 up y angle 36.8699 }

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
