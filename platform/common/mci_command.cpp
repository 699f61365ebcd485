/*
 * Recognizes sequencer command strings by exact match against a fixed table of verbs, or as an
 * open command whose path lies between a fixed head and tail. The parsed verb, notify flag and
 * path go into an MciCommand, whose path points into the caller's text.
 */
#include "platform/common/mci_command.h"

#include <cstring>

#include "platform/plat_music.h"
#include "platform/plat_system.h"

namespace plat {

namespace {

const char OpenHead[] = "open \"";
const char OpenTail[] = "\" type sequencer alias midi";

struct FixedForm {
  const char* text;
  MciVerb verb;
  bool notify;
};

// Matched whole with strcmp, so extra spaces or trailing words leave a command unrecognized.
const FixedForm FixedForms[] = {
    {"seek midi to start", MciSeekStart, false},
    {"play midi", MciPlay, false},
    {"play midi notify", MciPlay, true},
    {"stop midi", MciStop, false},
    {"close midi", MciClose, false},
    {"status midi mode", MciStatusMode, false},
};

}  // namespace

int32_t ParseMciCommand(const char* text, MciCommand* out) {
  if (text == nullptr) return MciErrUnrecognized;
  *out = MciCommand{MciStop, false, nullptr, 0};
  for (const FixedForm& form : FixedForms) {
    if (std::strcmp(text, form.text) == 0) {
      out->verb = form.verb;
      out->notify = form.notify;
      return MciOk;
    }
  }
  const size_t headLength = sizeof OpenHead - 1;
  if (std::strncmp(text, OpenHead, headLength) != 0) return MciErrUnrecognized;
  // The head and the tail are fixed, so the path is all that lies between
  // them, quotation marks included: no path can make it another command.
  const size_t tailLength = sizeof OpenTail - 1;
  const size_t total = std::strlen(text);
  // The length check keeps text + total - tailLength inside the string, so a text shorter than
  // head plus tail is rejected.
  if (total < headLength + tailLength || std::strcmp(text + total - tailLength, OpenTail) != 0) {
    return MciErrUnrecognized;
  }
  const char* path = text + headLength;
  const size_t length = total - headLength - tailLength;
  out->verb = MciOpen;
  out->path = path;
  out->pathLength = length;
  return length == 0 || length > MaxPathLength ? MciErrBadPath : MciOk;
}

}  // namespace plat
