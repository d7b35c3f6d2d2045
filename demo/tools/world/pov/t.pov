
#version 3.7;
global_settings { assumed_gamma 1.0 max_trace_level 6 }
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
camera { perspective location <0.0000, 4.6000, -9.0000> look_at <0.0000, 0.4000, 3.0000>
         right x*4/3 up y angle 36.8699 }

sky_sphere { pigment { gradient y color_map {
  [0.00 rgb <0.95,0.55,0.30>] [0.06 rgb <0.75,0.45,0.40>] [0.18 rgb <0.28,0.30,0.48>] [0.45 rgb <0.08,0.11,0.24>] [1 rgb <0.04,0.05,0.12>] } } }
light_source { <-60, 25, 120> color rgb <1.0,0.62,0.40>*1.1 }
light_source { <20, 40, -30> color rgb <0.45,0.52,0.75>*0.7 shadowless }
fog { distance 90 color rgb <0.55,0.45,0.50> fog_type 2 fog_alt 4 fog_offset 0 }

plane { y, -0.5 texture { pigment { rgb <0.10,0.20,0.27> } normal { waves 0.35 frequency 3 phase 0 scale <3,1,2> turbulence 0.4 }
  finish { diffuse 0.4 reflection { 0.15, 0.5 } specular 0.6 roughness 0.01 } } }

height_field { function 64, 64 { f_noise3d(x*6, 0, y*6) * 0.5 } smooth
  scale <30, 1.4, 30> translate <2.0, -0.9, -20> texture { Stone } }
box { <1.6,-1,-12>, <12,0.0,0.5> texture { Gravel } }
box { <1.6,-1,0.5>, <12,0.02,30> texture { Grass } }
sphere { <4.5,0,1.5>, 0.9 scale <1,0.55,1> texture { Stone } }
sphere { <5.5,0,-0.5>, 1.2 scale <1,0.55,1> texture { Stone } }
sphere { <1.8,0,3>, 0.7 scale <1,0.55,1> texture { Stone } }
sphere { <6,0,4>, 1.4 scale <1,0.55,1> texture { Stone } }
sphere { <2.6,0,-3.6>, 0.6 scale <1,0.55,1> texture { Stone } }
sphere { <4.8,0,-3>, 0.8 scale <1,0.55,1> texture { Stone } }
box { <-7.5,-0.12,0.0>, <1.8,0.0,1.8> texture { Planks } }
cylinder { <-7.3,-1.5,0.05>, <-7.3,0.35,0.05>, 0.11 texture { DarkWood } }
cylinder { <-7.3,-1.5,1.75>, <-7.3,0.35,1.75>, 0.11 texture { DarkWood } }
cylinder { <-5,-1.5,0.05>, <-5,0.35,0.05>, 0.11 texture { DarkWood } }
cylinder { <-5,-1.5,1.75>, <-5,0.35,1.75>, 0.11 texture { DarkWood } }
cylinder { <-2.7,-1.5,0.05>, <-2.7,0.35,0.05>, 0.11 texture { DarkWood } }
cylinder { <-2.7,-1.5,1.75>, <-2.7,0.35,1.75>, 0.11 texture { DarkWood } }
cylinder { <-0.4,-1.5,0.05>, <-0.4,0.35,0.05>, 0.11 texture { DarkWood } }
cylinder { <-0.4,-1.5,1.75>, <-0.4,0.35,1.75>, 0.11 texture { DarkWood } }
cylinder { <1.6,-1.5,0.05>, <1.6,0.35,0.05>, 0.11 texture { DarkWood } }
cylinder { <1.6,-1.5,1.75>, <1.6,0.35,1.75>, 0.11 texture { DarkWood } }

cylinder { <1.6,0,1.85>, <1.6,2.3,1.85>, 0.07 texture { DarkWood } }
cylinder { <1.6,2.25,1.85>, <1.35,2.25,1.85>, 0.04 texture { DarkWood } }
difference { cone { <1.35,1.75,1.85>, 0.2, <1.35,2.2,1.85>, 0.1 } cone { <1.35,1.74,1.85>, 0.17, <1.35,2.15,1.85>, 0.07 } texture { Brass } }
box { <-3.45,0,1.55>, <-2.75,0.55,2.05> texture { Wood } }
box { <-3.3,0.55,1.65>, <-2.9,0.66,1.9> pigment { rgb <0.75,0.16,0.12> } finish { diffuse 0.8 specular 0.3 } }
torus { 0.22, 0.05 translate <-4.9,0.05,0.35> pigment { rgb <0.62,0.52,0.36> } }
sphere { <-13,-6,48>, 12 scale <1.6,1,1> texture { Stone } }

union {
  cone { <0,0,0>, 1, <0,10,0>, 0.6 texture { Whitewash } }
  cone { <0,4.5,0>, 0.82, <0,6,0>, 0.76 texture { RedPaint } }
  cylinder { <0,10,0>, <0,11.6,0>, 0.55 pigment { rgb <1.0,0.85,0.45>*0.2 } finish { ambient 1 diffuse 0 } }
  cone { <0,11.6,0>, 0.75, <0,12.6,0>, 0.05 texture { Iron } }
  translate <-12.5, 0, 46> }

cylinder { <-1.35,-1.0,-0.45>, <-1.35,1.85,-0.45>, 0.16 texture { DarkWood } }
torus { 0.18, 0.045 translate <-1.35,1.5,-0.45> pigment { rgb <0.62,0.52,0.36> } }
