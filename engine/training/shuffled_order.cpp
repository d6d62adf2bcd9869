/*
 * Holds one permutation at a time: starting an order releases the old one, allocates and shuffles,
 * callers then draw indices until position reaches length, and a reshuffle allows another pass
 * without allocating again.
 */
#include "engine/training/shuffled_order.h"

#include <new>
#include <utility>

#include "engine/core/random.h"
#include "engine/core/report.h"

ShuffledOrder gShuffledOrder;

void EndShuffledOrder()
{
    // Swapping with a temporary gives the memory back, which clear() would not promise.
    std::vector<int>().swap(gShuffledOrder.order);
    gShuffledOrder.length = 0;
    gShuffledOrder.position = 0;
}

int StartShuffledOrder(int n)
{
    EndShuffledOrder();
    if (n <= 0) {
        ReportOutOfMemory();
        return 0;
    }
    try {
        gShuffledOrder.order.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        EndShuffledOrder();
        ReportOutOfMemory();
        return 0;
    }
    gShuffledOrder.length = n;
    ShuffleOrder();
    return 1;
}

void ShuffleOrder()
{
    const int n = gShuffledOrder.length;
    // Starting from the identity makes the result depend on the random draws alone and not on the
    // order left by the last epoch.
    for (int i = 0; i < n; ++i) gShuffledOrder.order[i] = i;
    // Every position swaps with one drawn from the whole range; the
    // sequence of orders from a seed depends on exactly this.
    for (int i = 0; i < n; ++i) std::swap(gShuffledOrder.order[i], gShuffledOrder.order[RandomIndex(n)]);
    gShuffledOrder.position = 0;
}

int NextShuffledIndex()
{
    if (gShuffledOrder.position < gShuffledOrder.length) return gShuffledOrder.order[gShuffledOrder.position++];
    ShowFatalMsg(342);
    return 0;
}
