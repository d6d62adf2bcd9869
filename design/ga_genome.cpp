/*
 * Packs genes into bit strings and reads them back. Single-bit helpers carry the field codecs
 * (unsigned, sign and magnitude, float, modulo, Gray), the gene accessors find a field from the
 * gene index and the shared width settings, and a table of element types wraps both these and
 * plain machine numbers behind one set of signatures. Typed access and genome filling go through
 * function slots, so the slots and the width settings must agree before a genome is sized, filled
 * or read. Changing a width afterwards moves the start of each gene after the first in existing
 * strings.
 */
#include "design/ga_genome.h"

#include <cmath>
#include <cstring>
#include <new>

#include "design/design_settings.h"
#include "design/ga_slots.h"
#include "engine/core/messages.h"
#include "engine/core/random.h"
#include "engine/core/report.h"

std::int32_t gGaEngGenomeBits = 10;
std::int32_t gGaGeneWidth = 1;
std::int32_t gGaFloatMantissaBits = 8;
// With the sign bit taken off, eight bits leave seven for the magnitude, so exponents from -127 to
// 127 can be stored.
std::int32_t gGaFloatExponentBits = 8;
std::int32_t gGaModuloRange = 3;
// Both arrays are borrowed: this code reads them by gene index and does not free them. They must
// cover each index used and stay alive while set, and a non-null scale needs a non-null offset.
const double* gGaGeneScale = nullptr;
const double* gGaGeneOffset = nullptr;
double gGaMutationMean = 0.0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(DesignStartValues(), gGaEngGenomeBits, gGaGeneWidth, gGaFloatMantissaBits,
                                      gGaFloatExponentBits, gGaModuloRange, gGaGeneScale, gGaGeneOffset,
                                      gGaMutationMean);

namespace {
// Bit 0 maps to 0x80 and bit 7 to 0x01. Bit 10, for example, is in byte 1 under mask 0x20.
std::uint8_t Mask(std::int64_t i) { return static_cast<std::uint8_t>(0x80u >> (i % 8)); }
}  // namespace

void GaBitSet(std::uint8_t* bits, std::int64_t i) { bits[i / 8] |= Mask(i); }
void GaBitClear(std::uint8_t* bits, std::int64_t i) { bits[i / 8] &= static_cast<std::uint8_t>(~Mask(i)); }
void GaBitToggle(std::uint8_t* bits, std::int64_t i) { bits[i / 8] ^= Mask(i); }
void GaBitPut(std::uint8_t* bits, std::int64_t i, int value)
{
    if (value != 0) GaBitSet(bits, i);
    else GaBitClear(bits, i);
}
int GaBitGet(const std::uint8_t* bits, std::int64_t i) { return (bits[i / 8] & Mask(i)) != 0 ? 1 : 0; }
void GaBitPutRandom(std::uint8_t* bits, std::int64_t i) { GaBitPut(bits, i, RandomBit()); }

// Works bit by bit because the two starts may differ modulo 8, which rules out copying whole
// bytes.
void GaBitCopyRangeSlow(const std::uint8_t* source, std::uint8_t* destination, std::int64_t sourceStart,
                        std::int64_t destinationStart, std::int64_t count)
{
    for (std::int64_t k = 0; k < count; ++k)
        GaBitPut(destination, destinationStart + k, GaBitGet(source, sourceStart + k));
}

// Source and destination share the same start, so their byte boundaries line up and the middle can
// be copied as bytes. With start 3 and count 20, bits 3 to 7 go singly, byte 1 goes whole, and
// bits 16 to 22 go singly. Bits outside the range keep their values in the destination.
void GaBitCopyRange(const std::uint8_t* source, std::uint8_t* destination, std::int64_t start, std::int64_t count)
{
    if (count < 1) return;
    std::int64_t i = start;
    const std::int64_t end = start + count;
    // Stops at the first byte boundary or at the end, so a short range inside one byte is finished
    // here and leaves no whole bytes.
    while (i < end && i % 8 != 0) {
        GaBitPut(destination, i, GaBitGet(source, i));
        ++i;
    }
    const std::int64_t wholeBytes = (end - i) / 8;
    if (wholeBytes > 0) {
        std::memcpy(destination + i / 8, source + i / 8, static_cast<std::size_t>(wholeBytes));
        i += wholeBytes * 8;
    }
    for (; i < end; ++i) GaBitPut(destination, i, GaBitGet(source, i));
}

