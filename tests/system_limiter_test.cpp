// The earlier revision's frame limiter on the virtual clock: frames 1/60 s
// apart, and the time between them slept away rather than polled.
#include <gtest/gtest.h>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "platform/headless/headless.h"
#include "platform/plat_clock.h"

namespace {

class LimiterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::Reset();
    zoSystem::ResetState();
    plat::headless::AdvanceClock(5000);  // the counter moves with it
    zoSystem::InitTiming();
  }
  void TearDown() override {
    zoDraw::SetVSync(1);
    plat::headless::Reset();
    zoSystem::ResetState();
  }
};

TEST_F(LimiterTest, AnEarlyPassSleepsToTheDeadlineAndRunsNoFrame) {
  const uint64_t period = plat::PerformanceFrequency() / 60;
  const uint64_t millisecond = plat::PerformanceFrequency() / 1000;
  uint64_t lastFrame = plat::PerformanceCounter();
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    plat::headless::AdvanceClock(5);  // the frame's own work
    EXPECT_EQ(zoSystem::FrameDue(), 0);
    // That one pass slept to the deadline (the clock counts whole milliseconds).
    EXPECT_GE(plat::PerformanceCounter(), lastFrame + period);
    EXPECT_LT(plat::PerformanceCounter(), lastFrame + period + millisecond);
    lastFrame = plat::PerformanceCounter();
    EXPECT_EQ(zoSystem::FrameDue(), 1);
    EXPECT_FLOAT_EQ(FrameDelta, 0.017f);
  }
}

TEST_F(LimiterTest, ALatePassRunsAtOnceWithoutSleeping) {
  plat::headless::AdvanceClock(40);
  const uint32_t before = plat::TimeGetTime();
  EXPECT_EQ(zoSystem::FrameDue(), 1);
  EXPECT_EQ(plat::TimeGetTime(), before);
  EXPECT_FLOAT_EQ(FrameDelta, 0.040f);
}

TEST_F(LimiterTest, CounterDeadlinesSleepWholeMilliseconds) {
  const struct {
    const char* name;
    int64_t ahead;   // ticks of the counter past now
    uint32_t slept;  // milliseconds the virtual clock moves
  } cases[] = {
      {"already reached", 0, 0},
      {"already past", -5000, 0},
      {"one tick", 1, 1},
      {"exactly a millisecond", 1000, 1},
      {"a 60th of a second", 16666, 17},
      {"three seconds", 3000000, 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t before = plat::TimeGetTime();
    plat::SleepUntilCounter(static_cast<uint64_t>(static_cast<int64_t>(plat::PerformanceCounter()) + c.ahead));
    EXPECT_EQ(plat::TimeGetTime() - before, c.slept);
  }
}

}  // namespace
