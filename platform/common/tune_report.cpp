#include "platform/common/tune_report.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/plat_music.h"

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

// The path is `head` followed by `tail`: hashed as one, so either way of
// naming a file is one report.
void Say(const char* head, size_t headLength, const char* tail, size_t tailLength, const char* why) {
  if (why == nullptr) why = "";
  // The zero byte keeps "a" + "bc" apart from "ab" + "c".
  const uint64_t path = Hash(Hash(14695981039346656037u, head, headLength), tail, tailLength);
  const uint64_t key = Hash(Hash(path, "", 1), why, std::strlen(why));
  for (uint64_t said : Reports.said) {
    if (said == key) return;
  }
  Reports.said[Reports.next % ReportsKept] = key;
  ++Reports.next;
  std::fprintf(stderr, "music %.*s%.*s: not opened: %s\n", static_cast<int>(headLength), head,
               static_cast<int>(tailLength), tail, why);
}

}  // namespace

void SayTuneNotOpened(const char* path, size_t pathLength, const char* why) {
  if (path == nullptr) pathLength = 0;
  Say(path == nullptr ? "" : path, pathLength, "", 0, why);
}

void SayTuneNotOpenedIn(const char* folder, const char* file, const char* why) {
  if (folder == nullptr) folder = "";
  if (file == nullptr) file = "";
  Say(folder, std::strlen(folder), file, std::strlen(file), why);
}

void ResetTuneReports() { Reports = TuneReports{}; }

}  // namespace plat