// Rounds up to whole bytes: 10 bits take 2 bytes, 16 also take 2. Zero or negative counts take
// none.
std::int64_t GaBitBytes(std::int64_t n) { return n <= 0 ? 0 : (n + 7) / 8; }

std::vector<std::uint8_t> GaBitAlloc(std::int64_t n)
{
    try {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(GaBitBytes(n)), 0);
    } catch (const std::bad_alloc&) {
        ReportError(MsgText(20));
        return {};
    }
}

// Copies whole bytes, so when n is not a multiple of 8 the unused low bits of the last byte are
// overwritten too. Use GaBitCopyRange where those bits must survive.
void GaBitCopy(std::uint8_t* destination, const std::uint8_t* source, std::int64_t n)
{
    const std::int64_t bytes = GaBitBytes(n);
    if (bytes > 0) std::memcpy(destination, source, static_cast<std::size_t>(bytes));
}

// Shifts each new bit in from the right, so the bit at p ends up most significant. Beyond 32 bits
// the earliest ones are shifted out.
std::uint32_t GaBitGetUnsigned(const std::uint8_t* bits, std::int64_t p, int n)
{
    std::uint32_t v = 0;
    for (int k = 0; k < n; ++k) v = (v << 1) | static_cast<std::uint32_t>(GaBitGet(bits, p + k));
    return v;
}

// Fills the field from its last bit backwards, taking the lowest bit of the value each time. High
// bits that do not fit are dropped: 9 in a 3-bit field is stored as 001.
void GaBitPutUnsigned(std::uint8_t* bits, std::int64_t p, int n, std::uint32_t value)
{
    for (int k = n - 1; k >= 0; --k) {
        GaBitPut(bits, p + k, static_cast<int>(value & 1u));
        value >>= 1;
    }
}

// The field is sign and magnitude, not two's complement: the first bit is the sign and the rest
// the magnitude. In 8 bits, 10000101 is -5. A set sign with zero magnitude reads as 0, and so does
// any 1-bit field.
std::int64_t GaBitsGetSigned(const std::uint8_t* bits, std::int64_t p, int n)
{
    if (n < 1) return 0;
    const std::int64_t magnitude = GaBitGetUnsigned(bits, p + 1, n - 1);
    return GaBitGet(bits, p) != 0 ? -magnitude : magnitude;
}

void GaBitsPutSigned(std::uint8_t* bits, std::int64_t p, int n, std::int64_t value)
{
    if (n < 1) return;
    GaBitPut(bits, p, value < 0 ? 1 : 0);
    // Negating in unsigned arithmetic keeps the most negative 64-bit value defined, where a signed
    // negation would overflow.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    GaBitPutUnsigned(bits, p + 1, n - 1, static_cast<std::uint32_t>(magnitude));
}

// The mantissa was stored scaled up by nm - 1 binary places, so the exponent is lowered by the
// same amount. Both parts are sign and magnitude fields, mantissa first.
double GaBitsGetFloat(const std::uint8_t* bits, std::int64_t p, int nm, int ne)
{
    const double m = static_cast<double>(GaBitsGetSigned(bits, p, nm));
    const int e = static_cast<int>(GaBitsGetSigned(bits, p + nm, ne));
    return std::ldexp(m, e - (nm - 1));
}

