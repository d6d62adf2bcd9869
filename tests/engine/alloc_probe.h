#pragma once
// Watches the heap of the engine tests: counts every allocation made through
// operator new while a probe is alive and, when asked, makes each of them
// fail with std::bad_alloc, as an exhausted heap would.
namespace allocprobe {

class Probe {
public:
    explicit Probe(bool failEveryAllocation = false);
    ~Probe();
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    // Allocations asked for since the probe started.
    long Allocations() const;
};

} // namespace allocprobe
