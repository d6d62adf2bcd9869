/*
 * Replaces the global operator new and delete so that a living Probe can count allocations and
 * make chosen ones fail. The operators ask Allocate, which consults the file's globals; the Probe
 * constructors set these and the destructor switches watching off. As the state is shared, only
 * one probe should live at a time.
 */
#include "tests/support/alloc_probe.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

bool gWatching = false;
bool gFailing = false;
// Counting starts at 1, so 0 matches no allocation.
long gFailOnly = 0;
long gFailFrom = 0;  // 0: none
long gAllocations = 0;
std::size_t gBudget = 0;  // 0: none
std::size_t gAskedFor = 0;
long gRefused = 0;

void* Allocate(std::size_t size)
{
    if (gWatching) {
        ++gAllocations;
        if (gFailing || gAllocations == gFailOnly || (gFailFrom > 0 && gAllocations >= gFailFrom)) return nullptr;
        // The subtraction cannot wrap below zero. With a budget of 100 and 60 asked for, 41 bytes
        // are refused and 40 pass. Refused sizes are not added, and freed bytes are not given
        // back.
        if (gBudget && size > gBudget - std::min(gAskedFor, gBudget)) {
            ++gRefused;
            return nullptr;
        }
        gAskedFor += size;
    }
    // malloc(0) may return null, which the callers would take for a failure.
    return std::malloc(size ? size : 1);
}

}  // namespace

namespace allocprobe {

static void Start()
{
    // Start leaves gFailing and gFailOnly to the constructors, and it clears gFailFrom and
    // gBudget, so those must be set after it.
    gAllocations = 0;
    gBudget = 0;
    gAskedFor = 0;
    gRefused = 0;
    gFailFrom = 0;
}

Probe::Probe(bool failEveryAllocation)
{
    Start();
    gFailing = failEveryAllocation;
    gFailOnly = 0;
    gWatching = true;
}

Probe::Probe(FailOnly only)
{
    Start();
    gFailing = false;
    gFailOnly = only.number;
    gWatching = true;
}

Probe::Probe(FailFrom from)
{
    Start();
    gFailing = false;
    gFailOnly = 0;
    gFailFrom = from.number;
    gWatching = true;
}

Probe::Probe(Budget budget)
{
    Start();
    gBudget = budget.bytes;
    gFailing = false;
    gFailOnly = 0;
    gWatching = true;
}

Probe::~Probe()
{
    gWatching = false;
    gFailing = false;
    gFailOnly = 0;
    gFailFrom = 0;
    gBudget = 0;
}

long Probe::Allocations() const { return gAllocations; }
long Probe::Refused() const { return gRefused; }

}  // namespace allocprobe

// Every plain and nothrow form goes through Allocate and malloc, and every
// delete through free, so the forms always pair up.
void* operator new(std::size_t size)
{
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
