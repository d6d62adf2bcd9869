#include "engine/training/shuffled_order.h"

#include <new>
#include <utility>

#include "engine/core/random.h"
#include "engine/core/report.h"

std::vector<int> gShuffledOrder;
int gShuffledLength = 0;
int gShuffledPosition = 0;

void EndShuffledOrder()
{
    std::vector<int>().swap(gShuffledOrder);
    gShuffledLength = 0;
    gShuffledPosition = 0;
}

int StartShuffledOrder(int n)
{
    EndShuffledOrder();
    if (n <= 0) {
        ReportOutOfMemory();
        return 0;
    }
    try {
        gShuffledOrder.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        EndShuffledOrder();
        ReportOutOfMemory();
        return 0;
    }
    gShuffledLength = n;
    ShuffleOrder();
    return 1;
}

void ShuffleOrder()
{
    const int n = gShuffledLength;
    for (int i = 0; i < n; ++i) gShuffledOrder[i] = i;
    // Every position swaps with one drawn from the whole range; the
    // sequence of orders from a seed depends on exactly this.
    for (int i = 0; i < n; ++i) std::swap(gShuffledOrder[i], gShuffledOrder[RandomIndex(n)]);
    gShuffledPosition = 0;
}

int NextShuffledIndex()
{
    if (gShuffledPosition < gShuffledLength) return gShuffledOrder[gShuffledPosition++];
    ShowFatalMsg(342);
    return 0;
}
