// Large blocks: always asked of the system.
#include "platform/plat_memory.h"

namespace plat {

bool LargeBlocksOffered() { return true; }

}  // namespace plat
