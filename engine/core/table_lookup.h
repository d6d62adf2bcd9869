#pragma once
// Finding entries of the static function tables: by keyword (exact,
// case-sensitive, as the text files spell them) and by position (the index
// the binary files store).
#include <cstddef>
#include <cstring>
#include <functional>

// The entry whose name equals the text, or null.
template <class Entry, std::size_t N>
const Entry* TableFindByName(const Entry (&table)[N], const char* name, std::size_t count = N)
{
    if (!name) return nullptr;
    for (std::size_t i = 0; i < count && i < N; ++i)
        if (std::strcmp(table[i].name, name) == 0) return &table[i];
    return nullptr;
}

// The index of an entry of the table, or -1 when it is not one of its entries.
template <class Entry, std::size_t N>
int TableIndexOf(const Entry (&table)[N], const Entry* entry)
{
    // std::less orders any two pointers, so an entry from elsewhere gives -1.
    const std::less<const Entry*> before;
    if (!entry || before(entry, &table[0]) || !before(entry, &table[0] + N)) return -1;
    return static_cast<int>(entry - &table[0]);
}

// The entry at an index, or null when the index is outside the first count entries.
template <class Entry, std::size_t N>
const Entry* TableEntryAt(const Entry (&table)[N], int index, std::size_t count = N)
{
    if (index < 0 || static_cast<std::size_t>(index) >= count || static_cast<std::size_t>(index) >= N) return nullptr;
    return &table[index];
}
