#include "platform/common/tune_report.h"

#include <cstdint>
#include <cstdio>

namespace plat {

namespace {

// More than the game's tunes times their reasons; past it the oldest is
// forgotten, which costs at most a line more per start.
constexpr uint32_t ReportsKept = 32;

struct TuneReports {
  uint64_t said[ReportsKept];  // hashes of path and reason
  uint32_t next;
};

TuneReports Reports = {};

uint64_t Hash(uint64_t hash, const char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<uint8_t>(bytes[i])) * 1099511628211u;
  return hash;
}

}  // namespace

void SayTuneNotOpened(const char* path, size_t pathLength, const char* why) {
  if (path == nullptr) pathLength = 0;
  if (why == nullptr) why = "";
  size_t whyLength = 0;
  while (why[whyLength] != '\0') ++whyLength;
  // The zero byte keeps "a" + "bc" apart from "ab" + "c".
  const uint64_t key = Hash(Hash(Hash(14695981039346656037u, path, pathLength), "", 1), why, whyLength);
  for (uint64_t said : Reports.said) {
    if (said == key) return;
  }
  Reports.said[Reports.next % ReportsKept] = key;
  ++Reports.next;
  std::fprintf(stderr, "music %.*s: not opened: %s\n", static_cast<int>(pathLength), path == nullptr ? "" : path,
               why);
}

void ResetTuneReports() { Reports = TuneReports{}; }

}  // namespace plat
