// The folder of the running executable, shared by both backends.
#pragma once
#include <string>

namespace plat {

// With a trailing '/'; "./" when the system will not say.
std::string ExecutableDir();

}  // namespace plat
