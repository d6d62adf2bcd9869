/*
 * Breaks text greedily: each line takes as many whole words as the measured width allows, and the
 * scan resumes at the blank where it stopped. The lines are offsets into the caller's text, not
 * copies of it.
 */
#include "gui/label_lines.h"

#include "platform/dc.h"

std::vector<KagLabelLine> KagLabelLines(plat::Dc dc, const std::string& text, int width)
{
    std::vector<KagLabelLine> lines;
    if (plat::text_extent(dc, text).width <= width) return {{0, text.size()}};
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at == text.size()) break;
        // The longest run of whole words from here that fits.
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        for (std::size_t next = end; next < text.size();) {
            std::size_t after = text.find(' ', next + 1);
            if (after == std::string::npos) after = text.size();
            if (plat::text_extent(dc, text.substr(at, after - at)).width > width) break;
            end = after;
            next = after;
        }
        // Trailing blanks of the run are not part of the line.
        std::size_t last = end;
        while (last > at && text[last - 1] == ' ') --last;
        if (last > at) lines.push_back({at, last - at});
        at = end;
    }
    // Too wide a text made of blanks alone yields no run; one empty line is still returned, so the
    // result has at least one entry.
    if (lines.empty()) lines.push_back({0, 0});
    return lines;
}
