#pragma once
#include <cstdint>

#include "tools/assets/canvas.h"
#include "tools/assets/shapes.h"

// Colour of fire by heat: 0 cold smoke, 0.3 red, 0.55 orange, 0.8 yellow, 1 white.
Rgb fireColour(float heat);

// Noise-textured hull plating in shades around base.
Shader metal(Rgb base, std::uint32_t seed, float grain = 0.25f, float plate = 10);

// A glowing round shot: white core, coloured body, soft halo.
void energyOrb(Canvas& c, float cx, float cy, float radius, Rgb body, Rgb halo);
// An elongated plasma bolt along angle (radians, 0 = up on screen).
void plasmaBolt(Canvas& c, float cx, float cy, float length, float width, float angle, Rgb core, Rgb halo);
// A thruster flame whose root is at (x, y) and which points along (dx, dy); flicker picks the shape.
void thrusterFlame(Canvas& c, float x, float y, float dx, float dy, float length, float width, float flicker,
                   std::uint32_t seed, Rgb hot, Rgb cool);

// One frame of an explosion at life t (0 start .. 1 end), centred in the square cell at (ox, oy).
struct BlastStyle {
  float startRadius;   // fraction of the cell's half size
  float endRadius;
  int sparks;
  float smokeLate;     // how much the last frames turn into smoke (0..1)
  Rgb tint;            // multiplies the fire ramp
};
void explosionFrame(Canvas& c, int ox, int oy, int size, float t, std::uint32_t seed, const BlastStyle& style);
