/*
 * Turns integers and doubles into bytes and back by shifts rather than by copying memory, so the
 * host's own order does not matter; the wider, signed and double forms all rest on PutLe32 and
 * GetLe32.
 */
#pragma once
// Byte order of the binary files: 32-bit integers and IEEE 754 doubles are
// stored little-endian whatever the host, so files move between machines.
#include <bit>
#include <cstdint>

inline void PutLe32(unsigned char* out, std::uint32_t value)
{
    // 0x01020304 is stored as 04 03 02 01: each cast keeps only the lowest byte of the shifted
    // value.
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
    out[2] = static_cast<unsigned char>(value >> 16);
    out[3] = static_cast<unsigned char>(value >> 24);
}

inline std::uint32_t GetLe32(const unsigned char* in)
{
    // Widened before the shift: an unsigned char would become int, and a top byte of 0x80 or more
    // shifted by 24 would reach its sign bit.
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

inline void PutLe64(unsigned char* out, std::uint64_t value)
{
    PutLe32(out, static_cast<std::uint32_t>(value));
    PutLe32(out + 4, static_cast<std::uint32_t>(value >> 32));
}

inline std::uint64_t GetLe64(const unsigned char* in)
{
    return static_cast<std::uint64_t>(GetLe32(in)) | static_cast<std::uint64_t>(GetLe32(in + 4)) << 32;
}

inline void PutLeInt(unsigned char* out, std::int32_t value) { PutLe32(out, static_cast<std::uint32_t>(value)); }
inline std::int32_t GetLeInt(const unsigned char* in) { return static_cast<std::int32_t>(GetLe32(in)); }

static_assert(sizeof(double) == 8, "binary files hold IEEE 754 64-bit doubles");
inline void PutLeDouble(unsigned char* out, double value) { PutLe64(out, std::bit_cast<std::uint64_t>(value)); }
inline double GetLeDouble(const unsigned char* in) { return std::bit_cast<double>(GetLe64(in)); }
