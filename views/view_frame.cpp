/*
 * Supplies the parts that the chart and matrix frames share: cell metrics, the row of three tool
 * buttons with its tips, the title with its focus frame, and common message handling.
 * ViewMetricsInit has to run before the metrics are used. A frame passes its messages to
 * ViewFrameMessage, which updates the caller's focus pointer and repaints the title, or the plot
 * of an untitled view. Title measuring goes through one helper, so that drawing, erasing and
 * invalidating agree on the same rectangle. The picture globals shift the title and suppress the
 * focus marks.
 */
#include "views/view_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/report.h"
#include "platform/controls/controls.h"
#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/metrics.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/shell_window.h"
#include "views/view_settings.h"

int gMatrixCellWidth = 0;
int gMatrixCellHeight = 0;
int gScrollBarSize = 0;
int gPictureMode = 0;
int gPictureOffsetX = 0;
int gPictureOffsetY = 0;
KagParameter* gFocusedGraph = nullptr;
KagParameter* gFocusedBarChart = nullptr;
KagParameter* gFocusedView = nullptr;

namespace {

// Checks the stored handle on each call, so a tooltip window that has gone counts as none and the
// callers below do nothing.
plat::Window TooltipWindow() { return plat::is_window(gTooltipWindow) ? gTooltipWindow : plat::Window{}; }

// The part of the tip or description list for the button: [0] stat, [1] file, [2] otherwise.
const std::string& ToolText(const std::vector<std::string>& texts, const ViewToolButtons& b, plat::Window tool)
{
    // Returned by reference when the list is too short, so it has to outlive the call.
    static const std::string empty;
    const std::size_t i = tool == b.stat ? 0 : tool == b.file ? 1 : 2;
    return i < texts.size() ? texts[i] : empty;
}

}  // namespace

void ViewMetricsInit()
{
    // The fonts come first, because the measurements below read them; the dialog font is made here
    // only if no line height is known yet.
    DrawCreateFonts();
    if (gLineHeight <= 0) KagCreateDialogFont();
    const plat::TextMetrics fixed = plat::font_metrics(gFixedFont);
    gMatrixCellWidth = 10 * fixed.average_width + 2;
    gMatrixCellHeight = fixed.height + fixed.external_leading + 3;
    // The tallest need wins: a fixed font 16 high without leading gives 19, a line height of 20
    // gives 22, and the design minimum at 96 dots is 18, so rows become 22 high.
    gMatrixCellHeight = std::max({gMatrixCellHeight, gLineHeight + 2, plat::scaled(18)});
    gScrollBarSize = plat::system_metric(plat::Metric::scroll_bar_thickness);
}

int ViewToolButtonSide() { return plat::scaled(20); }

ViewToolRow ViewToolButtonRow(int right)
{
    // The pitch is one less than the side, which makes neighbours overlap by a pixel. With a side
    // of 20 and right at 200, the left edges are 142, 161 and 180.
    const int side = ViewToolButtonSide(), pitch = side - 1;
    return {right - side - 2 * pitch, right - side - pitch, right - side};
}

void PlaceViewToolButton(plat::Window button, int x, int y)
{
    plat::move_window(button, x, y, ViewToolButtonSide(), ViewToolButtonSide(), true);
}

plat::Window CreateViewToolButton(plat::Window parent, const char* name, int id, int x, int y)
{
    plat::WindowSpec spec;
    spec.class_name = kViewToolButtonClass;
    spec.text = name;
    spec.style = plat::style_child | plat::style_visible;
    spec.x = x;
    spec.y = y;
    spec.width = spec.height = ViewToolButtonSide();
    spec.parent = parent;
    spec.control_id = id;
    return plat::create_window(spec);
}

ViewToolButtons CreateViewToolRow(plat::Window parent, const ViewToolRow& row, int top)
{
    ViewToolButtons b;
    b.stat = CreateViewToolButton(parent, "stat", kToolStat, row.first, top);
    b.clip = CreateViewToolButton(parent, "clip", kToolClip, row.second, top);
    b.file = CreateViewToolButton(parent, "file", kToolFile, row.third, top);
    return b;
}

