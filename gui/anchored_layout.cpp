/*
 * Turns a window's new client size into places for its views. KagLayoutWindow picks the records
 * whose location matches the window, KagAnchoredPlace computes a rectangle for each from its
 * offsets and anchors, and the placer registered for the binding type applies it; the text window
 * is moved directly. The frame first places its own status bar, tool strip and MDI client. The
 * placer table is the state kept here, and a type whose placer is still null is passed over
 * silently, so views have to register before a layout can move them.
 */
#include "gui/anchored_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gui/layout_units.h"
#include "gui/mdi_calls.h"
#include "gui/status_bar.h"
#include "gui/tool_strip.h"
#include "gui/window_list.h"
#include "platform/display_scale.h"
#include "platform/window.h"
#include "views/shell_window.h"
#include "views/view_frame.h"

namespace {

struct PlacerSlot {
    int type;
    KagViewPlacer placer;
};
// The types listed here are the ones that can take a placer; KagSetViewPlacer ignores a type with
// no slot.
PlacerSlot gPlacers[] = {
    {kKaGraph, nullptr}, {kKaScatter, nullptr}, {kKaCanvas, nullptr}, {kKaMatrix, nullptr}, {kKaBarChart, nullptr},
};

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }
int NotNegative(int v) { return std::max(v, 0); }

// The status bar, its text field, the tool strip's rows and the MDI client below them.
void LayoutFrame(int W, int H)
{
    if (plat::is_window(gStatusBar)) {
        plat::move_window(gStatusBar, 0, H - gStatusBarHeight, W, gStatusBarHeight, true);
        KagPlaceStatusText(W);
    }
    // The tool strip is laid out first because the band it returns is the top of the MDI client.
    // With H 600, a band of 40 and a status bar of 20, the client gets 600 - 40 - 2 - 20 = 538
    // pixels.
    const int band = KagLayoutToolStrip(W);
    if (plat::is_window(gMdiClient))
        plat::move_window(gMdiClient, 2, band, NotNegative(W - 2), NotNegative(H - band - 2 - gStatusBarHeight), true);
}

bool PlacedHere(const KagParameter& r, bool frame, const std::string* name)
{
    if (frame) return r.location.empty();
    return name && r.location == *name;
}

}  // namespace

void KagSetViewPlacer(int type, KagViewPlacer placer)
{
    for (auto& slot : gPlacers)
        if (slot.type == type) slot.placer = placer;
}

KagViewPlacer KagViewPlacerOf(int type)
{
    for (const auto& slot : gPlacers)
        if (slot.type == type) return slot.placer;
    return nullptr;
}

bool KagAnchoredPlace(const KagParameter& r, int W, int H, KagViewPlace& place)
{
    if (!r.binding) return false;
    place = {};
    place.x = KagUnitsX(r.left);
    place.y = KagUnitsY(r.top);
    switch (r.binding->type) {
    case kKaGraph:
    case kKaScatter:
    case kKaCanvas:
        // The built-in panels' canvases have no anchors and no offsets: their
        // creator sized them to their window, and there they stay.
        if (r.leftAnchor == 0 && r.rightAnchor == 0 && r.topAnchor == 0 && r.bottomAnchor == 0 && r.right == 0 &&
            r.bottom == 0)
            return false;
        // The share of the client size between the anchors, corrected by both offsets. With W 800,
        // anchors 0 and 0.5, and offsets of 10 and -10 pixels, the width is 400 - 10 - 10 = 380.
        place.width = Trunc(W * (r.rightAnchor - r.leftAnchor) + KagUnitsX(r.right) - KagUnitsX(r.left));
        place.height = Trunc(H * (r.bottomAnchor - r.topAnchor) + KagUnitsY(r.bottom) - KagUnitsY(r.top));
        break;
    case kKaMatrix:
        place.widthFollows = r.leftAnchor != r.rightAnchor;
        place.heightFollows = r.topAnchor != r.bottomAnchor;
        // An axis that does not follow keeps 0 here, so a placer must check the flag before using
        // the size. Offsets count tenths of a character: -20 at a character width of 8 takes off
        // 16 pixels.
        if (place.widthFollows)
            place.width = Trunc(W * (r.rightAnchor - r.leftAnchor) + (r.right - r.left) * gCharWidth / 10);
        if (place.heightFollows)
            place.height = Trunc(H * (r.bottomAnchor - r.topAnchor) + (r.bottom - r.top) * gLineHeight / 10);
        break;
    case kKaBarChart:
        place.width = W + KagUnitsX(r.right) - KagUnitsX(r.left);
        place.height = H - KagUnitsY(r.top) + KagUnitsY(r.bottom);
        break;
    case kKaTextWindow:
        // The text window's place and offsets are pixels of the design at 96
        // dots per inch, as its creator takes them, at the desktop's scale.
        place.x = plat::scaled(r.left);
        place.y = plat::scaled(r.top);
        place.width = W - plat::scaled(r.left) + plat::scaled(r.right);
        place.height = H - plat::scaled(r.top) + plat::scaled(r.bottom);
        break;
    default: return false;
    }
    // A window smaller than its offsets would give a negative size, which is raised to 0.
    place.width = NotNegative(place.width);
    place.height = NotNegative(place.height);
    return true;
}

void KagLayoutWindow(plat::Window window, int W, int H)
{
    if (!plat::is_window(window)) return;
    const bool frame = window == gMainWindow;
    if (frame) LayoutFrame(W, H);
    const std::string* name = frame ? nullptr : KagWindowNameByHandle(window);
    if (!frame && !name) return;
    // Walking by index rereads the size on each pass, so the loop stays valid if a placer makes
    // the vector grow.
    for (std::size_t i = 0; i < gKagParameters.size(); ++i) {
        KagParameter* r = gKagParameters[i].get();
        if (!r->binding || !PlacedHere(*r, frame, name)) continue;
        KagViewPlace place;
        if (!KagAnchoredPlace(*r, W, H, place)) continue;
        if (r->binding->type == kKaTextWindow) {
            if (!r->control) continue;
            plat::move_window(r->control, place.x, place.y, place.width, place.height, false);
            plat::invalidate(r->control, false);
            continue;
        }
        if (KagViewPlacer placer = KagViewPlacerOf(r->binding->type)) placer(r, place);
    }
    if (frame)
        for (plat::Window w : {gStatusBar, gStatusText, gMdiClient})
            if (plat::is_window(w)) plat::invalidate(w, true);
}

KagCanvasButtonsX KagCanvasButtonPositions(int w, int scrollsSideways)
{
    // At scale 1 a canvas 400 pixels wide lays its buttons out in 380 when it scrolls sideways,
    // else in 396.
    const ViewToolRow row = ViewToolButtonRow(w - plat::scaled(scrollsSideways ? 20 : 4));
    return {row.first, row.second, row.third};
}
