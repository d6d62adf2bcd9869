/*
 * Checks how values are packed into the bits of a genome, from single bits through integer, Gray,
 * modulo and floating fields to range copies and typed array elements. The field tests write
 * through a put function, then look at the raw bytes or at what the matching get returns. Field
 * functions take position and width as arguments, while the gene functions work from global
 * widths, ranges and tables, which the fixture therefore sets to known values around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "design/ga_genome.h"
#include "design/ga_slots.h"
#include "engine/core/random.h"

namespace {

class GeneCodecs : public testing::Test {
protected:
    void SetUp() override
    {
        GaResetSlots();
        gGaGeneWidth = 1;
        gGaFloatMantissaBits = gGaFloatExponentBits = 8;
        gGaModuloRange = 3;
    }
    // The same reset runs again so that widths and tables a test changed do not reach the next
    // one.
    void TearDown() override { SetUp(); }
};

TEST_F(GeneCodecs, BitOrderIsMostSignificantFirst)
{
    std::uint8_t one[1] = {0};
    GaBitSet(one, 0);
    EXPECT_EQ(one[0], 0x80);
    std::uint8_t two[2] = {0, 0};
    GaBitSet(two, 9);
    EXPECT_EQ(two[1], 0x40);
    // Bit 9 is already set, so the toggle takes 0x40 back to 0. The put then treats the nonzero 7
    // as a single 1 in the last bit of the second byte.
    GaBitToggle(two, 9);
    GaBitPut(two, 15, 7);
    EXPECT_EQ(two[1], 0x01);
    EXPECT_EQ(GaBitGet(two, 15), 1);
}

// Every codec writes and reads back each value of its range over a field
// placed off a byte boundary, and leaves the neighbouring bits alone.
TEST_F(GeneCodecs, EveryCodecReadsBackItsRange)
{
    struct Case {
        const char* name;
        int width;
        std::int64_t low, high;
        void (*put)(std::uint8_t*, std::int64_t, int, std::int64_t);
        std::int64_t (*get)(const std::uint8_t*, std::int64_t, int);
    };
    // The lambdas bring the codecs to one signature; the modulo codec takes its range, 5, instead
    // of a width. The signed ranges end at 31 either way because one of the six bits holds the
    // sign.
    const Case cases[] = {
        {"unsigned", 6, 0, 63,
         [](std::uint8_t* b, std::int64_t p, int n, std::int64_t v) {
             GaBitPutUnsigned(b, p, n, static_cast<std::uint32_t>(v));
         },
         [](const std::uint8_t* b, std::int64_t p, int n) -> std::int64_t { return GaBitGetUnsigned(b, p, n); }},
        {"signed", 6, -31, 31, GaBitsPutSigned, GaBitsGetSigned},
        {"gray unsigned", 6, 0, 63,
         [](std::uint8_t* b, std::int64_t p, int n, std::int64_t v) {
             GaGrayPutUnsigned(b, p, n, static_cast<std::uint32_t>(v));
         },
         [](const std::uint8_t* b, std::int64_t p, int n) -> std::int64_t { return GaGrayGetUnsigned(b, p, n); }},
        {"gray signed", 6, -31, 31, GaGrayPutSigned, GaGrayGetSigned},
        {"modulo 5", 3, 0, 4, [](std::uint8_t* b, std::int64_t p, int, std::int64_t v) { GaBitsPutModulo(b, p, 5, v); },
         [](const std::uint8_t* b, std::int64_t p, int) { return GaBitsGetModulo(b, p, 5); }},
    };
    for (const Case& c : cases) {
        for (std::int64_t v = c.low; v <= c.high; ++v) {
            // Starting from all ones exposes a zero written outside the field. At offset 5 a
            // six-bit field covers bits 5 to 10 and so crosses into the second byte.
            std::uint8_t bits[3] = {0xFF, 0xFF, 0xFF};
            c.put(bits, 5, c.width, v);
            EXPECT_EQ(c.get(bits, 5, c.width), v) << c.name << " value " << v;
            for (int i = 0; i < 5; ++i) EXPECT_EQ(GaBitGet(bits, i), 1) << c.name;
            for (int i = 5 + c.width; i < 24; ++i) EXPECT_EQ(GaBitGet(bits, i), 1) << c.name;
        }
    }
}

TEST_F(GeneCodecs, FieldLayouts)
{
    std::uint8_t b[2] = {0, 0};
    GaBitPutUnsigned(b, 0, 4, 0x1B);  // the four lowest bits: 1011
    EXPECT_EQ(b[0], 0xB0);
    EXPECT_EQ(GaBitGetUnsigned(b, 0, 4), 11u);
    EXPECT_EQ(GaBitsGetSigned(b, 0, 4), -3);  // sign 1, magnitude 011

    std::uint8_t minusZero[1] = {0}, zero[1] = {0};
    GaBitsPutSigned(minusZero, 0, 4, -0);
    GaBitsPutSigned(zero, 0, 4, 0);
    EXPECT_EQ(minusZero[0], zero[0]);

    std::uint8_t m[1] = {0xC0};  // modulo range 3, 2 bits: 11 reads 0
    EXPECT_EQ(GaBitsGetModulo(m, 0, 3), 0);
    m[0] = 0x80;
    EXPECT_EQ(GaBitsGetModulo(m, 0, 3), 2);
    // 3 fits in two bits, so it is stored as 11 and reads as 3 mod 3 = 0. The 7 below does not fit
    // and is reduced first: 7 mod 3 = 1, stored as 01.
    GaBitsPutModulo(m, 0, 3, 3);
    EXPECT_EQ(m[0] & 0xC0, 0xC0);
    EXPECT_EQ(GaBitsGetModulo(m, 0, 3), 0);
    GaBitsPutModulo(m, 0, 3, 7);
    EXPECT_EQ(m[0] & 0xC0, 0x40);

    std::uint8_t g[1] = {0};
    GaGrayPutUnsigned(g, 0, 3, 5);
    EXPECT_EQ(g[0] & 0xE0, 0xE0);  // 101 is stored as 111
    EXPECT_EQ(GaGrayGetUnsigned(g, 0, 3), 5u);

    EXPECT_EQ(GaBitLength(0), 0);
    EXPECT_EQ(GaBitLength(3), 2);
    EXPECT_EQ(GaBitLength(4), 3);
}

TEST_F(GeneCodecs, FloatGene)
{
    std::uint8_t b[2] = {0, 0};
    // 6.0 is 0.75 x 2^3. The mantissa comes first, a sign and seven magnitude bits holding 0.75 x
    // 128 = 96; the signed exponent 3 follows at bit 8.
    GaBitsPutFloat(b, 0, 8, 8, 6.0);
    EXPECT_EQ(GaBitsGetSigned(b, 0, 8), 96);
    EXPECT_EQ(GaBitsGetSigned(b, 8, 8), 3);
    EXPECT_DOUBLE_EQ(GaBitsGetFloat(b, 0, 8, 8), 6.0);
    // These mantissas all fit in seven bits, so equality is exact: 100.0 is 0.78125 x 2^7 and
    // stores 100.
    for (double v : {0.0, -6.0, 0.375, -0.5, 100.0, 1.0 / 1024}) {
        GaBitsPutFloat(b, 0, 8, 8, v);
        EXPECT_DOUBLE_EQ(GaBitsGetFloat(b, 0, 8, 8), v) << v;
    }
    // Seven magnitude bits of mantissa: 1/3 reads back truncated.
    GaBitsPutFloat(b, 0, 8, 8, 1.0 / 3);
    // 1/3 is 0.6667 x 2^-1; 0.6667 x 128 = 85.33 is kept as 85, which reads back as 85/256.
    EXPECT_NEAR(GaBitsGetFloat(b, 0, 8, 8), 1.0 / 3, 1.0 / 128);
    EXPECT_LE(GaBitsGetFloat(b, 0, 8, 8), 1.0 / 3);
}

TEST_F(GeneCodecs, CopyRangeCopiesEveryBitOfTheRange)
{
    const std::uint8_t src[2] = {0xA5, 0x3C};
    std::uint8_t dst[2] = {0, 0};
    GaBitCopyRange(src, dst, 0, 16);
    EXPECT_EQ(dst[0], 0xA5);
    EXPECT_EQ(dst[1], 0x3C);
    std::uint8_t part[2] = {0, 0};
    GaBitCopyRange(src, part, 3, 13);
    EXPECT_EQ(part[0], 0xA5 & 0x1F);
    EXPECT_EQ(part[1], 0x3C);
    std::uint8_t inner[2] = {0, 0};
    GaBitCopyRange(src, inner, 2, 3);  // inside one byte
    EXPECT_EQ(inner[0], 0xA5 & 0x38);
    std::uint8_t slow[2] = {0, 0};
    // The slow form takes separate source and target positions: eight bits from bit 0 land at bit
    // 4, across the byte boundary.
    GaBitCopyRangeSlow(src, slow, 0, 4, 8);
    EXPECT_EQ(GaBitGetUnsigned(slow, 4, 8), 0xA5u);
}

TEST_F(GeneCodecs, GenesAndElementTypes)
{
    GaGenome g;
    gGaEngGenomeBits = 10;
    gGaGeneWidth = 3;
    SeedRandomFrom(7);
    ASSERT_EQ(GaNewGenome(&g), 1);
    EXPECT_EQ(g.bitCount, 10);
    EXPECT_EQ(g.bits.size(), 2u);
    EXPECT_EQ(GaGeneCount(&g), 3);  // bit 9 belongs to no gene
    // Gene 2 lies in bits 6 to 8, across two bytes. -3 is the lowest value that a sign and two
    // magnitude bits can hold.
    GaPutSignedGene(g.bits.data(), 2, -3);
    EXPECT_EQ(GaGetSignedGene(g.bits.data(), 2), -3);
    GaPutModuloGene(g.bits.data(), 1, 2);
    EXPECT_EQ(GaGetModuloGene(g.bits.data(), 1), 2);
    gGaEngGenomeBits = 10;
    gGaGeneWidth = 1;

    struct Elem {
        const char* name;
        double in;
        double out;
    };
    // Integer types cut the fraction toward zero (-7.9 gives -7), while Bit turns 0.5 into 1.
    // Float comes back rounded to single precision, hence the cast in its expected value.
    const Elem elems[] = {{"Bit", 0.5, 1.0},
                          {"Int8", -7.9, -7.0},
                          {"UInt8", 255.0, 255.0},
                          {"Int16", -300.5, -300.0},
                          {"UInt16", 65535.0, 65535.0},
                          {"Int32", -70000.0, -70000.0},
                          {"UInt32", 4e9, 4e9},
                          {"Float", 0.1, static_cast<double>(0.1f)},
                          {"Double", 0.1, 0.1}};
    for (const Elem& e : elems) {
        const GaElementType* t = GaFindElementType(e.name);
        ASSERT_NE(t, nullptr) << e.name;
        // Sixteen bytes are enough for element 1 of the widest type, an eight-byte double.
        std::vector<std::uint8_t> bits(16, 0);
        t->fromDouble(bits.data(), 1, e.in);
        EXPECT_DOUBLE_EQ(t->toDouble(bits.data(), 1), e.out) << e.name;
        t->fromInt(bits.data(), 1, 1);
        EXPECT_EQ(t->toInt(bits.data(), 1), 1) << e.name;
    }

    // The scaled gene value goes through the scale and offset tables.
    const double scale[2] = {2.0, 4.0}, offset[2] = {1.0, -1.0};
    gGaGeneScale = scale;
    gGaGeneOffset = offset;
    std::uint8_t b[1] = {0};
    GaGeneSetValue(b, 1, 3.0);  // (3 + 1) / 4 = 1: bit set
    EXPECT_EQ(GaBitGet(b, 1), 1);
    EXPECT_DOUBLE_EQ(GaGeneGetValue(b, 1), 3.0);
    // Both tables are locals of this test, so the global pointers must be cleared before it
    // returns.
    gGaGeneScale = gGaGeneOffset = nullptr;
}

}  // namespace
