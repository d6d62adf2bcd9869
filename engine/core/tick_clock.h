#pragma once
// The millisecond tick count that times long operations. Tests replace the
// source to advance time by hand.
#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary start; wraps like a 32-bit tick counter.
std::uint32_t KagTickCount();
// Installs a tick source (an empty function restores the steady clock) and
// returns the old one.
std::function<std::uint32_t()> SetTickSource(std::function<std::uint32_t()> source);
