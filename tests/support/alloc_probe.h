#pragma once
// Watches the heap of the engine tests: counts every allocation made through
// operator new while a probe is alive and, when asked, makes each of them
// fail with std::bad_alloc, as an exhausted heap would.
#include <cstddef>

namespace allocprobe {

// Makes only the allocation of this number (counted from 1) fail.
struct FailOnly {
    long number;
};
// Makes every allocation fail from this number (counted from 1) on, as a
// heap exhausted for good does.
struct FailFrom {
    long number;
};
// Makes every allocation fail that would bring the bytes asked for since
// the probe started beyond this many: a reader kept to the budget never
// sees one fail.
struct Budget {
    std::size_t bytes;
};

class Probe {
public:
    explicit Probe(bool failEveryAllocation = false);
    explicit Probe(FailOnly only);
    explicit Probe(FailFrom from);
    explicit Probe(Budget budget);
    ~Probe();
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    // Allocations asked for since the probe started.
    long Allocations() const;
    // Allocations refused for the budget.
    long Refused() const;
};

}  // namespace allocprobe
