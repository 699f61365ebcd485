// The three kinds of enemy bullet record. Every field is 32 bits, in this order.
#pragma once
#include <cstdint>

// Flies along a stored angle: fans, spreads, rings, sweeps and both unit pools.
struct AngleBullet {
  int32_t frame;   // animation frame, pools with an animated picture
  int32_t timer;   // fire-schedule timer of spread and ring pools
  float x, y;      // top-left of the picture
  float angle;     // radians, 0 right, pi/2 down
  float speed;     // px/s
  int32_t active;  // 0 idle, 1 flying
};

// Falls straight down at its pool's fall speed: groups and pellets.
struct FallingBullet {
  int32_t frame;   // animation frame, pools with an animated picture
  int32_t timer;   // fire-schedule timer of group pools
  float x, y;      // top-left of the picture
  int32_t active;
};

// Turns as it flies: the curl waves.
struct CurlBullet {
  float x, y;         // top-left of the picture
  float pullX, pullY; // px/s, felt from the second frame of flight
  float angle;        // radians
  float speed;        // px/s
  float turnTimer;    // +20 per second while turning
  int32_t active;
};
