#pragma once
#include <functional>
#include <vector>

#include "tools/assets/canvas.h"

struct Point {
  float x, y;
};

// Colour as a function of the position: solid fills, gradients, textures.
using Shader = std::function<Rgb(float x, float y)>;

Shader solid(Rgb c);
Shader linearGradient(float x0, float y0, Rgb c0, float x1, float y1, Rgb c1);
Shader radialGradient(float cx, float cy, float radius, Rgb inner, Rgb outer);

void fillRect(Canvas& c, float x0, float y0, float x1, float y1, const Shader& s, float opacity = 1);
void fillEllipse(Canvas& c, float cx, float cy, float rx, float ry, const Shader& s, float opacity = 1);
void fillCircle(Canvas& c, float cx, float cy, float r, const Shader& s, float opacity = 1);
void fillPolygon(Canvas& c, const std::vector<Point>& pts, const Shader& s, float opacity = 1);
// Round-capped stroke.
void strokeLine(Canvas& c, float x0, float y0, float x1, float y1, float width, const Shader& s, float opacity = 1);
void strokePolyline(Canvas& c, const std::vector<Point>& pts, float width, const Shader& s, float opacity = 1);
void strokeEllipse(Canvas& c, float cx, float cy, float rx, float ry, float width, const Shader& s, float opacity = 1);

// Additive light falling off from a point or along a segment: (1 - d/radius)^power.
void glow(Canvas& c, float cx, float cy, float radius, Rgb colour, float intensity, float power = 2);
void glowLine(Canvas& c, float x0, float y0, float x1, float y1, float radius, Rgb colour, float intensity,
              float power = 2);

// Darkens or tints only where something is already painted (panel lines, scorch, shading).
void shadeEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb factor, float strength);
void shadeLine(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgb factor, float strength);

// Points of a polygon rotated by angle (radians) around (cx, cy).
std::vector<Point> rotated(const std::vector<Point>& pts, float cx, float cy, float angle);
std::vector<Point> mirroredX(const std::vector<Point>& pts, float axisX);
