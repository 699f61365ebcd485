// The names of injectable failures: one list decides what may be injected and
// what the backend may check.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/headless/headless.h"

namespace {

// Checks that the headless backend takes exactly the listed failure names, with "lost@" followed
// by a frame from 0 to 2147483647. Each name read from KnownFailureNames is injected and then seen
// through HasFailure, or through FailureFrame for the "@N" forms, until Reset clears it. Checking
// an unlisted name aborts.
TEST(HeadlessFailures, OnlyListedNamesAreTaken) {
  struct Case {
    const char* name;
    bool known;
  };
  // The rejected names are a misspelling, wrong case, a trailing space, the empty name, a suffix
  // on a name without one, and frames that are missing, signed, not digits or past the int32
  // maximum.
  const Case cases[] = {
      {"window", true},        {"display", true},       {"clipper-attach", true},
      {"object3", true},       {"sound-buffer", true},  {"memory", true},
      {"lost@0", true},
      {"lost@2147483647", true},
      {"windwo", false},       {"Window", false},       {"window ", false},
      {"", false},             {"object4", false},      {"lost", false},
      {"lost@", false},        {"lost@x", false},       {"lost@-1", false},
      {"lost@+1", false},      {"lost@2147483648", false}, {"lost@3x", false},
      {"window@3", false},     {"@3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::headless::Reset();
    EXPECT_EQ(plat::headless::KnownFailure(c.name), c.known);
    EXPECT_EQ(plat::headless::AddFailure(c.name), c.known);
  }
  plat::headless::Reset();
}

TEST(HeadlessFailures, EveryNameOfTheListCanBeInjectedAndIsSeen) {
  std::istringstream names(plat::headless::KnownFailureNames());
  std::string name;
  int count = 0;
  while (std::getline(names, name, ',')) {
    // Names are separated by ", ", so every name after the first starts with one space.
    if (name[0] == ' ') name.erase(0, 1);
    SCOPED_TRACE(name);
    plat::headless::Reset();
    const size_t at = name.find("@N");
    if (at != std::string::npos) {
      // "lost@N" is injected as "lost@12", and its frame is read back under the bare "lost".
      ASSERT_TRUE(plat::headless::AddFailure(name.substr(0, at) + "@12"));
      EXPECT_EQ(plat::headless::FailureFrame(name.substr(0, at)), 12);
    } else {
      EXPECT_FALSE(plat::headless::HasFailure(name));
      ASSERT_TRUE(plat::headless::AddFailure(name));
      EXPECT_TRUE(plat::headless::HasFailure(name));
    }
    ++count;
  }
  // The list holds 18 names.
  EXPECT_EQ(count, 18);
  plat::headless::Reset();
  EXPECT_FALSE(plat::headless::HasFailure("window"));
  // With no frame set, FailureFrame reports -1.
  EXPECT_EQ(plat::headless::FailureFrame("lost"), -1);
}

// A check for a name the list lacks would never fire, whatever a test injects.
TEST(HeadlessFailuresDeathTest, CheckingAnUnlistedNameStops) {
  EXPECT_DEATH(plat::headless::HasFailure("windwo"), "not in the list");
  EXPECT_DEATH(plat::headless::FailureFrame("window"), "not in the list");
}

}  // namespace
