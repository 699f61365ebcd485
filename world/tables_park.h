// Where idle and removed objects wait: far enough outside the screen in every
// layout that no draw shows them and no hit box reaches them.
#pragma once

constexpr float ParkX = -500.0f;  // idle enemies, bullets, items, bosses, bursts
constexpr float ParkY = 2550.0f;

constexpr int ShotParkX = -500;  // idle shots, missiles, volley shots, beam segments
constexpr int ShotParkY = 500;

constexpr int ShotGoneX = 5000;  // a shot taken out by a hit or the screen edge
constexpr int ShotGoneY = 5000;

constexpr float DebrisParkX = 1000.0f;  // idle boss-hit debris
constexpr float DebrisParkY = 5000.0f;

constexpr float BaseParkX = -100.0f;  // the ground-base picture once it has scrolled away
constexpr float BaseParkY = 2550.0f;
