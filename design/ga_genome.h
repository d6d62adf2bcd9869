#pragma once
// The genetic-algorithm library's lowest layer: bit strings, the codecs of
// typed genes inside them, the element types that let a genome be read as an
// array of machine numbers, and genomes themselves.
//
// Bit i of a string is bit (7 - i mod 8) of byte i / 8: the first bit of a
// string is the most significant bit of its first byte, and a field of n bits
// at p has its most significant bit at p.
#include <cstdint>
#include <vector>

#include "design/ga_signatures.h"

struct GaGenome {
    std::int32_t bitCount = 0;
    std::vector<std::uint8_t> bits;  // GaBitBytes(bitCount) bytes
};

// Settings of this layer.
extern std::int32_t gGaEngGenomeBits;      // alleles of a genome [10]
extern std::int32_t gGaGeneWidth;          // bits per gene [1]
extern std::int32_t gGaFloatMantissaBits;  // including the sign bit [8]
extern std::int32_t gGaFloatExponentBits;  // including the sign bit [8]
extern std::int32_t gGaModuloRange;        // values of a symbol gene [3]
extern const double* gGaGeneScale;         // per-gene scale, null = none
extern const double* gGaGeneOffset;        // per-gene offset, read with the scale
extern double gGaMutationMean;             // also the chance of a biased 1 bit

// Bit strings.
void GaBitSet(std::uint8_t* bits, std::int64_t i);
void GaBitClear(std::uint8_t* bits, std::int64_t i);
void GaBitToggle(std::uint8_t* bits, std::int64_t i);
void GaBitPut(std::uint8_t* bits, std::int64_t i, int value);
int GaBitGet(const std::uint8_t* bits, std::int64_t i);
void GaBitPutRandom(std::uint8_t* bits, std::int64_t i);
void GaBitCopyRange(const std::uint8_t* source, std::uint8_t* destination, std::int64_t start, std::int64_t count);
void GaBitCopyRangeSlow(const std::uint8_t* source, std::uint8_t* destination, std::int64_t sourceStart,
                        std::int64_t destinationStart, std::int64_t count);
std::int64_t GaBitBytes(std::int64_t n);
// A string of GaBitBytes(n) zero bytes; empty after message 20 when memory runs out.
std::vector<std::uint8_t> GaBitAlloc(std::int64_t n);
void GaBitCopy(std::uint8_t* destination, const std::uint8_t* source, std::int64_t n);

// Fields (at most 32 bits useful).
std::uint32_t GaBitGetUnsigned(const std::uint8_t* bits, std::int64_t p, int n);
void GaBitPutUnsigned(std::uint8_t* bits, std::int64_t p, int n, std::uint32_t value);
std::int64_t GaBitsGetSigned(const std::uint8_t* bits, std::int64_t p, int n);
void GaBitsPutSigned(std::uint8_t* bits, std::int64_t p, int n, std::int64_t value);
double GaBitsGetFloat(const std::uint8_t* bits, std::int64_t p, int nm, int ne);
void GaBitsPutFloat(std::uint8_t* bits, std::int64_t p, int nm, int ne, double value);
std::int64_t GaBitsGetModulo(const std::uint8_t* bits, std::int64_t p, int range);
void GaBitsPutModulo(std::uint8_t* bits, std::int64_t p, int range, std::int64_t value);
std::uint32_t GaGrayDecode(std::uint32_t gray, int n);
std::uint32_t GaGrayEncode(std::uint32_t binary, int n);
std::uint32_t GaGrayGetUnsigned(const std::uint8_t* bits, std::int64_t p, int n);
std::int64_t GaGrayGetSigned(const std::uint8_t* bits, std::int64_t p, int n);
void GaGrayPutUnsigned(std::uint8_t* bits, std::int64_t p, int n, std::uint32_t value);
void GaGrayPutSigned(std::uint8_t* bits, std::int64_t p, int n, std::int64_t value);
// Binary digits of r (0 for 0).
int GaBitLength(std::int64_t r);

