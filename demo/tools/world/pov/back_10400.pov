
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
camera { perspective location <0.0000, 3.6000, -6.8000> look_at <0.0000, 0.5000, 2.2000>
         right x*4/3 up y angle 36.8699 }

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

cylinder { <2.0,0,-2.0>, <2.0,0.95,-2.0>, 0.38 texture { Wood } }
cylinder { <2.75,0,-1.7>, <2.75,0.85,-1.7>, 0.34 texture { Wood } }
torus { 0.385, 0.02 translate <2.0,0.2,-2.0> texture { Iron } } torus { 0.385, 0.02 translate <2.0,0.75,-2.0> texture { Iron } }