void PlaceViewToolRow(const ViewToolButtons& buttons, const ViewToolRow& row, int top)
{
    PlaceViewToolButton(buttons.stat, row.first, top);
    PlaceViewToolButton(buttons.clip, row.second, top);
    PlaceViewToolButton(buttons.file, row.third, top);
}

void AddViewToolTips(const ViewToolButtons& b, plat::Window parent)
{
    const plat::Window tip = TooltipWindow();
    if (!tip) return;
    for (plat::Window w : {b.file, b.clip, b.stat})
        if (w) KagAddTooltip(w, parent);
}

void RemoveViewToolTips(const ViewToolButtons& b)
{
    const plat::Window tip = TooltipWindow();
    if (!tip) return;
    for (plat::Window w : {b.stat, b.file, b.clip})
        if (w) plat::tooltip::remove_tool(tip, w);
}

int ViewToolOfCommand(const ViewToolButtons& b, plat::LParam lparam)
{
    const plat::Window from = plat::param_window(std::uintptr_t(lparam));
    // A button that could not be made has an empty handle too; without this test, a command that
    // carries no window would match it.
    if (!from) return 0;
    if (from == b.stat) return kToolStat;
    if (from == b.clip) return kToolClip;
    if (from == b.file) return kToolFile;
    return 0;
}

int ViewToolNotify(const ViewToolButtons& b, plat::LParam lparam)
{
    // The header is read first, and its code decides which larger structure lparam points to.
    const auto* header = reinterpret_cast<const plat::NotifyHeader*>(lparam);
    if (!header) return 0;
    if (header->code == plat::tooltip::need_text) {
        auto* request = reinterpret_cast<plat::TooltipText*>(lparam);
        request->text = ToolText(gViewToolTips, b, request->tool);
        return 1;
    }
    if (header->code == plat::tooltip::show) {
        const auto* shown = reinterpret_cast<const plat::TooltipShow*>(lparam);
        ShowInfoMessage(ToolText(gViewToolDescriptions, b, shown->tool).c_str());
        return 1;
    }
    return 0;
}

void RelayViewMouse(plat::Window frame, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    const plat::Window tip = TooltipWindow();
    if (!tip) return;
    plat::Message m;
    m.window = frame;
    m.message = message;
    m.wparam = wparam;
    m.lparam = lparam;
    plat::tooltip::relay_event(tip, m);
}

void EnableViewToolButtons(const ViewToolButtons& b, const ViewExportActions& a)
{
    if (b.stat) plat::enable_window(b.stat, a.send != nullptr);
    if (b.clip) plat::enable_window(b.clip, a.copy != nullptr);
    if (b.file) plat::enable_window(b.file, a.save != nullptr);
}

int RunViewExport(const ViewExportActions& a, int tool, KagParameter* record)
{
    const ViewExportFn f = tool == kToolStat   ? a.send
                           : tool == kToolClip ? a.copy
                           : tool == kToolFile ? a.save
                                               : nullptr;
    if (!f) return 0;
    // Set before the call, since the exports find their view through this global.
    gLastClickedRecord = record;
    f(record);
    return 1;
}

