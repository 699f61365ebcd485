/*
 * Command-line entry point: takes one output folder, runs makeAssets, and exits with 2 on wrong
 * usage or 1 after printing the failure.
 */
#include <cstdio>
#include <string>

#include "tools/assets/asset_maker.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string error = makeAssets(argv[1]);
  if (!error.empty()) {
    std::fprintf(stderr, "make-assets: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
