#pragma once
// Helpers of the code-generator tests: a fixed clock, template files written
// from plain pieces, and networks built by the creators with weights from a
// fixed seed.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/bin_file.h"
#include "engine/network/net_construction.h"
#include "engine/network/network.h"
#include "files/codegen.h"
#include "files/codegen_key.h"
#include "files/codegen_template.h"
#include "gui/shell_globals.h"
#include "tests/support/design_support.h"

namespace codegentest {

// Mon Dec 14 11:28:37 2026.
inline std::tm FixedTime()
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 14;
    t.tm_hour = 11;
    t.tm_min = 28;
    t.tm_sec = 37;
    t.tm_wday = 1;
    return t;
}

// The generator's globals for one test: the fixed clock and the program
// folder given, all restored or emptied afterwards.
class GeneratorState {
public:
    explicit GeneratorState(const std::string& programDir) : savedDir_(gProgramDir), savedClock_(gCodegenClock)
    {
        gProgramDir = programDir;
        gCodegenClock = FixedTime;
        gCodegenHarness = 1;
    }
    ~GeneratorState()
    {
        gProgramDir = savedDir_;
        gCodegenClock = savedClock_;
        gCodegenHarness = 1;
        gCurrentNetwork.reset();
        gCodegenFileName.clear();
        gCodegenBaseName.clear();
        CodegenFreeTemplates();
    }
    GeneratorState(const GeneratorState&) = delete;
    GeneratorState& operator=(const GeneratorState&) = delete;

private:
    std::string savedDir_;
    CodegenClock savedClock_;
};

// Writes a template file of the given plain pieces, disguised as the
// generator expects them.
inline bool WriteTemplateFile(const std::string& path, std::vector<std::string> pieces)
{
    for (std::string& piece : pieces) CodegenScramblePiece(piece);
    const std::int32_t count = static_cast<std::int32_t>(pieces.size());
    if (!BinOpenWrite(path)) return false;
    const int ok = BinWriteInts(&count, 1) && BinWriteStringArray(pieces);
    return BinClose() && ok;
}

// A small deterministic generator of doubles in [lo, hi).
class Numbers {
public:
    explicit Numbers(std::uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    double Next(double lo, double hi)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state_;
};

// Builds a network of the design type with the creators; it is left in
// gCurrentNetwork. Returns null when the creator refused.
inline Network* Create(int designType, const std::vector<designtest::DesignVar>& inputs,
                       const std::vector<designtest::DesignVar>& outputs, const std::vector<double>& units,
                       int steps = 1)
{
    designtest::SetDesign(designType, inputs, outputs, units, {}, steps);
    if (!gNetCreatorsByDesignType[designType]()) return nullptr;
    return gCurrentNetwork.get();
}

// Weights and thresholds from the seed, fitting each layer's PSP: radial
// layers get positive spreads, division layers the 1 and -1 weights that
// pick numerators and divisors.
inline void FillWeights(Network& net, std::uint64_t seed)
{
    Numbers r(seed);
    for (int l = 1; l < net.LayerCount(); ++l) {
        Layer& layer = net.layers[l];
        LayerConnection& conn = layer.connections[l - 1];
        const int psp = PspIndexOf(layer.psp);
        for (int j = 0; j < layer.units; ++j) {
            layer.thresholds[j] = psp == kPspRadial ? r.Next(0.3, 1.5) : r.Next(-0.5, 0.5);
            for (int i = 0; i < conn.sourceUnits; ++i) {
                double w = r.Next(-1.0, 1.0);
                if (psp == kPspDivision) w = i == j ? 1.0 : i == conn.sourceUnits - 1 ? -1.0 : 0.25;
                conn.Row(j)[i] = w;
            }
        }
    }
}

inline std::string GeneratedText(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    std::string text;
    char block[4096];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
    std::fclose(f);
    return text;
}

}  // namespace codegentest