// Gene accessors: gene j starts at j * gGaGeneWidth.
int GaIntGeneWidth();
int GaRealGeneWidth();
int GaSymbolGeneWidth();
std::int64_t GaGetSignedGene(const std::uint8_t* bits, std::int64_t j);
std::uint32_t GaGetUnsignedGene(const std::uint8_t* bits, std::int64_t j);
double GaGetFloatGene(const std::uint8_t* bits, std::int64_t j);
std::int64_t GaGetModuloGene(const std::uint8_t* bits, std::int64_t j);
int GaPutSignedGene(std::uint8_t* bits, std::int64_t j, std::int64_t value);
int GaPutUnsignedGene(std::uint8_t* bits, std::int64_t j, std::uint32_t value);
int GaPutFloatGene(std::uint8_t* bits, std::int64_t j, double value);
int GaPutModuloGene(std::uint8_t* bits, std::int64_t j, std::int64_t value);

// Element types: each answers its bits per allele and converts element i of
// a string to and from integers and doubles.
struct GaElementType {
    const char* name;
    int bitsPerAllele;  // 0: the gene width
    GaElemGetIntFn toInt;
    GaElemGetDoubleFn toDouble;
    GaElemSetDoubleFn fromDouble;
    GaElemSetIntFn fromInt;
};
// Bit, Int8, UInt8, Int16, UInt16, Int32, UInt32, Float, Double, SignedGene,
// UnsignedGene, FloatGene, ModuloGene, in that order.
extern const GaElementType kGaElementTypes[13];
const GaElementType* GaFindElementType(const char* name);
std::int64_t GaIntFromBit(const std::uint8_t* bits, std::int64_t i);
double GaDoubleFromBit(const std::uint8_t* bits, std::int64_t i);
int GaDoubleToBit(std::uint8_t* bits, std::int64_t i, double value);
int GaIntToBit(std::uint8_t* bits, std::int64_t i, std::int64_t value);
int GaBitsPerAllele();

// Typed gene access through the gene value and gene integer slots.
double GaGeneGetValue(const std::uint8_t* bits, std::int64_t i);
int GaGeneSetValue(std::uint8_t* bits, std::int64_t i, double value);
std::int64_t GaGeneGetInt(const std::uint8_t* bits, std::int64_t i);
int GaGeneSetInt(std::uint8_t* bits, std::int64_t i, std::int64_t value);
double GaGeneGetDouble(const std::uint8_t* bits, std::int64_t i);
int GaGeneSetDouble(std::uint8_t* bits, std::int64_t i, double value);
double GaGeneGetScaledDouble(const std::uint8_t* bits, std::int64_t i);
int GaGeneSetScaledDouble(std::uint8_t* bits, std::int64_t i, double value);
std::int64_t GaGeneGetIntRaw(const std::uint8_t* bits, std::int64_t i);
int GaGeneSetIntRaw(std::uint8_t* bits, std::int64_t i, std::int64_t value);

// Genomes.
int GaGenomeBits();
// Sizes the genome from the genome-length slot and fills it with random
// genes; 0 after message 20 when memory runs out.
int GaNewGenome(GaGenome* genome);
int GaInitGenome(GaGenome* genome);
void GaRandomiseGenome(GaGenome* genome);
int GaRandomiseGene(GaGenome* genome, std::int64_t j);
int GaRandomBit(GaGenome* genome, std::int64_t j);
int GaBiasedBit(GaGenome* genome, std::int64_t j);
int GaRandomiseGeneHook(GaGenome* genome, std::int64_t j);
int GaBiasedGeneHook(GaGenome* genome, std::int64_t j);
void GaCopyGenome(GaGenome* destination, const GaGenome* source);
void GaFreeGenomeBits(GaGenome* genome);
void GaDeleteGenome(GaGenome* genome);
std::int64_t GaGeneCount(const GaGenome* genome);
