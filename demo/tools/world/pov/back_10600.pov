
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
camera { perspective location <0.0000, 4.2000, -7.6000> look_at <0.0000, 1.0000, 2.0000>
         right x*4/3 up y angle 36.8699 }

sky_sphere { pigment { gradient y color_map {
  [0.00 rgb <0.30,0.22,0.32>] [0.10 rgb <0.12,0.13,0.26>] [0.5 rgb <0.03,0.04,0.11>] [1 rgb <0.01,0.01,0.05>] } } }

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
cylinder { <0,1.35,1.1>, <0,1.95,1.1>, 0.18 pigment { rgb <1,0.8,0.45>*0.15 } finish { ambient 1 diffuse 0 } no_shadow }
cone { <0,2.3,1.1>, 0.65, <0,2.55,1.1>, 0.2 texture { Brass } }
light_source { <0,1.65,0.3> color rgb <1,0.82,0.5>*0.25 fade_distance 2.5 fade_power 1 }
light_source { <-3, 4, -6> color rgb <0.35,0.40,0.65>*0.7 }

cylinder { <0.6,0.55,-0.8>, <2.6,0.55,-0.8>, 0.03 texture { Brass } }
cylinder { <0.6,0.3,-0.8>, <2.6,0.3,-0.8>, 0.02 texture { Brass } }
cylinder { <0.6,0,-0.8>, <0.6,0.55,-0.8>, 0.03 texture { Brass } }
cylinder { <1.6,0,-0.8>, <1.6,0.55,-0.8>, 0.03 texture { Brass } }
cylinder { <2.6,0,-0.8>, <2.6,0.55,-0.8>, 0.03 texture { Brass } }
