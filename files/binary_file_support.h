#pragma once
// Pieces shared by the binary formats (network records, network-set files,
// binary pattern files) on top of the binary file layer: the fixed blocks of
// 32 words and the limits a reader checks counts against before it sizes
// anything from them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/bin_file.h"

// A fixed header of 32 integers; the words a format does not use are -1.
using BinBlock = std::array<std::int32_t, 32>;

inline BinBlock NewBinBlock()
{
    BinBlock block;
    block.fill(-1);
    return block;
}

inline int BinWriteBlock(const BinBlock& block) { return BinWriteInts(block.data(), 32); }
inline int BinReadBlock(BinBlock& block) { return BinReadInts(block.data(), 32); }

// The bytes of the current binary file from its position to its end; 0 when
// none is open or the size cannot be told. Every item of a binary file takes
// bytes of it, so no count read from a file may promise more items than
// these bytes can hold.
std::int64_t BinBytesLeft();
// Whether n items of `width` bytes each can still be in the current file.
inline bool BinCanHold(std::int64_t n, std::int64_t width) { return n >= 0 && n <= BinBytesLeft() / width; }

// Thrown by a reader's checks when the file is short or breaks an invariant;
// the format's reader turns it into its own message.
struct BinDamaged {};
inline void BinRequire(bool holds)
{
    if (!holds) throw BinDamaged{};
}

// Reads n doubles, each of which must be a finite number: no file of the
// system holds a NaN or an infinity, so one is damage.
inline void BinReadFiniteDoubles(double* values, int n)
{
    BinRequire(BinReadDoubles(values, n) == 1);
    BinRequire(std::all_of(values, values + n, [](double x) { return std::isfinite(x); }));
}