// Splits the value into fraction and exponent and keeps nm - 1 bits of the fraction. With nm 8,
// 5.0 is 0.625 * 2^3, stored as mantissa 80 and exponent 3, and reads back as 80 * 2^(3 - 7) = 5.
void GaBitsPutFloat(std::uint8_t* bits, std::int64_t p, int nm, int ne, double value)
{
    int e = 0;
    const double f = std::frexp(value, &e);  // f in [0.5, 1), or 0 with e 0
    // Truncation loses precision toward zero but keeps the magnitude below 2^(nm - 1), so it fits
    // the field; rounding could reach that limit and lose the top bit. With nm 8, 0.1 becomes 102
    // with exponent -3 and reads back as 0.099609375.
    const double m = std::trunc(std::ldexp(f, nm - 1));
    GaBitsPutSigned(bits, p, nm, static_cast<std::int64_t>(m));
    GaBitsPutSigned(bits, p + nm, ne, e);
}

int GaBitLength(std::int64_t r)
{
    int n = 0;
    for (std::uint64_t v = static_cast<std::uint64_t>(r < 0 ? -r : r); v != 0; v >>= 1) ++n;
    return n;
}

// The field has as many bits as the range itself, so a raw value is always below twice a positive
// range and one subtraction brings it into 0 to range - 1. For range 3 the field has 2 bits, and
// raw 3 reads as 0. Any bit pattern left by a bit flip therefore still decodes to a valid symbol.
std::int64_t GaBitsGetModulo(const std::uint8_t* bits, std::int64_t p, int range)
{
    const std::int64_t v = GaBitGetUnsigned(bits, p, GaBitLength(range));
    return v < range ? v : v - range;
}

// Lowers the value by repeated subtraction: for range 3, 7 goes to 4 and then 1, while 6 stops at
// 3. The check for a positive range keeps the loop from running forever; with range 0 the field
// has no bits and nothing is written.
void GaBitsPutModulo(std::uint8_t* bits, std::int64_t p, int range, std::int64_t value)
{
    // A value equal to the range is kept; it reads back as 0.
    if (range > 0)
        while (value > range) value -= range;
    GaBitPutUnsigned(bits, p, GaBitLength(range), static_cast<std::uint32_t>(value));
}

// Bits counted from the field's first (most significant) bit.
std::uint32_t GaGrayDecode(std::uint32_t gray, int n)
{
    std::uint32_t binary = 0;
    std::uint32_t previous = 0;
    for (int k = n - 1; k >= 0; --k) {
        const std::uint32_t bit = ((gray >> k) & 1u) ^ previous;
        binary |= bit << k;
        previous = bit;
    }
    return binary;
}

std::uint32_t GaGrayEncode(std::uint32_t binary, int n)
{
    // A shift by 32 on a 32-bit value is undefined, so the full mask is written out for that
    // width.
    const std::uint32_t mask = n >= 32 ? 0xFFFFFFFFu : ((1u << n) - 1u);
    // Neighbouring numbers differ in one bit after this step: 5 (101) becomes 111 and 6 (110)
    // becomes 101.
    return (binary ^ (binary >> 1)) & mask;
}

std::uint32_t GaGrayGetUnsigned(const std::uint8_t* bits, std::int64_t p, int n)
{
    return GaGrayDecode(GaBitGetUnsigned(bits, p, n), n);
}

// Undoes the Gray code into a scratch field, then reads that as sign and magnitude. The scratch
// holds 32 bits, so n must not exceed 32.
std::int64_t GaGrayGetSigned(const std::uint8_t* bits, std::int64_t p, int n)
{
    std::uint8_t work[4] = {0, 0, 0, 0};
    GaBitPutUnsigned(work, 0, n, GaGrayGetUnsigned(bits, p, n));
    return GaBitsGetSigned(work, 0, n);
}

void GaGrayPutUnsigned(std::uint8_t* bits, std::int64_t p, int n, std::uint32_t value)
{
    GaBitPutUnsigned(bits, p, n, GaGrayEncode(value, n));
}