namespace {

// The title's text without its first "&", the position of the hot-key
// letter (npos when none) and the text's size.
struct TitleText {
    std::string text;
    // An index into the text after the "&" has been erased, not into the prompt.
    std::size_t hot = std::string::npos;
    int width = 0, height = 0;
};

TitleText TitleOf(const KagParameter* record)
{
    TitleText t;
    // The cut to 99 comes before the "&" is removed, so a long prompt with one early on shows 98
    // characters.
    t.text = record ? record->prompt.substr(0, 99) : std::string();
    const std::size_t amp = t.text.find('&');
    if (amp != std::string::npos) {
        t.text.erase(amp, 1);
        // In "Sales &by year" the "&" is at 6, and after erasing it 6 is the "b". An "&" at the
        // very end has no letter after it and leaves no hot key.
        if (amp < t.text.size()) t.hot = amp;
    }
    return t;
}

TitleText MeasureTitle(plat::Window w, const KagParameter* record)
{
    TitleText t = TitleOf(record);
    MeasureText(w, t.text.c_str(), &t.width, &t.height);
    return t;
}

// A prompt of just "&" counts as untitled too, because the test looks at the stripped text.
bool Untitled(const KagParameter* record) { return TitleOf(record).text.empty(); }

// The focus frame around a title whose text's top is at `top`.
plat::Rect TitleFrame(const TitleText& t, int c, int top)
{
    using plat::scaled;
    // At the design scale, a text 100 wide and 16 high, centred at 200 with its top at 3, gets the
    // frame 147, 1, 254, 23.
    return {c - t.width / 2 - scaled(3), top - scaled(2), c + t.width / 2 + scaled(4), top + t.height + scaled(4)};
}

// The title text's top in its frame.
int TitleTop() { return plat::scaled(3); }

}  // namespace

void InvalidateViewTitle(plat::Window w, const KagParameter* record, int c)
{
    if (!plat::is_window(w)) return;
    const TitleText t = MeasureTitle(w, record);
    plat::Rect r = TitleFrame(t, c, TitleTop());
    // Reaches one pixel further right and down, so that the frame's far edges are repainted as
    // well.
    r = {r.left, r.top, r.right + 1, r.bottom + 1};
    plat::invalidate(w, &r, true);
    // Paints before returning, so whatever the painter reads must already be up to date when this
    // is called.
    plat::update_window(w);
}

void DrawViewTitle(plat::Window w, const KagParameter* record, int c, bool focused, int eraseColour)
{
    const TitleText title = MeasureTitle(w, record);
    const std::string& text = title.text;
    const std::size_t amp = title.hot;
    const bool hot = amp != std::string::npos;
    const int tw = title.width, th = title.height;
    const int t = gPictureOffsetY + TitleTop();
    DrawTextAligned(w, c, t, text.c_str(), plat::align_centre, plat::align_top, 0);
    if (hot) {
        int a = 0, b = 0, h = 0;
        // The letter's ends come from two prefix widths, with and without it. If they measure 38
        // and 30 in a title 100 wide centred at 200, the underline runs from 180 to 188.
        MeasureText(w, text.substr(0, amp + 1).c_str(), &a, &h);
        MeasureText(w, text.substr(0, amp).c_str(), &b, &h);
        // the underline: a band a pixel of the design thick under the letter, in its text's last rows
        const int band = plat::scaled(1), y = t + th - band;
        if (band == 1) DrawBlackLine(w, c - tw / 2 + b, y, c - tw / 2 + a, y);
        else DrawBlackBox(w, {c - tw / 2 + b, y, c - tw / 2 + a, y + band});
    }
    // a picture shows the title alone: the focus and its eraser are the screen's;
    // and a view without a title has no title to mark
    if (gPictureMode || text.empty()) return;
    const plat::Rect frame = TitleFrame(title, c, t);
    if (focused) {
        DrawDottedFrame(w, frame);
    } else if (eraseColour == 1) {
        // The erasing frame uses the same rectangle as the dotted one and so covers it exactly;
        // colour 1 is white, and other values get light grey.
        DrawWhiteFrame(w, frame);
    } else {
        DrawLightGreyFrame(w, frame);
    }
}

void DrawPlotFocus(plat::Window plot, const KagParameter* record, bool focused)
{
    // Titled views leave here, since DrawViewTitle marks their focus; just one of the two places
    // shows it.
    if (gPictureMode || !focused || !Untitled(record) || !plat::is_window(plot)) return;
    const plat::Rect r = plat::get_client_rect(plot);
    const int t = plat::scaled(1);
    DrawDottedFrame(plot, {t, t, r.width() - t, r.height() - t});
}

