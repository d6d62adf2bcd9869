#include "gui/tool_strip.h"

#include <algorithm>

#include "gui/kag_parameter.h"
#include "platform/display_scale.h"
#include "platform/window.h"

namespace {

// Buttons closer than this stand in one group; the groups are further apart.
constexpr int kGroupGap = 4;

// A button hidden for good (the statistics package's, without the package)
// takes no place on the strip.
bool OnToolStrip(const KagParameter& r)
{
    if (plat::is_window(r.control) && !(plat::get_style(r.control) & plat::style_visible)) return false;
    return r.location.empty() && r.binding &&
           (r.binding->type == kKaToolButton || r.binding->type == kKaHelpToolButton);
}

}  // namespace

KagToolLayout KagToolStripLayout(int width)
{
    KagToolLayout out;
    std::vector<int> tools;
    for (std::size_t i = 0; i < gKagParameters.size(); ++i)
        if (OnToolStrip(*gKagParameters[i])) tools.push_back(int(i));
    if (tools.empty()) return out;
    std::stable_sort(tools.begin(), tools.end(), [](int a, int b) {
        return gKagParameters[std::size_t(a)]->left < gKagParameters[std::size_t(b)]->left;
    });
    const auto record = [&](std::size_t k) -> const KagParameter& { return *gKagParameters[std::size_t(tools[k])]; };
    const int margin = record(0).left;
    // the records' places are the design's pixels: the width is taken back to them
    const int limit = plat::unscaled(width) - margin;
    int row = 0, shift = 0;
    bool rowUsed = false;
    for (std::size_t i = 0; i < tools.size();) {
        std::size_t end = i + 1;
        while (end < tools.size() && record(end).left - (record(end - 1).left + record(end - 1).width) <= kGroupGap)
            ++end;
        // A group that no longer fits starts a row; one wider than a row breaks where it must.
        for (std::size_t k = i; k < end; ++k) {
            const KagParameter& r = record(k);
            const int right = k == i ? record(end - 1).left + record(end - 1).width : r.left + r.width;
            if (rowUsed && right - shift > limit) {
                ++row;
                shift = r.left - margin;
                rowUsed = false;
            }
            out.items.push_back({tools[k],
                                 {plat::scaled(r.left - shift),
                                  plat::scaled(r.bottom - r.height) + row * plat::scaled(kToolRowPitch), row}});
            rowUsed = true;
        }
        i = end;
    }
    out.rows = row + 1;
    return out;
}

int KagLayoutToolStrip(int width)
{
    const KagToolLayout layout = KagToolStripLayout(width);
    for (const auto& item : layout.items) {
        const KagParameter& r = *gKagParameters[std::size_t(item.record)];
        if (!plat::is_window(r.control)) continue;
        const plat::Rect now = plat::get_window_rect(r.control);
        plat::move_window(r.control, item.place.x, item.place.y, now.width(), now.height(), true);
    }
    return plat::scaled(kToolBandHeight) + (layout.rows - 1) * plat::scaled(kToolRowPitch);
}