// Lays the value out as sign and magnitude first and Gray-codes the whole pattern, sign bit
// included, which is the order GaGrayGetSigned reverses. The same limit of 32 bits applies.
void GaGrayPutSigned(std::uint8_t* bits, std::int64_t p, int n, std::int64_t value)
{
    std::uint8_t work[4] = {0, 0, 0, 0};
    GaBitsPutSigned(work, 0, n, value);
    GaGrayPutUnsigned(bits, p, n, GaBitGetUnsigned(work, 0, n));
}

int GaIntGeneWidth() { return gGaGeneWidth; }
int GaRealGeneWidth() { return gGaGeneWidth; }
int GaSymbolGeneWidth() { return gGaGeneWidth; }

namespace {
std::int64_t GeneStart(std::int64_t j) { return j * static_cast<std::int64_t>(gGaGeneWidth); }
}  // namespace

std::int64_t GaGetSignedGene(const std::uint8_t* bits, std::int64_t j)
{
    return GaBitsGetSigned(bits, GeneStart(j), gGaGeneWidth);
}
std::uint32_t GaGetUnsignedGene(const std::uint8_t* bits, std::int64_t j)
{
    return GaBitGetUnsigned(bits, GeneStart(j), gGaGeneWidth);
}
// Genes are spaced by the gene width, but the field read spans mantissa plus exponent bits. The
// width must be at least that sum, or neighbouring genes overlap.
double GaGetFloatGene(const std::uint8_t* bits, std::int64_t j)
{
    return GaBitsGetFloat(bits, GeneStart(j), gGaFloatMantissaBits, gGaFloatExponentBits);
}
// The field length comes from the range, not the gene width, so the width must be at least
// GaBitLength(gGaModuloRange): 2 bits for range 3, 3 bits for range 4.
std::int64_t GaGetModuloGene(const std::uint8_t* bits, std::int64_t j)
{
    return GaBitsGetModulo(bits, GeneStart(j), gGaModuloRange);
}
int GaPutSignedGene(std::uint8_t* bits, std::int64_t j, std::int64_t value)
{
    GaBitsPutSigned(bits, GeneStart(j), gGaGeneWidth, value);
    return 0;
}
int GaPutUnsignedGene(std::uint8_t* bits, std::int64_t j, std::uint32_t value)
{
    GaBitPutUnsigned(bits, GeneStart(j), gGaGeneWidth, value);
    return 0;
}
int GaPutFloatGene(std::uint8_t* bits, std::int64_t j, double value)
{
    GaBitsPutFloat(bits, GeneStart(j), gGaFloatMantissaBits, gGaFloatExponentBits, value);
    return 0;
}
int GaPutModuloGene(std::uint8_t* bits, std::int64_t j, std::int64_t value)
{
    GaBitsPutModulo(bits, GeneStart(j), gGaModuloRange, value);
    return 0;
}

// ---- Element types ----------------------------------------------------

namespace {

// Machine types stored in machine byte order at element i.
template <typename T>
T ElemGet(const std::uint8_t* bits, std::int64_t i)
{
    T v;
    std::memcpy(&v, bits + i * static_cast<std::int64_t>(sizeof(T)), sizeof(T));
    return v;
}
template <typename T>
void ElemSet(std::uint8_t* bits, std::int64_t i, T v)
{
    std::memcpy(bits + i * static_cast<std::int64_t>(sizeof(T)), &v, sizeof(T));
}

template <typename T>
std::int64_t IntFrom(const std::uint8_t* b, std::int64_t i)
{
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(ElemGet<T>(b, i))));
}
template <typename T>
double DoubleFrom(const std::uint8_t* b, std::int64_t i)
{
    return static_cast<double>(ElemGet<T>(b, i));
}
// Integer targets lose the fraction and then wrap to the type: 300.7 stored as UInt8 becomes 44.
// Infinity and NaN are stored as 0 because converting them to an integer is undefined.
template <typename T>
int DoubleTo(std::uint8_t* b, std::int64_t i, double v)
{
    if constexpr (std::is_floating_point_v<T>) ElemSet<T>(b, i, static_cast<T>(v));
    else ElemSet<T>(b, i, static_cast<T>(static_cast<std::int64_t>(std::isfinite(v) ? std::trunc(v) : 0.0)));
    return 0;
}
template <typename T>
int IntTo(std::uint8_t* b, std::int64_t i, std::int64_t v)
{
    ElemSet<T>(b, i, static_cast<T>(v));
    return 0;
}

