// The one mixer device, shared by the sound effects and the music: opened on
// first use, closed when neither needs it any more.
#pragma once
#include <cstdint>

bool SdlMixerAcquire();
void SdlMixerRelease();
// Sample frames the device has mixed since it opened; advanced on the audio
// thread, read anywhere.
uint64_t SdlMixerFramesMixed();
int32_t SdlMixerRate();
// Frames in one mix of the device (0 before the first).
uint32_t SdlMixerPeriodFrames();
