/*
 * Turns the current mask into a progress line for the messages text and, after a genetic
 * generation, first copies the best genome into that mask so that the line shows it.
 */
#include "design/input_selection.h"

#include <cstdio>

#include "design/design_services.h"
#include "design/ga_population.h"
#include "design/ga_slots.h"
#include "engine/cases/pattern_set.h"
#include "gui/kag_parameter.h"
#include "views/text_viewer.h"

std::string InputSelProgressLine(std::int64_t step, double error)
{
    char head[96];
    std::snprintf(head, sizeof head, "%04lld %8.5f", static_cast<long long>(step), error);
    std::string line(head);
    // The format yields at least 13 characters, so the tail is cut: step 7 with error 0.25 gives
    // "0007  0.25000", kept as "0007  0.2500".
    line.resize(12, '0');
    line += "  ";
    const PatternSet* set = gCurrentPatternSet.get();
    if (set == nullptr) return line;
    int input = 0;
    for (int v = 0; v < set->variables; ++v) {
        if (set->inputFlags[static_cast<std::size_t>(v)] == 0) {
            line += '-';
        } else {
            // Mask bits number the inputs, not the variables, so the bit index advances only here.
            line += GaBitGet(gInputSelMask, input) != 0 ? '1' : '0';
            ++input;
        }
        if (v == 60) {
            line += "...";
            break;
        }
    }
    return line;
}

void InputSelPrintProgress(std::int64_t step, double error)
{
    KryAddMessage(InputSelProgressLine(step, error) + "\r\n");
}

void InputSelTakeBestOfGeneration()
{
    const GaGenome* best = GaBestChromosome();
    if (best == nullptr) return;
    const std::size_t bytes = static_cast<std::size_t>(GaBitBytes(best->bitCount));
    if (gInputSelMask.size() < bytes) gInputSelMask.resize(bytes, 0);
    GaBitCopyRange(best->bits.data(), gInputSelMask.data(), 0, best->bitCount);
    InputSelPrintProgress(gGaEngGeneration, gGaEngPopulation->best->rawFitness);
}
