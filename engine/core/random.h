#pragma once
// The one random-number source of the whole system: a 32-bit linear
// congruential generator yielding 15-bit values, with uniform, integer, bit
// and gaussian draws built on it. Seeded once at start-up and again by the
// genetic algorithm's seed hook; its sequence from a given seed is fixed.
#include <cstdint>

struct RandomSource {
    // Each draw sets state = state * 22695477 + 1 (mod 2^32).
    std::uint32_t state = 0;
    // The second deviate of the last gaussian pair, kept for the next call.
    double gaussianCache = 0.0;
    int gaussianCached = 0;
};
extern RandomSource gRandom;

// Advances the state and returns (state >> 16) & 32767.
int RandomDraw15();

// Seeds from the calendar time and discards 20 draws. Returns 0 (it is the
// default seed hook of the genetic algorithm).
int SeedRandom();
// The same from a given seed: clears the gaussian cache, sets the state and
// discards 20 draws.
void SeedRandomFrom(std::uint32_t seed);
// The current calendar time in seconds.
std::uint32_t RandomSeedValue();

// One of 0, 1/32768, ..., 32767/32768 (never 1.0).
double RandomUniform();
// Bit 12 (value 4096) of the next 15-bit value: 1 or 0.
int RandomBit();
// RandomUniform() * n truncated toward zero; for n above 32768 only 32768
// evenly spread indices can come out.
int RandomIndex(int n);
// RandomIndex(b - a + 1) + a.
int RandomIntBetween(int a, int b);
double RandomUniformBetween(double a, double b);
// RandomIndex(256).
int RandomIndexForward();
// A standard normal deviate (polar method; two per pair of accepted draws).
double RandomGaussian();
double RandomGaussianScaled(double deviation);
