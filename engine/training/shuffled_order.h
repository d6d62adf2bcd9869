#pragma once
// The one shuffled order of case indices: a random permutation that the
// training driver, radial centre sampling, pattern-set shuffling and input
// selection step through, one user after another. Starting an order releases
// the previous one.
#include <vector>

struct ShuffledOrder {
    std::vector<int> order;
    int length = 0;
    int position = 0;  // of the next index handed out
};
extern ShuffledOrder gShuffledOrder;

// Releases any previous order, makes one of n entries and shuffles it.
// n = 0 is refused like an exhausted heap: message 20, length 0, returns 0.
int StartShuffledOrder(int n);
// Reshuffles the current order and resets its position to 0.
void ShuffleOrder();
// The next index of the order; past the end shows message 342 and gives 0.
int NextShuffledIndex();
// Releases the order; length and position become 0.
void EndShuffledOrder();
