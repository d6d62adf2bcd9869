#include "gui/status_bar.h"

#include <algorithm>

#include "engine/core/progress.h"
#include "gui/prompt_text.h"
#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/shell_window.h"

plat::Window gStatusBar;
plat::Window gStatusText;
int gTimeReadoutWidth = 0;

namespace {

constexpr const char* kStatusBarClass = "SORVEXMESSAGE";
constexpr const char* kStatusTextClass = "SORVEXSTATUSTEXT";
constexpr plat::Colour kBlack = plat::rgb(0, 0, 0);
constexpr plat::Colour kLightGrey = plat::rgb(192, 192, 192);
constexpr plat::Colour kNavy = plat::rgb(0, 0, 128);
// The status line draws at most this many characters of its padded text.
constexpr std::size_t kStatusShownChars = 79;

int BarWidth() { return plat::get_client_rect(gStatusBar).width(); }
int BarHeight() { return plat::get_client_rect(gStatusBar).height(); }

// Where the bar's parts lie in a bar of width W: the design's pixels at 96
// dots per inch at the desktop's scale around the texts' line, each edge a
// band of the scale's design pixel inside its field (at scale 1 the layout
// the bar always had).
struct BarLayout {
    int band = 1;
    int fieldTop = 5, fieldBottom = 0;                  // the sunken fields' outer rows, bottom exclusive
    int textLeft = 5, textRight = 0;                    // the status line's field, right exclusive
    int readoutLeft = 0, readoutRight = 0;              // the time readout's field
    int progressLeft = 0, progressRight = 0;            // the progress field
    int blocksLeft = 0, blockWidth = 10, blockPitch = 11;
    int inside(int outer) const { return outer + band; }  // a field's first row or column inside its band
};

BarLayout LayoutOf(int W)
{
    BarLayout l;
    l.band = plat::scaled(1);
    l.fieldTop = plat::scaled(5);
    l.fieldBottom = l.inside(l.fieldTop) + gLineHeight + 2 * l.band;
    l.blockWidth = plat::scaled(10);
    l.blockPitch = l.blockWidth + l.band;
    // ten blocks with their gaps, a design pixel of margin each side
    l.progressRight = W - plat::scaled(4);
    l.progressLeft = l.progressRight - 10 * l.blockPitch - 4 * l.band;
    l.blocksLeft = l.progressLeft + 2 * l.band;
    // "000:00:00" and 2 design pixels to its right
    l.readoutRight = l.progressLeft - plat::scaled(3);
    l.readoutLeft = l.readoutRight - gTimeReadoutWidth - plat::scaled(2) - 2 * l.band;
    l.textLeft = plat::scaled(5);
    l.textRight = l.readoutLeft - plat::scaled(3);
    return l;
}

BarLayout Layout() { return LayoutOf(BarWidth()); }

// The status line's window: a design pixel inside its field's left and top
// bands, a line of text high.
plat::Rect StatusTextPlace(int W)
{
    const BarLayout l = LayoutOf(W);
    const int left = l.inside(l.textLeft) + l.band, top = l.inside(l.fieldTop) + l.band;
    return {left, top, std::max(left, l.textRight - l.band), top + gLineHeight};
}

// Where percentage p ends: ten blocks with gaps of a design pixel.
int BlockEnd(const BarLayout& l, int p) { return l.blocksLeft + p / 10 * l.blockPitch + p % 10 * l.blockWidth / 10; }

void Fill(plat::Dc dc, const plat::Rect& r, plat::Colour colour)
{
    if (r.empty()) return;
    plat::Brush brush = plat::create_solid_brush(colour);
    plat::fill_rect(dc, r, brush);
    plat::delete_object(brush);
}

// The rows of the blocks: a design pixel inside the field's bands.
plat::Rect BlockRect(const BarLayout& l, int x1, int x2)
{
    return {x1, l.inside(l.fieldTop) + l.band, x2, l.fieldBottom - 2 * l.band};
}

void DrawNavy(const BarLayout& l, int x1, int x2)
{
    if (x2 > x1) DrawNavyBlock(gStatusBar, BlockRect(l, x1, x2));
}
// Erases exactly the pixels between x1 and x2 of the blocks' rows: the
// light-grey block grows by one pixel on every side, so it is given the
// rectangle one pixel smaller.
void DrawLightGrey(const BarLayout& l, int x1, int x2)
{
    const plat::Rect r = BlockRect(l, x1, x2);
    if (x2 > x1) DrawLightGreyBlock(gStatusBar, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
}

// Navy from percentage `from` to `to`, block by block, leaving the gaps.
void DrawNavySpan(const BarLayout& l, int from, int to)
{
    for (int k = from / 10; k * 10 < to && k < 10; ++k) {
        const int start = l.blocksLeft + k * l.blockPitch;
        DrawNavy(l, std::max(BlockEnd(l, from), start), std::min(BlockEnd(l, to), start + l.blockWidth));
    }
}

// The empty bar: the whole inside of the field light grey.
void PaintEmpty()
{
    const BarLayout l = Layout();
    DrawLightGreyBlock(gStatusBar, {l.inside(l.progressLeft) + 1, l.inside(l.fieldTop) + 1,
                                    l.progressRight - l.band - 1, l.fieldBottom - l.band - 1});
}

void PaintBlocks(int percent) { DrawNavySpan(Layout(), 0, percent); }

void MoveBlocks(int oldP, int newP)
{
    const BarLayout l = Layout();
    if (newP < oldP) DrawLightGrey(l, BlockEnd(l, newP), BlockEnd(l, oldP));
    else if (newP > oldP) DrawNavySpan(l, oldP, newP);
}

void DrawReadout(const std::string& text, bool running)
{
    const BarLayout l = Layout();
    const int top = l.inside(l.fieldTop);
    const plat::Rect r{l.inside(l.readoutLeft), top, l.readoutRight - l.band - plat::scaled(2), top + gLineHeight};
    DrawGetDc(gStatusBar);
    const plat::Dc dc = gDrawDc;
    Fill(dc, r, kLightGrey);
    plat::Font old = plat::select_font(dc, gDialogFont);
    plat::set_background_mode(dc, plat::BackgroundMode::transparent);
    plat::set_text_colour(dc, running ? kNavy : kBlack);
    plat::draw_text(dc, text, r, plat::text_right | plat::text_vcentre | plat::text_single_line);
    plat::select_font(dc, old);
    DrawReleaseDc(gStatusBar);
}

void PaintBar(plat::Window w)
{
    DrawBeginPaint(w);
    const int width = BarWidth();
    const int h = BarHeight();
    const BarLayout l = LayoutOf(width);
    // the black top line, then the raised face below it, whose shaded edges
    // lie just beyond the bar
    DrawBlackLine(w, 0, 0, width, 0);
    DrawRaisedBox(w, 0, l.band, width + l.band - 1, h + l.band - 1);
    // the fields' edges by their last pixels
    const int y1 = l.fieldTop, y2 = l.fieldBottom - 1;
    DrawSunkenBox(w, l.textLeft, y1, l.textRight - 1, y2);
    DrawSunkenBox(w, l.readoutLeft, y1, l.readoutRight - 1, y2);
    DrawSunkenBox(w, l.progressLeft, y1, l.progressRight - 1, y2);
    DrawReadout(FormatElapsedTime(), gTimeReadoutMode == 2);
    PaintEmpty();
    PaintBlocks(gProgressShown);
    DrawEndPaint(w);
}

plat::Result StatusTextProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    if (message != plat::msg::paint) return plat::default_window_proc(w, message, wparam, lparam);
    plat::PaintInfo info;
    plat::Dc dc = plat::begin_paint(w, info);
    Fill(dc, plat::get_client_rect(w), kLightGrey);
    plat::Font old = plat::select_font(dc, gDialogFont);
    DrawPromptText(dc, {0, 0}, plat::get_window_text(w), kBlack, kStatusShownChars);
    plat::select_font(dc, old);
    plat::end_paint(w, info);
    return 0;
}

void RegisterClasses()
{
    plat::WindowClass bar;
    bar.name = kStatusBarClass;
    bar.procedure = SorMessageWndProc;
    bar.style = plat::class_redraw_on_size;
    bar.background = plat::stock_brush(plat::StockObject::light_grey);
    plat::register_class(bar);  // 0 when already registered: that class serves
    plat::WindowClass text;
    text.name = kStatusTextClass;
    text.procedure = StatusTextProc;
    plat::register_class(text);
}

// A visible child window of the class covering the rectangle of its parent.
plat::Window CreateChild(const char* className, plat::Window parent, const plat::Rect& r)
{
    plat::WindowSpec spec;
    spec.class_name = className;
    spec.style = plat::style_child | plat::style_visible;
    spec.x = r.left;
    spec.y = r.top;
    spec.width = r.width();
    spec.height = r.height();
    spec.parent = parent;
    return plat::create_window(spec);
}

}  // namespace