bool ViewFrameMessage(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam, KagParameter* record,
                      const ViewToolButtons& buttons, KagParameter*& focused, int titleCentre, plat::Window plot,
                      plat::Result& result)
{
    // Stays 0 for each message answered here. A false return leaves the message to the caller, as
    // with mouse moves, which are relayed and then passed on.
    result = 0;
    switch (message) {
    case plat::msg::set_focus:
    case plat::msg::kill_focus:
        // Must change before the repaints below, because they paint at once. Losing the focus
        // clears the pointer whichever record it held.
        focused = message == plat::msg::set_focus ? record : nullptr;
        if (record) InvalidateViewTitle(w, record, titleCentre);
        // Without a title the focus frame lies over the plot's contents, so the whole plot is
        // redrawn to add or remove it.
        if (record && Untitled(record) && plat::is_window(plot)) {
            plat::invalidate(plot, true);
            plat::update_window(plot);
        }
        return true;
    case plat::msg::left_down: plat::set_focus(w); return true;
    case plat::msg::mouse_move: RelayViewMouse(w, message, wparam, lparam); return false;
    case plat::msg::notify: return record && ViewToolNotify(buttons, lparam);
    case plat::msg::destroy:
        if (record) {
            RemoveViewToolTips(buttons);
            // Cleared only if it is this record, as another view of the kind may hold the focus by
            // now; left alone, it would keep naming a view whose window is gone.
            if (focused == record) focused = nullptr;
        }
        return false;
    default: return false;
    }
}

plat::Result ViewPartProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam,
                          plat::Window frame, void (*paint)(plat::Window w, KagParameter* record), KagParameter* record)
{
    if (message == plat::msg::paint) {
        DrawBeginPaint(w);
        paint(w, record);
        DrawEndPaint(w);
        return 0;
    }
    // The part never keeps the focus itself: the frame receives it, and its set_focus message then
    // marks the title or plot. Without a frame the click gets the default handling.
    if (message == plat::msg::left_down && frame) {
        plat::set_focus(frame);
        return 0;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}

void* BoundStorage(const KagParameter* record, int type)
{
    // The type test is what makes the caller's cast of the untyped pointer valid, so the type
    // passed must match the structure cast to.
    if (!record || !record->binding || record->binding->type != type) return nullptr;
    return record->binding->storage;
}

void DrawArrowTriangle(plat::Dc dc, int d)
{
    // Each row holds three x, y corners on a grid of 0 to 2. Row 0 becomes (4, 7), (10, 4) and
    // (10, 10) at the design scale, a triangle pointing left.
    static constexpr int kPoints[4][6] = {
        {0, 1, 2, 0, 2, 2},
        {2, 1, 0, 0, 0, 2},
        {1, 0, 0, 2, 2, 2},
        {1, 2, 0, 0, 2, 0},
    };
    if (d < 0 || d > 3) return;
    std::vector<plat::Point> points;
    // three design pixels a step from (4, 4), at the desktop's scale
    for (int i = 0; i < 3; ++i)
        points.push_back({plat::scaled(3 * kPoints[d][2 * i] + 4), plat::scaled(3 * kPoints[d][2 * i + 1] + 4)});
    // The previous pen and brush are kept and put back at the end, because the context belongs to
    // the caller.
    const plat::Pen oldPen = plat::select_pen(dc, plat::stock_pen(plat::StockObject::black));
    const plat::Brush oldBrush = plat::select_brush(dc, plat::stock_brush(plat::StockObject::black));
    plat::draw_polygon(dc, points);
    plat::select_brush(dc, oldBrush);
    plat::select_pen(dc, oldPen);
}

int ClampPixel(double v)
{
    constexpr double kLimit = 1 << 28;  // far beyond any window, safe to add offsets to
    // Has to come before the clamp, which lets a NaN through, and converting that to int is
    // undefined. Infinities need no test: they clamp to the limit of their sign. Two results at
    // the limit add up to 536870912, still well inside an int.
    if (std::isnan(v)) return int(kLimit);
    return int(std::clamp(v, -kLimit, kLimit));
}
