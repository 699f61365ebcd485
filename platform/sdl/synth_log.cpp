#include "platform/sdl/synth_log.h"

#include <fluidsynth.h>
#include <glib.h>

#include <cstdint>
#include <cstdio>
#include <mutex>

namespace {

// Kinds told apart; the kinds past these share one count.
constexpr int32_t KindsMax = 32;
constexpr uint32_t TimesSaid = 3;

struct SynthLog {
  uint64_t kinds[KindsMax];
  uint32_t said[KindsMax + 1];
  int32_t kindCount;
  bool held;
  bool errorKept;
  char firstError[256];
};

SynthLog Log = {};
// The synthesizer logs from the audio thread and from the game's.
std::mutex LogLock;

// FNV-1a over the text without its digits: "(chan=0,key=52)" and
// "(chan=3,key=61)" are one kind.
uint64_t KindOf(const char* text) {
  uint64_t hash = 14695981039346656037u;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c >= '0' && *c <= '9') continue;
    hash = (hash ^ static_cast<uint8_t>(*c)) * 1099511628211u;
  }
  return hash;
}

const char* LevelName(int level) {
  switch (level) {
    case FLUID_PANIC: return "panic: ";
    case FLUID_ERR: return "error: ";
    case FLUID_WARN: return "warning: ";
    default: return "";
  }
}

void Say(int level, const char* message, void*) {
  if (message == nullptr) return;
  const uint64_t kind = KindOf(message);
  std::lock_guard<std::mutex> hold(LogLock);
  if (Log.held) {
    if ((level == FLUID_ERR || level == FLUID_PANIC) && !Log.errorKept) {
      std::snprintf(Log.firstError, sizeof Log.firstError, "%s", message);
      Log.errorKept = true;
    }
    return;
  }
  int32_t slot = 0;
  while (slot < Log.kindCount && Log.kinds[slot] != kind) ++slot;
  if (slot == Log.kindCount && slot < KindsMax) Log.kinds[Log.kindCount++] = kind;
  uint32_t& said = Log.said[slot];
  if (said == TimesSaid) return;
  ++said;
  std::fprintf(stderr, "fluidsynth: %s%s%s\n", LevelName(level), message,
               said == TimesSaid ? " (repeated; not said again)" : "");
}

// Said as the synthesizer's own, at its nearest level; GLib's default hides
// the info and debug levels too.
void SayGlib(const gchar*, GLogLevelFlags level, const gchar* message, gpointer) {
  if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)) != 0) {
    Say(FLUID_ERR, message, nullptr);
  } else if ((level & G_LOG_LEVEL_WARNING) != 0) {
    Say(FLUID_WARN, message, nullptr);
  } else if ((level & G_LOG_LEVEL_MESSAGE) != 0) {
    Say(FLUID_INFO, message, nullptr);
  }
}

}  // namespace

void SdlSynthLogThroughGame() {
  {
    std::lock_guard<std::mutex> hold(LogLock);
    Log = SynthLog{};
  }
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO}) fluid_set_log_function(level, Say, nullptr);
  g_log_set_default_handler(SayGlib, nullptr);
}

void SdlSynthLogHold() {
  std::lock_guard<std::mutex> hold(LogLock);
  Log.held = true;
  Log.errorKept = false;
}

const char* SdlSynthLogResume() {
  std::lock_guard<std::mutex> hold(LogLock);
  Log.held = false;
  return Log.errorKept ? Log.firstError : nullptr;
}
