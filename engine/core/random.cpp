/*
 * Supplies random numbers from the one shared state in gRandom. Uniform, integer and bit draws
 * each advance it one step, so an extra call shifts everything drawn later. Gaussian draws take
 * steps in pairs and leave a spare deviate, which the next call returns without any step.
 */
#include "engine/core/random.h"

#include <cmath>
#include <ctime>

RandomSource gRandom;

int RandomDraw15()
{
    gRandom.state = gRandom.state * 22695477u + 1u;
    return static_cast<int>((gRandom.state >> 16) & 32767u);
}

std::uint32_t RandomSeedValue() { return static_cast<std::uint32_t>(std::time(nullptr)); }

void SeedRandomFrom(std::uint32_t seed)
{
    // A deviate left from the old sequence would otherwise be the first gaussian after reseeding.
    gRandom.gaussianCached = 0;
    gRandom.state = seed;
    for (int i = 0; i < 20; ++i) RandomDraw15();
}

int SeedRandom()
{
    SeedRandomFrom(RandomSeedValue());
    return 0;
}

double RandomUniform() { return RandomDraw15() * (1.0 / 32768.0); }

int RandomBit() { return (RandomDraw15() & 4096) ? 1 : 0; }

int RandomIndex(int n) { return static_cast<int>(RandomUniform() * n); }

// Both ends can come out: for 1 to 6, RandomIndex(6) gives 0 to 5, then 1 is added.
int RandomIntBetween(int a, int b) { return RandomIndex(b - a + 1) + a; }

double RandomUniformBetween(double a, double b) { return RandomUniform() * (b - a) + a; }

int RandomIndexForward() { return RandomIndex(256); }

double RandomGaussian()
{
    if (gRandom.gaussianCached) {
        gRandom.gaussianCached = 0;
        return gRandom.gaussianCache;
    }
    double x, y, s;
    do {
        x = 2.0 * RandomUniform() - 1.0;
        y = 2.0 * RandomUniform() - 1.0;
        // Points outside the unit circle would skew the distribution, and s of 0 would break the
        // logarithm and the division.
        s = x * x + y * y;
    } while (s >= 1.0 || s == 0.0);
    const double f = std::sqrt(-2.0 * std::log(s) / s);
    gRandom.gaussianCache = x * f;
    gRandom.gaussianCached = 1;
    return y * f;
}

double RandomGaussianScaled(double deviation) { return RandomGaussian() * deviation; }
