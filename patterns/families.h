// The bullet families: one mover and one drawer per mechanism, each taking the
// pool id and reading that pool's row of its family table.
#pragma once
#include <cstdint>

#include "patterns/curls.h"
#include "patterns/fans.h"
#include "patterns/groups.h"
#include "patterns/pellets.h"
#include "patterns/spreads.h"
#include "patterns/sweeps.h"
