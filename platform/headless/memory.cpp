// Large blocks: the system's, unless a test has taken them away.
#include "platform/headless/headless.h"
#include "platform/plat_memory.h"

namespace plat {

bool LargeBlocksOffered() { return !headless::HasFailure("memory"); }

}  // namespace plat
