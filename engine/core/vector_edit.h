#pragma once
// Inserting and erasing runs of elements in the per-unit and per-variable
// arrays of the records.
#include <cstddef>
#include <vector>

// n copies of value before element at. Throws std::bad_alloc.
template <class T>
void InsertAt(std::vector<T>& v, int at, int n, const T& value)
{
    v.insert(v.begin() + at, static_cast<std::size_t>(n), value);
}

// Removes the n elements from at on.
template <class T>
void EraseAt(std::vector<T>& v, int at, int n)
{
    v.erase(v.begin() + at, v.begin() + at + n);
}
