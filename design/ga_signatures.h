#pragma once
// The shapes of the functions the genetic-algorithm files hand each other:
// the hook slots (ga_slots.h) and the element types of a genome (ga_genome.h)
// hold them, so neither needs the other to name them.
#include <cstdint>

struct GaGenome;
struct GaMember;

using GaGeneFn = int (*)(GaGenome* g, std::int64_t gene);
using GaPairFn = int (*)(GaGenome* a, GaGenome* b);
using GaOutFn = int (*)(double* out);
using GaVoidFn = int (*)();

// Element i of a bit string to and from integers and doubles.
using GaElemGetIntFn = std::int64_t (*)(const std::uint8_t* bits, std::int64_t i);
using GaElemGetDoubleFn = double (*)(const std::uint8_t* bits, std::int64_t i);
using GaElemSetDoubleFn = int (*)(std::uint8_t* bits, std::int64_t i, double value);
using GaElemSetIntFn = int (*)(std::uint8_t* bits, std::int64_t i, std::int64_t value);
