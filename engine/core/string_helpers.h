#pragma once
// String helpers over std::string and string lists (std::vector<std::string>).
// An owned text field is a std::string; "no text" is the empty string.
#include <cstddef>
#include <string>
#include <vector>

using StringList = std::vector<std::string>;

// Replaces the field by the text; a null text empties it. Returns 1, or 0
// when the heap is exhausted (the field is then unchanged).
int SetString(std::string& field, const char* text);
// As SetString, decoding backslash escapes: \n \r \t \\ and \x with two hex
// digits; a backslash before any other character gives one backslash and the
// character is dropped; an escape cut off by the end of the text ends it.
int SetEscapedString(std::string& field, const char* text);
// Appends the text; a null or empty text leaves the field alone.
int AppendString(std::string& field, const char* text);

// 1 when both are null, 0 when only a is null, 1 when only b is null,
// otherwise 1 exactly when the texts are equal byte for byte.
int StringsMatch(const char* a, const char* b);
// 1 when the texts have the same length and the same letters, case aside.
bool SameTextIgnoringCase(const std::string& a, const char* b);
// Length of the text, 0 for null.
std::size_t SafeStrLen(const char* text);
// 1 for null or "", else 0.
int IsEmptyString(const char* text);
// 0-9 for the digits, 10-15 for A-F and a-f, 0 for anything else.
int HexDigitValue(char c);

// Number of entries of a list (the number of nominal values of a variable).
int StrListCount(const StringList& list);
// Inserts a copy of the text (empty for null) at position; -1 or any
// position beyond the end appends. Returns 1, or 0 (list unchanged) when the
// heap is exhausted.
int StringArrayInsert(StringList& list, const char* text, int position);
// Empties the entry at position; with compact non-zero the entry is removed
// and the following ones move down. A position outside the list removes
// nothing.
void StringArrayRemove(StringList& list, int position, int compact);

// A number in the short form of the matrix cells: "%.7g", or "%.4g" when
// that is longer than 9 characters.
std::string FormatShortNumber(double value);
// The same into a buffer of the given size; returns the length written.
int FormatShortNumber(double value, char* buffer, std::size_t size);