bool StatusBarExists() { return plat::is_window(gStatusBar); }

int KagCreateStatusBar(plat::Window frame)
{
    KagCreateDialogFont();
    RegisterClasses();
    plat::Dc dc = plat::create_memory_dc();
    plat::Font old = plat::select_font(dc, gDialogFont);
    gTimeReadoutWidth = plat::text_extent(dc, "000:00:00").width;
    plat::select_font(dc, old);
    plat::delete_dc(dc);

    gStatusBar = CreateChild(kStatusBarClass, frame, {0, 0, 1000, gStatusBarHeight});
    if (!gStatusBar) return 0;
    // 800 pixels of the design wide until the frame lays its status bar out
    const plat::Rect place = StatusTextPlace(1000);
    gStatusText = CreateChild(kStatusTextClass, gStatusBar,
                              {place.left, place.top, place.left + plat::scaled(800), place.bottom});
    plat::send_message(gStatusText, plat::msg::set_font, plat::WParam(gDialogFont.id), 0);
    return gStatusText ? 1 : 0;
}

void KagLayoutStatusBar()
{
    if (!StatusBarExists()) return;
    const plat::Rect client = plat::get_client_rect(plat::get_parent(gStatusBar));
    const int w = client.width();
    plat::move_window(gStatusBar, 0, client.height() - gStatusBarHeight, w, gStatusBarHeight, true);
    KagPlaceStatusText(w);
}

void KagPlaceStatusText(int W)
{
    if (!plat::is_window(gStatusText)) return;
    const plat::Rect r = StatusTextPlace(W);
    plat::move_window(gStatusText, r.left, r.top, r.width(), r.height(), true);
}

void StatusBarSetText(const std::string& text)
{
    if (!plat::is_window(gStatusText)) return;
    plat::set_window_text(gStatusText, text);
    plat::invalidate(gStatusText, true);
    plat::update_window(gStatusText);
}

void StatusBarPaintEmpty()
{
    if (StatusBarExists()) PaintEmpty();
}

void DrawProgressBlocks(int percent)
{
    if (StatusBarExists()) MoveBlocks(gProgressShown, percent);
}

void StatusBarDrawReadout(const std::string& text, bool running)
{
    if (StatusBarExists()) DrawReadout(text, running);
}

plat::Result SorMessageWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    if (message == plat::msg::paint) {
        PaintBar(w);
        return 0;
    }
    if (message == plat::msg::destroy && w == gStatusBar) {
        gStatusBar = {};
        gStatusText = {};
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}