std::int64_t IntFromSignedGene(const std::uint8_t* b, std::int64_t i) { return GaGetSignedGene(b, i); }
double DoubleFromSignedGene(const std::uint8_t* b, std::int64_t i)
{
    return static_cast<double>(GaGetSignedGene(b, i));
}
int DoubleToSignedGene(std::uint8_t* b, std::int64_t i, double v)
{
    return GaPutSignedGene(b, i, static_cast<std::int64_t>(std::trunc(v)));
}
int IntToSignedGene(std::uint8_t* b, std::int64_t i, std::int64_t v) { return GaPutSignedGene(b, i, v); }
std::int64_t IntFromUnsignedGene(const std::uint8_t* b, std::int64_t i) { return GaGetUnsignedGene(b, i); }
double DoubleFromUnsignedGene(const std::uint8_t* b, std::int64_t i)
{
    return static_cast<double>(GaGetUnsignedGene(b, i));
}
int DoubleToUnsignedGene(std::uint8_t* b, std::int64_t i, double v)
{
    // Passing through a signed 64-bit integer lets small negative values wrap instead of hitting
    // an undefined conversion. -1.0 in an 8-bit gene is stored as 255.
    return GaPutUnsignedGene(b, i, static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(v))));
}
int IntToUnsignedGene(std::uint8_t* b, std::int64_t i, std::int64_t v)
{
    return GaPutUnsignedGene(b, i, static_cast<std::uint32_t>(v));
}
std::int64_t IntFromFloatGene(const std::uint8_t* b, std::int64_t i)
{
    return static_cast<std::int64_t>(std::trunc(GaGetFloatGene(b, i)));
}
double DoubleFromFloatGene(const std::uint8_t* b, std::int64_t i) { return GaGetFloatGene(b, i); }
int DoubleToFloatGene(std::uint8_t* b, std::int64_t i, double v) { return GaPutFloatGene(b, i, v); }
int IntToFloatGene(std::uint8_t* b, std::int64_t i, std::int64_t v)
{
    return GaPutFloatGene(b, i, static_cast<double>(v));
}
std::int64_t IntFromModuloGene(const std::uint8_t* b, std::int64_t i) { return GaGetModuloGene(b, i); }
double DoubleFromModuloGene(const std::uint8_t* b, std::int64_t i)
{
    return static_cast<double>(GaGetModuloGene(b, i));
}
int DoubleToModuloGene(std::uint8_t* b, std::int64_t i, double v)
{
    return GaPutModuloGene(b, i, static_cast<std::int64_t>(std::trunc(v)));
}
int IntToModuloGene(std::uint8_t* b, std::int64_t i, std::int64_t v) { return GaPutModuloGene(b, i, v); }

}  // namespace

std::int64_t GaIntFromBit(const std::uint8_t* bits, std::int64_t i) { return GaBitGet(bits, i); }
double GaDoubleFromBit(const std::uint8_t* bits, std::int64_t i) { return GaBitGet(bits, i) != 0 ? 1.0 : 0.0; }
int GaDoubleToBit(std::uint8_t* bits, std::int64_t i, double value)
{
    // Any non-zero number sets the bit, so 0.5 stores 1 where the integer types would truncate it
    // to 0. NaN is stored as 0.
    GaBitPut(bits, i, !std::isnan(value) && value != 0.0 ? 1 : 0);
    return 0;
}
int GaIntToBit(std::uint8_t* bits, std::int64_t i, std::int64_t value)
{
    GaBitPut(bits, i, value != 0 ? 1 : 0);
    return 0;
}
int GaBitsPerAllele() { return 1; }

