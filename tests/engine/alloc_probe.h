#pragma once
// Watches the heap of the engine tests: counts every allocation made through
// operator new while a probe is alive and, when asked, makes each of them
// fail with std::bad_alloc, as an exhausted heap would.
namespace allocprobe {

// Makes only the allocation of this number (counted from 1) fail.
struct FailOnly {
    long number;
};

class Probe {
public:
    explicit Probe(bool failEveryAllocation = false);
    explicit Probe(FailOnly only);
    ~Probe();
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    // Allocations asked for since the probe started.
    long Allocations() const;
};

} // namespace allocprobe
