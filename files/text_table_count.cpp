/*
 * Measures a delimited text in two passes over a source that gives 0 at its end: the first counts
 * line feeds, the second, after a rewind, finds the columns. Without a line feed only number
 * characters are accepted and tokens are counted; otherwise the separators of the lines are
 * compared. A mismatch sets both results to -1 and returns 0.
 */
#include <cstring>
#include <functional>

#include "files/delimited_text.h"

namespace {

bool NumberCharacter(int c, char separator)
{
    return (c >= '0' && c <= '9') || c == ' ' || c == separator || std::strchr("-+.eE", c) != nullptr;
}

}  // namespace

int CountTextTable(const std::function<void()>& rewind, const std::function<int()>& next, int* lines, int* columns,
                   char separator)
{
    rewind();
    int feeds = 0;
    for (int c = next(); c != 0; c = next()) feeds += c == '\n';
    rewind();
    if (feeds == 0) {
        int tokens = 0;
        bool inToken = false;
        for (int c = next(); c != 0; c = next()) {
            if (!NumberCharacter(c, separator)) {
                *lines = *columns = -1;
                return 0;
            }
            const bool gap = c == ' ' || c == separator;
            // A token counts at its first character, so a run of spaces and separators is one gap:
            // "1, 2" with a comma gives 2.
            if (!gap && !inToken) ++tokens;
            inToken = !gap;
        }
        *lines = 0;
        *columns = tokens;
        return 1;
    }
    int first = -1, separators = 0;
    for (int c = next();; c = next()) {
        if (c == separator) ++separators;
        if (c != '\n' && c != 0) continue;
        // A text that ends right after its last line feed has no further line.
        if (c == 0 && separators == 0) break;
        if (first < 0) first = separators + 1;
        else if (separators + 1 != first) {
            *lines = *columns = -1;
            return 0;
        }
        separators = 0;
        if (c == 0) break;
    }
    *lines = feeds;
    *columns = first;
    return 1;
}
