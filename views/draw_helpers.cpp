/*
 * Draws text, lines, boxes, markers and value symbols for painters through one shared context,
 * gDrawDc. A public helper usually turns a table index or a value into a colour and hands over to
 * a worker in the unnamed namespace, which opens a DcScope, selects its pen, brush or font, draws,
 * and lets destructors undo the selection. The scopes depend on declaration order: the context
 * comes first, then the palette, then pen and brush, so that they unwind the other way round.
 * Fonts and the signed palette are made on demand and kept in globals.
 */
#include "views/draw_helpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/program_folder.h"
#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "views/shell_window.h"

plat::Dc gDrawDc;
// While this is non-zero, DrawGetDc and DrawReleaseDc leave gDrawDc alone, so whoever sets it owns
// the context.
int gDrawInPaint = 0;
plat::Font gBoldFont;
plat::Font gFixedFont;
plat::Font gCurrentFont;
plat::Palette gSignedPalette;

namespace {

using plat::rgb;

constexpr std::array<plat::Colour, kLineColours> kLineTable{
    rgb(0, 0, 255),     rgb(255, 0, 0), rgb(0, 128, 0),   rgb(255, 0, 255), rgb(0, 0, 0),
    rgb(128, 128, 128), rgb(128, 0, 0), rgb(128, 128, 0), rgb(128, 0, 128), rgb(0, 0, 128),
};
constexpr std::array<plat::Colour, kCellColours> kCellTable{
    rgb(0, 0, 0),   rgb(255, 255, 255), rgb(128, 128, 128), rgb(192, 192, 192), rgb(255, 0, 0), rgb(0, 255, 0),
    rgb(0, 0, 255), rgb(255, 255, 0),   rgb(255, 0, 255),   rgb(0, 255, 255),   rgb(128, 0, 0), rgb(0, 128, 0),
    rgb(0, 0, 128), rgb(128, 128, 0),   rgb(128, 0, 128),   rgb(0, 128, 128),
};
// The table is its own inverse: 4 (red) maps to 9 (cyan) and 9 maps back to 4. A change to one
// entry needs the matching change in its partner.
constexpr std::array<int, kCellColours> kComplement{1, 0, 3, 2, 9, 8, 7, 6, 5, 4, 15, 14, 13, 12, 11, 10};
constexpr std::array<plat::Colour, kRampColours> kRampTable{
    rgb(0, 96, 64),   rgb(0, 128, 32), rgb(0, 192, 0), rgb(0, 255, 0), rgb(128, 255, 0), rgb(255, 255, 0),
    rgb(255, 128, 0), rgb(255, 0, 0),  rgb(192, 0, 0), rgb(138, 0, 0), rgb(128, 0, 0),   rgb(200, 200, 200),
};
constexpr plat::Colour kBlack = rgb(0, 0, 0);
constexpr plat::Colour kWhite = rgb(255, 255, 255);
constexpr plat::Colour kGrey = rgb(128, 128, 128);
constexpr plat::Colour kLightGrey = rgb(192, 192, 192);
constexpr plat::Colour kNavy = rgb(0, 0, 128);
constexpr plat::Colour kDarkRed = rgb(128, 0, 0);

// Fetches the window's context for one helper (unless a paint or picture holds it).
class DcScope {
public:
    // Outside a paint these scopes must not be nested: an inner one would replace gDrawDc and
    // clear it on leaving, while the outer one still draws with it.
    explicit DcScope(plat::Window w) : w_(w) { DrawGetDc(w); }
    ~DcScope() { DrawReleaseDc(w_); }
    DcScope(const DcScope&) = delete;
    DcScope& operator=(const DcScope&) = delete;
    plat::Dc dc() const { return gDrawDc; }

private:
    plat::Window w_;
};

// A pen or brush made for one drawing, selected out and deleted afterwards.
template <class Object, Object (*Select)(plat::Dc, Object)>
class MadeObject {
public:
    // The members are initialised in the order of their declaration, so made_ is stored before
    // old_ receives what the selection replaced.
    MadeObject(plat::Dc dc, Object made) : dc_(dc), made_(made), old_(Select(dc, made)) {}
    ~MadeObject()
    {
        // The old object goes back first, so that the made one is no longer selected when it is
        // deleted.
        Select(dc_, old_);
        plat::delete_object(made_);
    }
    MadeObject(const MadeObject&) = delete;
    MadeObject& operator=(const MadeObject&) = delete;

private:
    plat::Dc dc_;
    Object made_, old_;
};

struct MadePen : MadeObject<plat::Pen, plat::select_pen> {
    MadePen(plat::Dc dc, plat::Colour c) : MadeObject(dc, plat::create_pen(plat::PenStyle::solid, 1, c)) {}
};
struct MadeBrush : MadeObject<plat::Brush, plat::select_brush> {
    MadeBrush(plat::Dc dc, plat::Colour c) : MadeObject(dc, plat::create_solid_brush(c)) {}
};

// The signed-value palette selected and realised for one value drawing.
class PaletteScope {
public:
    explicit PaletteScope(plat::Dc dc) : dc_(dc)
    {
        // The palette has to exist before it can be selected; after the first call this normally
        // returns at once.
        CreateSignedPalette();
        old_ = plat::select_palette(dc_, gSignedPalette);
        plat::realize_palette(dc_);
    }
    // Only the selection is undone. gSignedPalette itself is shared by later drawings and is not
    // deleted here.
    ~PaletteScope() { plat::select_palette(dc_, old_); }
    PaletteScope(const PaletteScope&) = delete;
    PaletteScope& operator=(const PaletteScope&) = delete;

private:
    plat::Dc dc_;
    plat::Palette old_;
};

// Filled by DrawBeginPaint and handed back by DrawEndPaint. There is only one, so paints cannot be
// nested.
plat::PaintInfo gPaint;

// A band of a bevel or edge in a stock brush (nothing for an empty one).
void FillPlain(plat::Dc dc, const plat::Rect& r, plat::Brush b)
{
    if (r.right > r.left && r.bottom > r.top) plat::fill_rect(dc, r, b);
}

void Line(plat::Dc dc, int x1, int y1, int x2, int y2)
{
    plat::move_to(dc, {x1, y1});
    plat::line_to(dc, {x2, y2});
}

void ColouredLine(plat::Window w, int x1, int y1, int x2, int y2, plat::Colour c)
{
    DcScope scope(w);
    MadePen pen(scope.dc(), c);
    Line(scope.dc(), x1, y1, x2, y2);
}

void StockLine(plat::Window w, int x1, int y1, int x2, int y2, plat::StockObject which)
{
    DcScope scope(w);
    plat::select_pen(scope.dc(), plat::stock_pen(which));
    Line(scope.dc(), x1, y1, x2, y2);
}

// The four edges of a box from (x1, y1) to (x2, y2), both corners included:
// at the desktop's scale each edge is a band of scaled(1) pixels inside the
// box (the upper right corner the right band's, the lower left the left
// band's, as the one-pixel lines share them); at scale 1 the lines
// themselves, so that pictures keep recording lines.
void EdgedBox(plat::Window w, int x1, int y1, int x2, int y2, plat::StockObject lowerRight, plat::StockObject upperLeft)
{
    DcScope scope(w);
    const plat::Dc dc = scope.dc();
    if (const int t = plat::scaled(1); t > 1) {
        const plat::Brush low = plat::stock_brush(lowerRight), high = plat::stock_brush(upperLeft);
        // The four bands interlock without overlapping. With t = 2 and a box from (0, 0) to (9,
        // 9), the right band covers x 8-9, y 0-7; the bottom one x 2-9, y 8-9; the left one x 0-1,
        // y 2-9; the top one x 0-7, y 0-1. The + 1 terms are there because the box includes its
        // corners while a rectangle excludes its right and bottom edges.
        FillPlain(dc, {x2 - t + 1, y1, x2 + 1, y2 - t + 1}, low);
        FillPlain(dc, {x1 + t, y2 - t + 1, x2 + 1, y2 + 1}, low);
        FillPlain(dc, {x1, y1 + t, x1 + t, y2 + 1}, high);
        FillPlain(dc, {x1, y1, x2 - t + 1, y1 + t}, high);
        return;
    }
    plat::select_pen(dc, plat::stock_pen(lowerRight));
    // Each line leaves out its end point, and the next one in the same direction round the box
    // starts there. The right line therefore owns the upper right corner and the left line the
    // lower left one.
    Line(dc, x2, y1, x2, y2);
    Line(dc, x2, y2, x1, y2);
    plat::select_pen(dc, plat::stock_pen(upperLeft));
    Line(dc, x1, y2, x1, y1);
    Line(dc, x1, y1, x2, y1);
}

// A rectangle outlined in one colour and filled in another (none: hollow).
void OutlinedBox(plat::Window w, const plat::Rect& r, plat::Colour outline, const plat::Colour* fill)
{
    DcScope scope(w);
    const plat::Dc dc = scope.dc();
    MadePen pen(dc, outline);
    if (fill) {
        MadeBrush brush(dc, *fill);
        plat::draw_rectangle(dc, r);
    } else {
        // The null brush makes draw_rectangle leave the inside as it was. As a stock object it
        // needs no deleting.
        plat::select_brush(dc, plat::stock_brush(plat::StockObject::null));
        plat::draw_rectangle(dc, r);
    }
}

void EnlargedBlock(plat::Window w, const plat::Rect& r, plat::Colour c)
{
    DcScope scope(w);
    plat::Brush brush = plat::create_solid_brush(c);
    plat::fill_rect(scope.dc(), {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, brush);
    plat::delete_object(brush);
}

void FillPlain(plat::Dc dc, const plat::Rect& r, plat::Colour c)
{
    // CellText may pass rectangles turned inside out when a text is larger than its cell; they are
    // dropped here.
    if (r.empty()) return;
    plat::Brush brush = plat::create_solid_brush(c);
    plat::fill_rect(dc, r, brush);
    plat::delete_object(brush);
}

// Black transparent text at (x, y) with the alignment, in the font; the
// context's text settings are put back afterwards.
// Painters may run before start-up made the fonts (tests, tools).
void EnsureFonts()
{
    if (!gDialogFont || !gBoldFont || !gFixedFont || !gCurrentFont) DrawCreateFonts();
}

void AlignedText(plat::Dc dc, int x, int y, const char* text, unsigned align, plat::Font font)
{
    const plat::Font oldFont = plat::select_font(dc, font);
    const unsigned oldAlign = plat::set_text_align(dc, align);
    const plat::BackgroundMode oldMode = plat::set_background_mode(dc, plat::BackgroundMode::transparent);
    const plat::Colour oldColour = plat::set_text_colour(dc, kBlack);
    plat::text_out(dc, {x, y}, text);
    plat::set_text_colour(dc, oldColour);
    plat::set_background_mode(dc, oldMode);
    plat::set_text_align(dc, oldAlign);
    plat::select_font(dc, oldFont);
}

// The third value is settled in CellText once the text has been measured, and becomes one of the
// other two.
enum class CellAlign { left, right, rightWhileItFits };

// Repaints a whole cell: the text is drawn opaque in the back colour, then two strips fill what it
// left uncovered. The cell thus needs no erasing beforehand, and the old content is replaced piece
// by piece.
void CellText(plat::Window w, int x, int y, const char* text, int textColour, int backColour, int width, int height,
              int useCurrentFont, CellAlign align)
{
    if (!text) return;
    EnsureFonts();
    DcScope scope(w);
    const plat::Dc dc = scope.dc();
    const plat::Colour fore = CellColour(textColour);
    const plat::Colour back = CellColour(backColour);
    const plat::Font oldFont = plat::select_font(dc, useCurrentFont ? gCurrentFont : gFixedFont);
    // The font must be selected before this, since the alignment and both filling strips are
    // worked out from the measured size.
    const plat::Size size = plat::text_extent(dc, text);
    // With a width of 50, a fitted text of 40 is right-aligned, while one of 60 starts at x and
    // loses its end to the clip.
    const bool right = align == CellAlign::right || (align == CellAlign::rightWhileItFits && size.width <= width);
    // The strips below reach one pixel beyond x + width and y + height; the clip cuts them, and
    // any overlong text, to the cell.
    plat::set_clip_rect(dc, {x, y, x + width, y + height});
    const unsigned oldAlign =
        plat::set_text_align(dc, (right ? plat::align_right : plat::align_left) | plat::align_bottom);
    const plat::BackgroundMode oldMode = plat::set_background_mode(dc, plat::BackgroundMode::opaque);
    const plat::Colour oldFore = plat::set_text_colour(dc, fore);
    const plat::Colour oldBack = plat::set_background_colour(dc, back);
    const int w0 = size.width, h0 = size.height;
    if (right) {
        plat::text_out(dc, {x + width, y + height}, text);
        // The first strip covers the full height left of the text, the second the space above it.
        // With x = 10, width 50 and a text 20 wide, the text starts at 40 and the first strip ends
        // at 41: the overlap of one pixel leaves no unpainted seam.
        FillPlain(dc, {x, y, x + width - w0 + 1, y + height + 1}, back);
        FillPlain(dc, {x + width - w0, y, x + width + 1, y + height - h0 + 1}, back);
    } else {
        plat::text_out(dc, {x, y + height}, text);
        // The mirror case: one strip to the right of the text over the full height, and one above
        // the text.
        FillPlain(dc, {x + w0, y, x + width + 1, y + height + 1}, back);
        FillPlain(dc, {x, y, x + w0 + 1, y + height - h0 + 1}, back);
    }
    plat::set_background_colour(dc, oldBack);
    plat::set_text_colour(dc, oldFore);
    plat::set_background_mode(dc, oldMode);
    plat::set_text_align(dc, oldAlign);
    plat::remove_clip(dc);
    plat::select_font(dc, oldFont);
}

void FilledPolygon(plat::Window w, const std::vector<plat::Point>& points, plat::Colour fill, bool signedPalette)
{
    DcScope scope(w);
    const plat::Dc dc = scope.dc();
    // PaletteScope lasts only as long as its block, so the drawing is repeated in both branches.
    // In this one the palette is in place before the brush is made and selected, and is put back
    // after brush and pen are gone.
    if (signedPalette) {
        PaletteScope palette(dc);
        MadePen pen(dc, kBlack);
        MadeBrush brush(dc, fill);
        plat::draw_polygon(dc, points);
    } else {
        MadePen pen(dc, kBlack);
        MadeBrush brush(dc, fill);
        plat::draw_polygon(dc, points);
    }
}

}  // namespace

plat::Colour LineColour(int index)
{
    // The remainder of a negative number is negative in C++, so the table size is added before the
    // second modulo: -1 gives -1, then 9, and 23 gives 3.
    const int i = ((index % kLineColours) + kLineColours) % kLineColours;
    return kLineTable[std::size_t(i)];
}
plat::Colour CellColour(int index)
{
    return index >= 0 && index < kCellColours ? kCellTable[std::size_t(index)] : kBlack;
}
plat::Colour RampColour(int index)
{
    return index >= 0 && index < kRampColours ? kRampTable[std::size_t(index)] : kBlack;
}
int ComplementColour(int index) { return index >= 0 && index < kCellColours ? kComplement[std::size_t(index)] : index; }

plat::Colour SignedValueColour(double value, int)
{
    double a = std::fabs(value);
    if (!(a <= 1.0)) a = 1.0;  // beyond +-1 (and not a number) the full colour
    // The two other channels fade from 255 at zero to 0 at full strength: -0.5 gives t = 127 and
    // rgb(127, 255, 127), and 0 gives white.
    const int t = int((1.0 - a) * 255.0);
    // Not a number compares false with 0, so it comes out as full red, just as +1 does.
    return value < 0 ? rgb(t, 255, t) : rgb(255, t, t);
}

// Can be called repeatedly: of the fonts tested here, one is made only when it is absent or its
// metrics report no height, which is how a font lost in a screen reset is noticed.
void DrawCreateFonts()
{
    KagCreateDialogFont();
    if (!gBoldFont || plat::font_metrics(gBoldFont).height <= 0) {
        // Converts 8 points to pixels, with 36, half of 72, added to round to the nearest: at 96
        // dots per inch (768 + 36) / 72 gives 11.
        const int height = (8 * plat::dots_per_inch() + 36) / 72;
        gBoldFont = plat::create_font({"Helv", -height, 700});
    }
    if (!gFixedFont || plat::font_metrics(gFixedFont).height <= 0)
        gFixedFont = plat::create_font({"Courier", plat::scaled(15), 400});
    // This comes after KagCreateDialogFont because it borrows that font's handle. The two globals
    // then name the same font, so it must not be deleted through both. A usable font set by a
    // caller is kept.
    if (!gCurrentFont || plat::font_metrics(gCurrentFont).height <= 0) gCurrentFont = gDialogFont;
}

void CreateSignedPalette()
{
    // A handle whose entries are gone counts as missing, and the palette is built again.
    if (gSignedPalette && !plat::palette_entries(gSignedPalette).empty()) return;
    // The platform keeps palette entries apart as given, so no entry can be
    // merged with another one.
    std::vector<plat::Colour> entries;
    // Sixteen greens from pure green at k = 0 to the pale rgb(240, 255, 240) at k = 15; the reds
    // that follow step the same way.
    for (int k = 0; k < 16; ++k) entries.push_back(rgb(16 * k, 255, 16 * k));
    for (int k = 0; k < 16; ++k) entries.push_back(rgb(255, 16 * k, 16 * k));
    gSignedPalette = plat::create_palette(entries);
}

void DrawBeginPaint(plat::Window w)
{
    // The context is stored before the flag is set; from then on the helpers draw into it instead
    // of fetching their own.
    gDrawDc = plat::begin_paint(w, gPaint);
    gDrawInPaint = 1;
}

void DrawEndPaint(plat::Window w)
{
    plat::end_paint(w, gPaint);
    // With the flag down and the context cleared, the next helper fetches a context from its
    // window again.
    gDrawInPaint = 0;
    gDrawDc = {};
}

plat::Rect DrawPaintArea() { return gPaint.area; }

void DrawGetDc(plat::Window w)
{
    // During a paint or a picture export the window argument has no effect, and drawing goes
    // wherever gDrawDc already points.
    if (!gDrawInPaint) gDrawDc = plat::get_dc(w);
}

void DrawReleaseDc(plat::Window w)
{
    // The flag must have the same value here as in the matching DrawGetDc. If it changed in
    // between, a fetched context would never be released, or one owned by a paint would be.
    if (gDrawInPaint) return;
    plat::release_dc(w, gDrawDc);
    gDrawDc = {};
}

void DrawPlainText(plat::Window w, int x, int y, const char* text, int bold)
{
    DrawTextAligned(w, x, y, text, plat::align_left, plat::align_top, bold);
}

void DrawTextAligned(plat::Window w, int x, int y, const char* text, unsigned horizontal, unsigned vertical, int bold)
{
    if (!text) return;
    EnsureFonts();
    DcScope scope(w);
    // The horizontal and vertical choices are separate flag bits that together say which point of
    // the text lies at (x, y).
    AlignedText(scope.dc(), x, y, text, horizontal | vertical, bold ? gBoldFont : gDialogFont);
}

namespace {

// Seven points in pixels, rounded down: at 96 dots per inch 672 / 72 gives 9. Each call makes a
// new font, which the caller must delete.
plat::Font MakeSmallFont() { return plat::create_font({"Helvetica", -(7 * plat::dots_per_inch() / 72), 400}); }

plat::Size TextSizeIn(plat::Font font, const char* text)
{
    // A memory context allows measuring without a window and leaves gDrawDc untouched, so sizes
    // can be asked for in the middle of a paint.
    plat::Dc dc = plat::create_memory_dc();
    const plat::Font old = plat::select_font(dc, font);
    plat::Size size = plat::text_extent(dc, text ? text : "");
    // An empty or null text still gets the height of a line, so layouts that stack lines keep
    // their spacing.
    size.height = std::max(size.height, plat::font_metrics(font).height);
    plat::select_font(dc, old);
    plat::delete_dc(dc);
    return size;
}

}  // namespace

void DrawSmallText(plat::Window w, int x, int y, const char* text, unsigned horizontal, unsigned vertical)
{
    if (!text) return;
    DcScope scope(w);
    plat::Font small = MakeSmallFont();
    AlignedText(scope.dc(), x, y, text, horizontal | vertical, small);
    // AlignedText has already put the previous font back, so this one is no longer selected when
    // it is deleted.
    plat::delete_object(small);
}

plat::Size DrawPlainTextSize(const char* text, int bold)
{
    EnsureFonts();
    return TextSizeIn(bold ? gBoldFont : gDialogFont, text);
}

plat::Size DrawSmallTextSize(const char* text)
{
    plat::Font small = MakeSmallFont();
    const plat::Size size = TextSizeIn(small, text);
    plat::delete_object(small);
    return size;
}

void DrawCellTextRight(plat::Window w, int x, int y, const char* text, int textColour, int backColour, int width,
                       int height, int useCurrentFont)
{
    // A text wider than the cell keeps its end and loses its start here, because its right edge
    // stays fixed; DrawCellTextFitted does the opposite.
    CellText(w, x, y, text, textColour, backColour, width, height, useCurrentFont, CellAlign::right);
}

void DrawCellTextFitted(plat::Window w, int x, int y, const char* text, int textColour, int backColour, int width,
                        int height, int useCurrentFont)
{
    CellText(w, x, y, text, textColour, backColour, width, height, useCurrentFont, CellAlign::rightWhileItFits);
}

void DrawCellTextLeft(plat::Window w, int x, int y, const char* text, int textColour, int backColour, int width,
                      int height, int useCurrentFont)
{
    CellText(w, x, y, text, textColour, backColour, width, height, useCurrentFont, CellAlign::left);
}

plat::Icon DrawLoadIcon(const char* name)
{
    if (!name || !*name) return {};
    // Painters ask for their icons on every paint: each picture is read once
    // (again only when the screen was reset under it).
    static std::map<std::string, plat::Icon> loaded;
    // The full path serves as the key, so a changed gProgramDir leads to a new load instead of an
    // icon from the former folder.
    const std::string path = gProgramDir + "/icons/" + name + ".png";
    // An icon that no longer has a width is not reused; control falls through to the load, which
    // replaces the entry.
    if (auto it = loaded.find(path); it != loaded.end() && plat::icon_size(it->second).width > 0) return it->second;
    const plat::Icon icon = plat::load_icon_png(path);
    // Failed loads are not remembered, so a missing picture is looked for again on each call.
    if (icon) loaded[path] = icon;
    return icon;
}

void DrawIconResource(plat::Window w, const char* name, int x, int y)
{
    const plat::Icon icon = DrawLoadIcon(name);
    // Leaving before the DcScope means that a missing icon touches no context.
    if (!icon) return;
    DcScope scope(w);
    plat::draw_icon(scope.dc(), {x, y}, icon);
}

void DrawWarningIcon(plat::Window w, int, int x, int y)
{
    DcScope scope(w);
    plat::draw_icon(scope.dc(), {x, y}, plat::stock_icon(plat::StockIcon::exclamation));
}

void DrawBlackPixel(plat::Window w, int x, int y)
{
    DcScope scope(w);
    plat::set_pixel(scope.dc(), {x, y}, kBlack);
}

void DrawWhiteLine(plat::Window w, int x1, int y1, int x2, int y2)
{
    StockLine(w, x1, y1, x2, y2, plat::StockObject::white);
}
void DrawBlackLine(plat::Window w, int x1, int y1, int x2, int y2)
{
    StockLine(w, x1, y1, x2, y2, plat::StockObject::black);
}
void DrawGreyLine(plat::Window w, int x1, int y1, int x2, int y2) { ColouredLine(w, x1, y1, x2, y2, kGrey); }
void DrawLightGreyLine(plat::Window w, int x1, int y1, int x2, int y2) { ColouredLine(w, x1, y1, x2, y2, kLightGrey); }
void DrawStyledLine(plat::Window w, int x1, int y1, int x2, int y2, int cellColour)
{
    ColouredLine(w, x1, y1, x2, y2, CellColour(cellColour));
}
void DrawSeriesLine(plat::Window w, int x1, int y1, int x2, int y2, int series)
{
    // Series numbers wrap round the line table, so series 10 has the colour of series 0, whereas
    // DrawStyledLine falls back to black outside its table.
    ColouredLine(w, x1, y1, x2, y2, LineColour(series));
}

void DrawSunkenBox(plat::Window w, int x1, int y1, int x2, int y2)
{
    EdgedBox(w, x1, y1, x2, y2, plat::StockObject::white, plat::StockObject::black);
}
void DrawRaisedBox(plat::Window w, int x1, int y1, int x2, int y2)
{
    EdgedBox(w, x1, y1, x2, y2, plat::StockObject::black, plat::StockObject::white);
}

void DrawBlackBox(plat::Window w, const plat::Rect& r) { OutlinedBox(w, r, kBlack, &kBlack); }
void DrawWhiteBox(plat::Window w, const plat::Rect& r) { OutlinedBox(w, r, kBlack, &kWhite); }
void DrawGreyBox(plat::Window w, const plat::Rect& r) { OutlinedBox(w, r, kBlack, &kGrey); }
void DrawHollowBox(plat::Window w, const plat::Rect& r) { OutlinedBox(w, r, kBlack, nullptr); }
namespace {

// A hollow frame: at the desktop's scale its edges are bands of scaled(1)
// pixels inside the rectangle, where the dotted focus frame it wipes lies.
void HollowFrame(plat::Window w, const plat::Rect& r, plat::Colour c)
{
    const int t = plat::scaled(1);
    // This has to return before the scope below is opened, because OutlinedBox opens its own.
    if (t == 1) return OutlinedBox(w, r, c, nullptr);
    DcScope scope(w);
    const plat::Dc dc = scope.dc();
    // The top and bottom bands take the full width and the side bands only the height between
    // them. With t = 2 and a rectangle from 0 to 10, the sides run from y = 2 to 8. The min and
    // max keep a band inside a rectangle thinner than t, and side bands left without height are
    // skipped by FillPlain.
    FillPlain(dc, {r.left, r.top, r.right, std::min(r.bottom, r.top + t)}, c);
    FillPlain(dc, {r.left, std::max(r.top, r.bottom - t), r.right, r.bottom}, c);
    FillPlain(dc, {r.left, r.top + t, std::min(r.right, r.left + t), r.bottom - t}, c);
    FillPlain(dc, {std::max(r.left, r.right - t), r.top + t, r.right, r.bottom - t}, c);
}

}  // namespace

void DrawLightGreyFrame(plat::Window w, const plat::Rect& r) { HollowFrame(w, r, kLightGrey); }
void DrawWhiteFrame(plat::Window w, const plat::Rect& r) { HollowFrame(w, r, kWhite); }
// Outline and fill share one colour, so the block ends at the rectangle itself, unlike the two
// enlarged blocks below.
void DrawNavyBlock(plat::Window w, const plat::Rect& r) { OutlinedBox(w, r, kNavy, &kNavy); }
void DrawDarkRedBlock(plat::Window w, const plat::Rect& r) { OutlinedBox(w, r, kDarkRed, &kDarkRed); }
void DrawMidGreyBlock(plat::Window w, const plat::Rect& r) { EnlargedBlock(w, r, kGrey); }
void DrawLightGreyBlock(plat::Window w, const plat::Rect& r) { EnlargedBlock(w, r, kLightGrey); }

void DrawDottedFrame(plat::Window w, const plat::Rect& r)
{
    DcScope scope(w);
    const plat::Dc dc = scope.dc();
    if (const int t = plat::scaled(1); t > 1) {
        // at the desktop's scale dots and gaps are each t pixels long, the
        // dots t thick inside the rectangle
        const plat::Brush black = plat::stock_brush(plat::StockObject::black);
        // One dot and one gap make a step of 2 * t: with t = 2 and a width of 10, the dots cover x
        // 0-1, 4-5 and 8-9. The last dot is cut off at the rectangle's edge.
        for (int x = r.left; x < r.right; x += 2 * t) {
            const int end = std::min(x + t, r.right);
            FillPlain(dc, {x, r.top, end, std::min(r.top + t, r.bottom)}, black);
            FillPlain(dc, {x, std::max(r.bottom - t, r.top), end, r.bottom}, black);
        }
        for (int y = r.top; y < r.bottom; y += 2 * t) {
            const int end = std::min(y + t, r.bottom);
            FillPlain(dc, {r.left, y, std::min(r.left + t, r.right), end}, black);
            FillPlain(dc, {std::max(r.right - t, r.left), y, r.right, end}, black);
        }
        return;
    }
    // At scale 1 every second pixel is set, starting from the left or top edge. Right and bottom
    // lie outside the rectangle, hence the - 1 for the far edges.
    for (int x = r.left; x < r.right; x += 2) {
        plat::set_pixel(dc, {x, r.top}, kBlack);
        plat::set_pixel(dc, {x, r.bottom - 1}, kBlack);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        plat::set_pixel(dc, {r.left, y}, kBlack);
        plat::set_pixel(dc, {r.right - 1, y}, kBlack);
    }
}

void DrawCircle(plat::Window w, int x, int y, int r)
{
    DcScope scope(w);
    // No pen or brush is chosen here, so the circle takes those the context holds. Within one
    // paint that may be what an earlier helper left selected, such as the null brush after
    // DrawHollowBox, which makes it hollow.
    plat::draw_ellipse(scope.dc(), {x - r, y - r, x + r, y + r});
}

void DrawMarker(plat::Window w, int x, int y, int shape, int colour)
{
    // LineColour would wrap such an index round, so without this check colour 10 would be drawn as
    // colour 0.
    if (colour < 0 || colour >= kLineColours) return;
    DrawMarkerInColour(w, x, y, shape, LineColour(colour));
}

void DrawMarkerInColour(plat::Window w, int x, int y, int shape, plat::Colour c)
{
    // as large at the desktop's scale as its thicker outline needs
    const int s = plat::scaled(kMarkerHalfSize);
    // Brings any shape number into 0..9, negative ones too: 14 gives 4 and -1 gives 9.
    const int kind = ((shape % 10) + 10) % 10;
    DcScope scope(w);
    const plat::Dc dc = scope.dc();
    MadePen pen(dc, c);
    if (kind >= 8) {
        if (kind == 8) {
            // The extra 1 makes up for the end point that is not drawn: with s = 2 and x = 10 the
            // horizontal bar covers 8 to 12, the same length on both sides.
            Line(dc, x, y - s, x, y + s + 1);
            Line(dc, x - s, y, x + s + 1, y);
        } else {
            Line(dc, x - s, y - s, x + s + 1, y + s + 1);
            // This diagonal runs upwards, so its end is moved one pixel further up as well as
            // right.
            Line(dc, x - s, y + s, x + s + 1, y - s - 1);
        }
        return;
    }
    // Kinds 4 to 7 repeat the shapes 0 to 3 with a solid brush, so kind % 4 below picks the
    // outline: 6 is a filled diamond, 2 a hollow one.
    const plat::Brush fill = kind >= 4 ? plat::create_solid_brush(c) : plat::stock_brush(plat::StockObject::null);
    const plat::Brush old = plat::select_brush(dc, fill);
    const plat::Rect box{x - s, y - s, x + s, y + s};
    switch (kind % 4) {
    case 0: plat::draw_ellipse(dc, box); break;
    case 1: plat::draw_rectangle(dc, box); break;
    case 2: plat::draw_polygon(dc, {{x, y - s}, {x - s, y}, {x, y + s}, {x + s, y}}); break;
    default: plat::draw_polygon(dc, {{x, y - s}, {x - s, y + s}, {x + s, y + s}}); break;
    }
    plat::select_brush(dc, old);
    // Only the brush made above is deleted, after it has been deselected; the stock brush is not
    // ours to delete.
    if (kind >= 4) plat::delete_object(fill);
}

void DrawRampPolygon(plat::Window w, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int ramp)
{
    // The corners are joined in the order given, so callers must pass them going round the shape,
    // or the sides will cross.
    FilledPolygon(w, {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}, RampColour(ramp), false);
}

void DrawValueSquare(plat::Window w, int x, int y, int s, double value)
{
    DcScope scope(w);
    const plat::Dc dc = scope.dc();
    PaletteScope palette(dc);
    MadePen pen(dc, kBlack);
    MadeBrush brush(dc, SignedValueColour(value, 0));
    // s is half the side: with x = 20 and s = 5 the square spans 15 to 25.
    plat::draw_rectangle(dc, {x - s, y - s, x + s, y + s});
}

void DrawValueTriangle(plat::Window w, int x, int y, int s, double value)
{
    // The upright side is on the left and the tip points right, at (x + s, y).
    FilledPolygon(w, {{x - s, y - s}, {x - s, y + s}, {x + s, y}}, SignedValueColour(value, 0), true);
}

void DrawValueCircle(plat::Window w, int x, int y, int r, double value)
{
    DcScope scope(w);
    const plat::Dc dc = scope.dc();
    PaletteScope palette(dc);
    MadePen pen(dc, kBlack);
    MadeBrush brush(dc, SignedValueColour(value, 0));
    plat::draw_ellipse(dc, {x - r, y - r, x + r, y + r});
}

// Uses a context of its own instead of gDrawDc, so it can be called during a paint. It selects
// gDialogFont without calling EnsureFonts, so that font should have been made before.
void MeasureText(plat::Window w, const char* text, int* width, int* height)
{
    if (!w) w = gMainWindow;
    // If the main window does not exist either, a memory context takes its place, so measuring
    // also works without windows.
    const bool window = plat::is_window(w);
    const plat::Dc dc = window ? plat::get_dc(w) : plat::create_memory_dc();
    const plat::Font old = plat::select_font(dc, gDialogFont);
    MeasureString(dc, text, width, height);
    plat::select_font(dc, old);
    // Each context goes back the way it was obtained: a window's is released, a created one is
    // deleted.
    if (window) plat::release_dc(w, dc);
    else plat::delete_dc(dc);
}

void MeasureTextFlag(plat::Window w, const char* text, int* width, int* height, int)
{
    MeasureText(w, text, width, height);
}

// Measures in whatever font the context holds. Either output may be null, a null text counts as
// empty, and the result is 0 only when both dimensions are zero.
int MeasureString(plat::Dc dc, const char* text, int* width, int* height)
{
    const plat::Size size = plat::text_extent(dc, text ? text : "");
    if (width) *width = size.width;
    if (height) *height = size.height;
    return size.width > 0 || size.height > 0 ? 1 : 0;
}

void DrawMoveTo(plat::Dc dc, int x, int y) { plat::move_to(dc, {x, y}); }
