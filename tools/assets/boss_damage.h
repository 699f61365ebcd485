#pragma once
#include <cstdint>

#include "tools/assets/canvas.h"

// Scorch marks, glowing cracks and small fires on a painted hull; level 1..3 adds more of each.
void addBattleDamage(Canvas& c, int level, std::uint32_t seed);
