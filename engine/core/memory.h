#pragma once
// Heap blocks and row-pointer matrices for the few places that still hand raw
// blocks around (binary readers, legacy-shaped buffers). Records own their
// memory with std::vector and std::string; these helpers only exist so that a
// block-shaped interface reports exhaustion by a null result.
#include <cstddef>

// A block of size bytes, or null when the heap is exhausted or size is 0.
void* MemAlloc(std::size_t size);
// Resizes a block. A null block acts as MemAlloc. Size 0 keeps a valid
// (minimal) block and returns it, so a caller that later frees it frees it
// once. On exhaustion null is returned and the old block stays valid.
void* MemRealloc(void* block, std::size_t size);
// Releases a block; null is ignored.
void MemFree(void* block);

// rows pointers, each to its own block of cols doubles (values not set).
// Null when any row cannot be had (nothing leaks) or rows is 0.
double** MatrixAlloc(int rows, int cols);
// Releases each non-null row, then the array; null is ignored.
void MatrixFree(double** matrix, int rows);

// Tells the C library to keep freed blocks of up to 32 MB in the process
// instead of giving them back to the system at once. Returns true where it
// could be told.
bool MemKeepFreedBlocks();