const GaElementType kGaElementTypes[13] = {
    {"Bit", 1, GaIntFromBit, GaDoubleFromBit, GaDoubleToBit, GaIntToBit},
    {"Int8", 8, IntFrom<std::int8_t>, DoubleFrom<std::int8_t>, DoubleTo<std::int8_t>, IntTo<std::int8_t>},
    {"UInt8", 8, IntFrom<std::uint8_t>, DoubleFrom<std::uint8_t>, DoubleTo<std::uint8_t>, IntTo<std::uint8_t>},
    {"Int16", 16, IntFrom<std::int16_t>, DoubleFrom<std::int16_t>, DoubleTo<std::int16_t>, IntTo<std::int16_t>},
    {"UInt16", 16, IntFrom<std::uint16_t>, DoubleFrom<std::uint16_t>, DoubleTo<std::uint16_t>, IntTo<std::uint16_t>},
    {"Int32", 32, IntFrom<std::int32_t>, DoubleFrom<std::int32_t>, DoubleTo<std::int32_t>, IntTo<std::int32_t>},
    {"UInt32", 32, IntFrom<std::uint32_t>, DoubleFrom<std::uint32_t>, DoubleTo<std::uint32_t>, IntTo<std::uint32_t>},
    {"Float", 32, IntFrom<float>, DoubleFrom<float>, DoubleTo<float>, IntTo<float>},
    {"Double", 64, IntFrom<double>, DoubleFrom<double>, DoubleTo<double>, IntTo<double>},
    {"SignedGene", 0, IntFromSignedGene, DoubleFromSignedGene, DoubleToSignedGene, IntToSignedGene},
    {"UnsignedGene", 0, IntFromUnsignedGene, DoubleFromUnsignedGene, DoubleToUnsignedGene, IntToUnsignedGene},
    {"FloatGene", 0, IntFromFloatGene, DoubleFromFloatGene, DoubleToFloatGene, IntToFloatGene},
    {"ModuloGene", 0, IntFromModuloGene, DoubleFromModuloGene, DoubleToModuloGene, IntToModuloGene},
};

// The match is exact and case-sensitive. The result points into the constant table, so it stays
// valid and must not be freed; an unknown name gives null.
const GaElementType* GaFindElementType(const char* name)
{
    for (const GaElementType& t : kGaElementTypes)
        if (std::strcmp(t.name, name) == 0) return &t;
    return nullptr;
}

// ---- Typed gene access -------------------------------------------------

double GaGeneGetValue(const std::uint8_t* bits, std::int64_t i) { return gGaGetGeneValueFn(bits, i); }
int GaGeneSetValue(std::uint8_t* bits, std::int64_t i, double value) { return gGaSetGeneValueFn(bits, i, value); }
std::int64_t GaGeneGetInt(const std::uint8_t* bits, std::int64_t i) { return gGaGetGeneIntFn(bits, i); }
int GaGeneSetInt(std::uint8_t* bits, std::int64_t i, std::int64_t value) { return gGaSetGeneIntFn(bits, i, value); }
// This and the calls below use the element slots, while the four above use the gene slots. The two
// groups can interpret the same index differently if they are set to different types.
double GaGeneGetDouble(const std::uint8_t* bits, std::int64_t i) { return gGaElemGetDoubleFn(bits, i); }
int GaGeneSetDouble(std::uint8_t* bits, std::int64_t i, double value) { return gGaElemSetDoubleFn(bits, i, value); }
double GaGeneGetScaledDouble(const std::uint8_t* bits, std::int64_t i)
{
    const double v = gGaElemGetDoubleFn(bits, i);
    if (gGaGeneScale == nullptr) return v;
    return v * gGaGeneScale[i] + gGaGeneOffset[i];
}
// Inverts the scaling before storing, so it needs a non-zero scale. With scale 0.5 and offset 10,
// setting 12 stores 4, and the scaled read returns 4 * 0.5 + 10 = 12. An integer element type
// truncates the unscaled number.
int GaGeneSetScaledDouble(std::uint8_t* bits, std::int64_t i, double value)
{
    if (gGaGeneScale != nullptr) value = (value - gGaGeneOffset[i]) / gGaGeneScale[i];
    return gGaElemSetDoubleFn(bits, i, value);
}
std::int64_t GaGeneGetIntRaw(const std::uint8_t* bits, std::int64_t i) { return gGaElemGetIntFn(bits, i); }
int GaGeneSetIntRaw(std::uint8_t* bits, std::int64_t i, std::int64_t value) { return gGaElemSetIntFn(bits, i, value); }

