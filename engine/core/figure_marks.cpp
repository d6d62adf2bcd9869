/*
 * Remembers, by address, which figures have been forgotten. Forgetting adds an entry on first use
 * and sets its flag; measuring only clears the flag, so the figure stays tracked.
 */
#include "engine/core/figure_marks.h"

#include <array>

namespace {

// The few figures the windows show; a fixed table, so that marking one
// never allocates.
struct FigureMark {
    const void* storage = nullptr;
    bool forgotten = false;
};
std::array<FigureMark, 16> gFigureMarks;
std::size_t gFigureMarkCount = 0;

FigureMark* Find(const void* storage)
{
    for (std::size_t i = 0; i < gFigureMarkCount; ++i)
        if (gFigureMarks[i].storage == storage) return &gFigureMarks[i];
    return nullptr;
}

}  // namespace

void ForgetFigure(const double& figure)
{
    FigureMark* mark = Find(&figure);
    // With all 16 entries taken, a new figure gets none and goes on counting as measured.
    if (!mark && gFigureMarkCount < gFigureMarks.size()) {
        mark = &gFigureMarks[gFigureMarkCount++];
        mark->storage = &figure;
    }
    if (mark) mark->forgotten = true;
}

void FigureMeasured(const double& figure)
{
    // A figure never forgotten has no entry and needs none, since a missing entry already reads as
    // not forgotten.
    if (FigureMark* mark = Find(&figure)) mark->forgotten = false;
}

bool FigureForgotten(const void* storage)
{
    const FigureMark* mark = Find(storage);
    return mark && mark->forgotten;
}

bool FigureTracked(const void* storage) { return Find(storage) != nullptr; }
