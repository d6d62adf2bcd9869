#include "gui/status_bar.h"

#include "engine/core/progress.h"
#include "gui/prompt_text.h"
#include "platform/dc.h"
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
// Left end of the progress blocks.
int BlocksLeft() { return BarWidth() - 116; }
// Where percentage p ends: ten blocks of 10 pixels with 1-pixel gaps.
int BlockEnd(int p) { return BlocksLeft() + p + p / 10; }

void Fill(plat::Dc dc, const plat::Rect& r, plat::Colour colour)
{
    if (r.empty()) return;
    plat::Brush brush = plat::create_solid_brush(colour);
    plat::fill_rect(dc, r, brush);
    plat::delete_object(brush);
}

// The rows of the blocks: 7 to H - 5 (exclusive).
plat::Rect BlockRect(int x1, int x2) { return {x1, 7, x2, BarHeight() - 5}; }

void DrawNavy(int x1, int x2)
{
    if (x2 > x1) DrawNavyBlock(gStatusBar, BlockRect(x1, x2));
}
// Erases exactly the blocks' pixels: the light-grey block grows by one pixel
// on every side, so it is given the rectangle one pixel smaller.
void DrawLightGrey(int x1, int x2)
{
    if (x2 > x1) DrawLightGreyBlock(gStatusBar, {x1 + 1, 8, x2 - 1, BarHeight() - 6});
}

// The empty bar: the whole field light grey, one pixel round the blocks' rows.
void PaintEmpty()
{
    const int b = BlocksLeft();
    DrawLightGreyBlock(gStatusBar, BlockRect(b, b + 110));
}

void PaintBlocks(int percent)
{
    int x = BlocksLeft();
    int p = percent;
    while (p > 10) {
        DrawNavy(x, x + 10);
        x += 11;
        p -= 10;
    }
    if (p > 0) DrawNavy(x, x + p);
}

void MoveBlocks(int oldP, int newP)
{
    const int b = BlocksLeft();
    if (newP < oldP) {
        DrawLightGrey(BlockEnd(newP), BlockEnd(oldP));
    } else if (newP > oldP) {
        if (oldP / 10 == newP / 10) {
            DrawNavy(BlockEnd(oldP), BlockEnd(newP));
        } else {
            DrawNavy(BlockEnd(oldP), b + 11 * (oldP / 10) + 10);
            for (int k = oldP / 10 + 1; k <= newP / 10 - 1; ++k) DrawNavy(b + 11 * k, b + 11 * k + 10);
            DrawNavy(b + 11 * (newP / 10), BlockEnd(newP));
        }
    }
}

void DrawReadout(const std::string& text, bool running)
{
    const int w = BarWidth();
    const plat::Rect r{w - 124 - gTimeReadoutWidth, 6, w - 124, 6 + gStatusBarHeight - 11};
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
    const int r = gTimeReadoutWidth;
    DrawBlackLine(w, 0, 0, width, 0);
    DrawRaisedBox(w, 0, 1, width, h);
    DrawSunkenBox(w, 5, 5, width - 129 - r, h - 4);
    DrawSunkenBox(w, width - 125 - r, 5, width - 122, h - 4);
    DrawSunkenBox(w, width - 118, 5, width - 5, h - 4);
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
    gStatusText = CreateChild(kStatusTextClass, gStatusBar, {7, 7, 807, gStatusBarHeight - 4});
    plat::send_message(gStatusText, plat::msg::set_font, plat::WParam(gDialogFont.id), 0);
    KagLayoutStatusBar();
    return gStatusText ? 1 : 0;
}

void KagLayoutStatusBar()
{
    if (!StatusBarExists()) return;
    const plat::Rect client = plat::get_client_rect(plat::get_parent(gStatusBar));
    const int w = client.width();
    plat::move_window(gStatusBar, 0, client.height() - gStatusBarHeight, w, gStatusBarHeight, true);
    if (plat::is_window(gStatusText))
        plat::move_window(gStatusText, 7, 7, w - 136 - gTimeReadoutWidth, gStatusBarHeight - 11, true);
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