// ---- Genomes -------------------------------------------------------------

int GaGenomeBits() { return gGaBitsPerAlleleFn() * gGaEngGenomeBits; }

int GaInitGenome(GaGenome* genome)
{
    genome->bitCount = gGaGenomeLengthFn();
    genome->bits = GaBitAlloc(genome->bitCount);
    // Comparing sizes detects the empty string returned when allocation fails, yet accepts a
    // genome of length 0. Clearing the bit count keeps it in step with the empty storage.
    if (genome->bits.size() != static_cast<std::size_t>(GaBitBytes(genome->bitCount))) {
        genome->bitCount = 0;
        return 0;
    }
    GaRandomiseGenome(genome);
    return 1;
}

int GaNewGenome(GaGenome* genome) { return GaInitGenome(genome); }

// Visits whole genes only; bits left over after the last one get no call. The slot called here is
// not the one behind GaRandomiseGene.
void GaRandomiseGenome(GaGenome* genome)
{
    const std::int64_t genes = GaGeneCount(genome);
    for (std::int64_t j = 0; j < genes; ++j) gGaRandomiseGeneFn(genome, j);
}

int GaRandomiseGene(GaGenome* genome, std::int64_t j) { return gGaRandomGeneFn(genome, j); }

int GaRandomBit(GaGenome* genome, std::int64_t j)
{
    GaBitPutRandom(genome->bits.data(), j);
    return 0;
}

// A higher gGaMutationMean makes a 1 more likely, since the bit is set when the uniform draw falls
// below it.
int GaBiasedBit(GaGenome* genome, std::int64_t j)
{
    GaBitPut(genome->bits.data(), j, RandomUniform() < gGaMutationMean ? 1 : 0);
    return 0;
}

// Forwards to the slot, so it must not be installed in that slot itself or it would call itself
// without end.
int GaRandomiseGeneHook(GaGenome* genome, std::int64_t j)
{
    if (genome == nullptr) return 0;
    return gGaRandomiseGeneFn(genome, j);
}

int GaBiasedGeneHook(GaGenome* genome, std::int64_t j) { return gGaBiasedGeneFn(genome, j); }

void GaCopyGenome(GaGenome* destination, const GaGenome* source)
{
    destination->bitCount = source->bitCount;
    // Resizing first gives the byte copy room for the source's length. The source must hold
    // GaBitBytes(bitCount) bytes.
    destination->bits.resize(source->bits.size());
    GaBitCopy(destination->bits.data(), source->bits.data(), source->bitCount);
}

// Clearing alone would keep the capacity, so the vector is also asked to shrink. The bit count is
// left as it was; GaDeleteGenome resets it as well.
void GaFreeGenomeBits(GaGenome* genome)
{
    genome->bits.clear();
    genome->bits.shrink_to_fit();
}

void GaDeleteGenome(GaGenome* genome)
{
    GaFreeGenomeBits(genome);
    genome->bitCount = 0;
}

// Integer division ignores a partial gene at the end: 10 bits at width 3 give 3 genes. A width of
// zero or less gives 0 instead of dividing by it.
std::int64_t GaGeneCount(const GaGenome* genome) { return gGaGeneWidth > 0 ? genome->bitCount / gGaGeneWidth : 0; }
