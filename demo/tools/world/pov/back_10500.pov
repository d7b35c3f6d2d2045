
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
camera { perspective location <0.0000, 1.7000, -5.0000> look_at <0.0000, 1.1000, 2.0000>
         right x*4/3 up y angle 36.8699 }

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
