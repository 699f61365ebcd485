/*
 * Finds the running executable's folder by reading the /proc/self/exe link and keeping it through
 * its last slash, falling back to "./".
 */
#include "platform/common/executable_dir.h"

#include <unistd.h>

#include <climits>

namespace plat {

std::string ExecutableDir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

}  // namespace plat
