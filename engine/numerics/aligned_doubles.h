#pragma once
// Storage of doubles that starts on a 64-byte boundary. The products of the
// blocked passes may take their vector loops' first steps by the alignment
// of the rows; work buffers that always start alike give every block the
// same sums whichever worker's buffer holds it.
#include <cstddef>
#include <new>
#include <vector>

template <class T>
struct LineAlignedAllocator {
    using value_type = T;
    static constexpr std::align_val_t kAlignment{64};

    LineAlignedAllocator() = default;
    template <class U>
    LineAlignedAllocator(const LineAlignedAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, kAlignment); }
    template <class U>
    bool operator==(const LineAlignedAllocator<U>&) const noexcept
    {
        return true;
    }
};

using AlignedDoubles = std::vector<double, LineAlignedAllocator<double>>;
