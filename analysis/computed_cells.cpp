/*
 * Lends callers shared slots for values and titles that have no storage of their own; another call
 * to the same function overwrites its slot.
 */
#include "analysis/computed_cells.h"

#include <utility>

#include "engine/core/text_lines.h"

namespace {

double gComputedCell = kMissingValue;
double gMissingCell = kMissingValue;
std::string gTitle;

}  // namespace

double* ComputedCell(double value)
{
    gComputedCell = value;
    return &gComputedCell;
}

double* MissingCell()
{
    // Set again on each call, since a caller may have written through the pointer it got before.
    gMissingCell = kMissingValue;
    return &gMissingCell;
}

const char* TitleText(std::string text)
{
    gTitle = std::move(text);
    return gTitle.c_str();
}
