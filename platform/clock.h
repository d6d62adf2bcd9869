// The tick clock of messages and timers: milliseconds since the layer started,
// or, once a test has taken it over, a clock that only moves when told to.
#pragma once

#include <cstdint>

namespace plat {

std::uint32_t tick_count();
// Double clicks must come within this time of the first click (and 4 pixels of it).
constexpr std::uint32_t double_click_ms = 500;

// Holds the clock (from the current tick) until release_clock.
void hold_clock();
void advance_clock(std::uint32_t ms);  // only while held
void release_clock();
bool clock_is_held();

// Waits that long on the clock: a held clock is advanced, a real one sleeps.
void sleep_ms(std::uint32_t ms);

}  // namespace plat
