/*
 * Splits a prompt with "&" marks into its shown text and its hot key, and draws it with that key
 * underlined. One walker, WalkPrompt, reads the marks for both PromptHotKeyIndex and
 * PromptShownText, so key and underline follow the same rules. DrawPromptText measures and draws
 * the shown text, not the raw prompt.
 */
#include "gui/prompt_text.h"

#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"

namespace {

// Walks the prompt's marks: calls shown(char) for each character shown and
// marked() just before the character after a single "&".
template <class Shown, class Marked>
void WalkPrompt(const std::string& prompt, Shown shown, Marked marked)
{
    for (std::size_t i = 0; i < prompt.size(); ++i) {
        if (prompt[i] == '&' && i + 1 < prompt.size()) {
            ++i;
            // In "A&&B &C" the pair shows one "&" and marks nothing; the later "&" calls
            // marked(6), the index of C in the prompt.
            if (prompt[i] != '&') marked(i);
        } else if (prompt[i] == '&') {
            continue;  // a lone "&" at the end shows nothing
        }
        shown(prompt[i]);
    }
}

}  // namespace

int PromptHotKeyIndex(const std::string& prompt)
{
    int index = -1;
    WalkPrompt(
        prompt, [](char) {}, [&](std::size_t i) { index = static_cast<int>(i); });
    return index;
}

char PromptHotKey(const std::string& prompt)
{
    const int index = PromptHotKeyIndex(prompt);
    if (index < 0) return 0;
    const char c = prompt[static_cast<std::size_t>(index)];
    // Only A to Z are lowered; other characters come back unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string PromptShownText(const std::string& prompt, int* underlined)
{
    std::string text;
    int mark = -1;
    // marked() runs before its character is appended, so text.size() is the index that character
    // will get: 4 for C in "A&B C". A later mark overwrites an earlier one.
    WalkPrompt(
        prompt, [&](char c) { text.push_back(c); }, [&](std::size_t) { mark = static_cast<int>(text.size()); });
    if (underlined) *underlined = mark;
    return text;
}

int DrawPromptText(plat::Dc dc, plat::Point p, const std::string& prompt, plat::Colour colour, std::size_t maxChars)
{
    int mark = -1;
    std::string text = PromptShownText(prompt, &mark);
    if (text.size() > maxChars) text.resize(maxChars);
    plat::set_background_mode(dc, plat::BackgroundMode::transparent);
    plat::set_text_colour(dc, colour);
    const unsigned oldAlign = plat::set_text_align(dc, plat::align_left | plat::align_top);
    plat::text_out(dc, p, text);
    // A mark cut off by maxChars gets no underline.
    if (mark >= 0 && static_cast<std::size_t>(mark) < text.size()) {
        // The widths of the text before the letter and through it give its left and right edges.
        const int x0 = plat::text_extent(dc, text.substr(0, static_cast<std::size_t>(mark))).width;
        const int x1 = plat::text_extent(dc, text.substr(0, static_cast<std::size_t>(mark) + 1)).width;
        const int y = p.y + plat::get_text_metrics(dc).ascent + 1;
        // at the desktop's scale a band a pixel of the design thick, exactly under the letter
        if (const int band = plat::scaled(1); band > 1) {
            plat::Brush brush = plat::create_solid_brush(colour);
            plat::fill_rect(dc, {p.x + x0, y, p.x + x1, y + band}, brush);
            plat::delete_object(brush);
            plat::set_text_align(dc, oldAlign);
            return plat::text_extent(dc, text).width;
        }
        plat::Pen pen = plat::create_pen(plat::PenStyle::solid, 1, colour);
        plat::Pen oldPen = plat::select_pen(dc, pen);
        plat::move_to(dc, {p.x + x0, y});
        plat::line_to(dc, {p.x + x1, y});
        // The pen must be out of the context before it is deleted.
        plat::select_pen(dc, oldPen);
        plat::delete_object(pen);
    }
    plat::set_text_align(dc, oldAlign);
    return plat::text_extent(dc, text).width;
}
