// What the window platform fixes about its output, for the code (and the
// tests) that read that output back.
#pragma once

namespace orv::platform {

// The speaker's samples: signed 16-bit, one channel, at this rate.
inline constexpr int kWindowAudioRateHz = 48000;

// The window's client size at scale N is N times this (a 4:3 picture; the
// 350 lines of the screen are stretched to 480).
inline constexpr int kWindowWidth = 640;
inline constexpr int kWindowHeight = 480;

}  // namespace orv::platform
