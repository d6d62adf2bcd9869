#pragma once
// The least time between two pictures of a long operation (PumpShowScreen);
// what follows a run on the desktop (the live graph's scales, the error
// fields, the status line) is updated at the same pace.
#include <cstdint>

inline constexpr std::uint32_t kPictureIntervalMs = 100;
