#include "engine/core/memory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void* MemAlloc(std::size_t size)
{
    if (size == 0) return nullptr;
    return std::malloc(size);
}

void* MemRealloc(void* block, std::size_t size)
{
    if (!block) return MemAlloc(size);
    // Shrinking to nothing must not free behind the caller's back: a caller
    // that still holds the old pointer would free it a second time.
    return std::realloc(block, size == 0 ? 1 : size);
}

void MemFree(void* block) { std::free(block); }

double** MatrixAlloc(int rows, int cols)
{
    if (rows <= 0 || cols <= 0) return nullptr;
    auto** matrix = static_cast<double**>(MemAlloc(sizeof(double*) * static_cast<std::size_t>(rows)));
    if (!matrix) return nullptr;
    for (int r = 0; r < rows; ++r) {
        matrix[r] = static_cast<double*>(MemAlloc(sizeof(double) * static_cast<std::size_t>(cols)));
        if (!matrix[r]) {
            MatrixFree(matrix, r);
            return nullptr;
        }
    }
    return matrix;
}

void MatrixFree(double** matrix, int rows)
{
    if (!matrix) return;
    for (int r = 0; r < rows; ++r) MemFree(matrix[r]);
    MemFree(matrix);
}

bool MemKeepFreedBlocks()
{
#if defined(__GLIBC__)
    // Blocks below the first limit come from the heap rather than from maps
    // of their own, and the heap's free top is given back only beyond the
    // second.
    return mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 128 << 20) == 1;
#else
    return false;
#endif
}
