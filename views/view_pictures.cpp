// Pictures of the views: the painters draw through gDrawDc, so pointing it
// at an off-screen bitmap or a recording context and setting the picture
// offsets turns a screen painter into a picture painter. The copies put the
// pictures on the clipboard; nothing made for a picture outlives it.
#include <new>
#include <optional>
#include <string>

#include "engine/core/report.h"
#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/metafile.h"
#include "platform/services/atomic_file.h"
#include "platform/services/clipboard.h"
#include "views/bar_chart.h"
#include "views/canvas_view.h"
#include "views/draw_helpers.h"
#include "views/graph_view.h"
#include "views/scatter_view.h"
#include "views/shell_window.h"
#include "views/view_export.h"

namespace {

// Two strings in one array, so its length has to be passed as sizeof: a plain C string would end
// at the first NUL. The size counts 6 + 1 + 7 + 1 characters and the implicit NUL, 16 in all.
constexpr char kDescription[] = "Sorvex\0Graphic\0";  // with the array's own NUL: two NULs at the end

// The context a picture draws into, and what gDrawDc was before it.
plat::Dc gPictureDc;
// The bitmap the memory context held before the picture's; PictureEndBitmap selects it back.
plat::Bitmap gPictureOldBitmap;
// One level of saved state, so pictures cannot nest: a second begin before the end would overwrite
// the screen's context with the first picture's.
plat::Dc gSavedDrawDc;
int gSavedDrawInPaint = 0;
// The last enhanced metafile's picture as SVG, which goes to the clipboard with it.
std::string gPictureSvg;

// Saves the drawing globals before replacing them. Call it only once the new context is known to
// exist, as RestoreDrawing is the only way back.
void PointDrawingAt(plat::Dc dc)
{
    gSavedDrawDc = gDrawDc;
    gSavedDrawInPaint = gDrawInPaint;
    gPictureDc = dc;
    gDrawDc = dc;
    gDrawInPaint = 1;
}

// Also clears gPictureDc, so an end function must copy that handle before calling this or it has
// nothing left to close.
void RestoreDrawing()
{
    gDrawDc = gSavedDrawDc;
    gDrawInPaint = gSavedDrawInPaint;
    gSavedDrawDc = {};
    gSavedDrawInPaint = 0;
    gPictureDc = {};
}

// The chart painters switch picture mode on and leave it on, so whoever ran one calls this
// afterwards, on failure paths too. Otherwise the next screen painting would still see picture
// mode.
void EndPictureMode()
{
    gPictureMode = 0;
    gPictureOffsetX = gPictureOffsetY = 0;
}

// A picture end that returns no metafile: message 213.
std::optional<std::vector<unsigned char>> Made(std::optional<std::vector<unsigned char>> bytes)
{
    // Passes the bytes through unchanged, so a caller can report and forward in one expression;
    // PutMetafile then stays silent on an empty result and the user sees one message.
    if (!bytes) ShowErrorMsg(213);
    return bytes;
}

// The pixels of a picture's bitmap; false when it has none or memory is short.
bool PixelsOf(plat::Bitmap bitmap, plat::ClipboardBitmap& b)
{
    const plat::Size size = plat::bitmap_size(bitmap);
    if (size.width <= 0 || size.height <= 0) return false;
    b.width = size.width;
    b.height = size.height;
    try {
        // Both factors are widened before multiplying, so a large bitmap cannot overflow int.
        b.pixels.resize(std::size_t(size.width) * std::size_t(size.height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Row by row from y = 0, without padding: in a bitmap 4 wide, the pixel x = 1, y = 2 lands at
    // 2 * 4 + 1 = 9. The mask keeps the low 24 bits, the three colour bytes.
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            b.pixels[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] =
                plat::bitmap_pixel(bitmap, x, y) & 0xffffff;
    return true;
}

// Needs the clipboard open. Hands over gPictureSvg by move along with the bytes, so it must follow
// the end of the same picture, before another enhanced metafile is ended.
bool PutMetafile(std::optional<std::vector<unsigned char>> bytes)
{
    if (!bytes) return false;
    if (!plat::clipboard_set_metafile({std::move(*bytes), std::move(gPictureSvg)})) {
        ShowInfoMsg(71);
        return false;
    }
    return true;
}

// Needs the clipboard open. The pixels are copied out of the bitmap, which stays the caller's to
// delete whatever the result.
bool PutBitmap(plat::Bitmap bitmap)
{
    if (!PutBitmapOnClipboard(bitmap)) {
        ShowInfoMsg(71);
        return false;
    }
    return true;
}

// The graph's parts at their places in the picture.
void DrawGraphPicture(KagParameter* control)
{
    // Not tested here: callers check that the view exists before they pass this painter on.
    const GraphView* v = GraphViewOf(control);
    // Set here as well as in the metafile paths, because CopyBitmapOf and PngPictureOf do not set
    // it before painting.
    gPictureMode = 1;
    gPictureOffsetX = gPictureOffsetY = 0;
    GraphDrawFrame(control);
    GraphDrawYAxis(control);
    // Each part is painted with the offset of its place in the whole picture: the x axis from the
    // plot's bottom left corner, the plot from its top left, the key 5 to the right of the plot.
    // With plotRight = 400 the key starts at x = 405.
    gPictureOffsetX = v->plotLeft, gPictureOffsetY = v->plotBottom;
    GraphDrawXAxis(control);
    gPictureOffsetX = v->plotLeft, gPictureOffsetY = v->plotTop;
    PaintGraphPlot(control);
    gPictureOffsetX = v->plotRight + 5, gPictureOffsetY = v->plotTop;
    PaintGraphKey(control);
    gPictureOffsetX = gPictureOffsetY = 0;
}

// Same order and offsets as DrawGraphPicture, with the title in place of the frame; the view must
// exist here too.
void DrawScatterPicture(KagParameter* control)
{
    const ScatterView* v = ScatterViewOf(control);
    gPictureMode = 1;
    gPictureOffsetX = gPictureOffsetY = 0;
    DrawScatterTitle(control);
    DrawScatterYAxis(control);
    gPictureOffsetX = v->plotLeft, gPictureOffsetY = v->plotBottom;
    DrawScatterXAxis(control);
    gPictureOffsetX = v->plotLeft, gPictureOffsetY = v->plotTop;
    PaintScatterPlot(control);
    gPictureOffsetX = v->plotRight + 5, gPictureOffsetY = v->plotTop;
    PaintScatterKey(control);
    gPictureOffsetX = gPictureOffsetY = 0;
}

void DrawBarChartPicture(KagParameter* control)
{
    gPictureMode = 1;
    gPictureOffsetX = gPictureOffsetY = 0;
    DrawBarChartAxes(control);
    // Asked for after the axes are drawn and used as the offset of the bars only; the axes
    // themselves are drawn at offset zero.
    const plat::Point corner = BarChartPlotCorner();
    gPictureOffsetX = corner.x, gPictureOffsetY = corner.y;
    DrawBarChartBars(control);
    gPictureOffsetX = gPictureOffsetY = 0;
}

using Painter = void (*)(KagParameter* control);

// Begin, paint, end, then read: the bitmap has to be out of its context before its pixels are
// fetched. A failed begin has shown its message and changed no drawing state, so returning at once
// is enough.
int CopyBitmapOf(KagParameter* control, int width, int height, Painter paint)
{
    const plat::Bitmap bitmap = PictureBeginBitmap(width, height);
    if (!bitmap) return 0;
    paint(control);
    PictureEndBitmap();
    EndPictureMode();
    const bool put = PutBitmap(bitmap);
    plat::delete_object(bitmap);
    return put ? 1 : 0;
}

// Picture mode is on before the context is made, so a failed begin has to switch it off again. The
// clipboard must already be open.
int CopyEnhMetafileOf(KagParameter* control, int width, int height, Painter paint)
{
    gPictureMode = 1;
    if (!PictureBeginEnhMetafileFor(width, height, "")) {
        EndPictureMode();
        ShowErrorMsg(213);
        return 0;
    }
    paint(control);
    auto bytes = Made(PictureEndEnhMetafileFor());
    EndPictureMode();
    return PutMetafile(std::move(bytes)) ? 1 : 0;
}

// Opens and empties the clipboard (message 341 when it cannot be opened).
bool OpenClipboard()
{
    // After a success the caller owes a clipboard_close; after a failure it must not call it.
    if (!plat::clipboard_open()) {
        ShowErrorMsg(341);
        return false;
    }
    plat::clipboard_empty();
    return true;
}

// Sizes, builds and puts the text of a chart; 1 when the clipboard took it.
template <class Build>
int CopyText(double size, Build build, bool& clipboardOpen)
{
    // Tells the caller apart two kinds of 0: with false the clipboard was never opened, with true
    // only the text was refused and pictures can still be put and the clipboard must be closed.
    clipboardOpen = false;
    // The limit is 2 to the power 31, one more than the largest 32-bit int. The size comes as a
    // double, so it can be compared before anything that large is built.
    if (size >= 2147483648.0) {
        ShowErrorMsg(58);
        return 0;
    }
    std::string text;
    // The text is complete before the clipboard is opened and emptied, so running out of memory
    // leaves the user's earlier clipboard contents in place.
    try {
        text = build();
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return 0;
    }
    if (!OpenClipboard()) return 0;
    clipboardOpen = true;
    if (!plat::clipboard_set_text(text)) {
        ShowInfoMsg(71);
        return 0;
    }
    return 1;
}

// The text of a chart, then its bitmap and its enhanced metafile, in one
// opening of the clipboard; a refused picture does not stop the others.
template <class Build>
int CopyChart(KagParameter* control, double size, Build build, int (*bitmap)(KagParameter*),
              int (*metafile)(KagParameter*))
{
    bool open = false;
    const int text = CopyText(size, build, open);
    if (!open) return 0;
    // The results of both pictures are dropped: they show their own messages, and the return value
    // speaks for the text alone.
    bitmap(control);
    metafile(control);
    plat::clipboard_close();
    return text;
}

}  // namespace

// Turns a size in pixels into a frame in hundredths of a millimetre, using the device's size in
// millimetres and in pixels. For 800 pixels on a device 320 mm and 1920 pixels wide: 800 * 320 *
// 100 / 1920 = 13333, or 133.33 mm. The products are formed in long long and the division
// truncates; a device without a resolution gives an empty frame instead of a division by zero.
plat::Rect EnhMetafileFrame(int width, int height, int horzSize, int vertSize, int horzRes, int vertRes)
{
    if (horzRes <= 0 || vertRes <= 0) return {0, 0, 0, 0};
    const long long w = (long long)width * horzSize * 100 / horzRes;
    const long long h = (long long)height * vertSize * 100 / vertRes;
    return {0, 0, int(w), int(h)};
}

// On success gDrawDc points at the new bitmap until PictureEndBitmap, and the caller owns the
// bitmap returned. On failure everything made so far is deleted, message 385 is shown and the
// drawing globals are untouched.
plat::Bitmap PictureBeginBitmap(int width, int height)
{
    const plat::Dc dc = plat::create_memory_dc();
    const plat::Bitmap bitmap = width > 0 && height > 0 && dc ? plat::create_bitmap(width, height) : plat::Bitmap{};
    // A bitmap of another width than the one asked for counts as a failure too.
    if (!dc || !bitmap || plat::bitmap_size(bitmap).width != width) {
        if (bitmap) plat::delete_object(bitmap);
        if (dc) plat::delete_dc(dc);
        ShowErrorMsg(385);
        return {};
    }
    gPictureOldBitmap = plat::select_bitmap(dc, bitmap);
    // White pen as well as white brush, so the rectangle has no visible outline and the whole
    // bitmap starts white. The old pen and brush go back before any painter gets the context.
    const plat::Pen oldPen = plat::select_pen(dc, plat::stock_pen(plat::StockObject::white));
    const plat::Brush oldBrush = plat::select_brush(dc, plat::stock_brush(plat::StockObject::white));
    plat::draw_rectangle(dc, {0, 0, width, height});
    plat::select_pen(dc, oldPen);
    plat::select_brush(dc, oldBrush);
    PointDrawingAt(dc);
    return bitmap;
}

// Ends the drawing but leaves the bitmap alive for its owner. Does nothing when no picture is
// open.
void PictureEndBitmap()
{
    if (!gPictureDc) return;
    const plat::Dc dc = gPictureDc;
    RestoreDrawing();
    // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
    // in first and the caller can then delete the picture's.
    plat::select_bitmap(dc, gPictureOldBitmap);
    gPictureOldBitmap = {};
    plat::delete_dc(dc);
}

// Returns 0 with the drawing globals unchanged, in which case the matching end must not be called.
int PictureBeginMetafile(int, int, const std::string& path)
{
    // a Windows metafile has no frame: its size is that of what is drawn
    const plat::Dc dc = plat::create_metafile_dc(path);
    if (!dc) return 0;
    PointDrawingAt(dc);
    return 1;
}

// Drawing returns to the earlier context before this one is closed, so gDrawDc never names a
// closed metafile.
std::optional<std::vector<unsigned char>> PictureEndMetafile()
{
    const plat::Dc dc = gPictureDc;
    RestoreDrawing();
    return plat::close_metafile(dc);
}

int PictureBeginEnhMetafile(int width, int height, const std::string& path)
{
    // The main window's context serves only to measure the device and create the metafile; it is
    // released whether or not the creation worked.
    const plat::Dc reference = plat::get_dc(gMainWindow);
    const plat::Rect frame = EnhMetafileFrame(width, height, plat::device_caps(reference, plat::DeviceCap::horz_size),
                                              plat::device_caps(reference, plat::DeviceCap::vert_size),
                                              plat::device_caps(reference, plat::DeviceCap::horz_res),
                                              plat::device_caps(reference, plat::DeviceCap::vert_res));
    const plat::Dc dc =
        plat::create_enh_metafile_dc(reference, &frame, path, std::string_view(kDescription, sizeof kDescription));
    if (reference) plat::release_dc(gMainWindow, reference);
    if (!dc) return 0;
    PointDrawingAt(dc);
    return 1;
}

// Besides returning the bytes, leaves the SVG form in gPictureSvg, where PutMetafile or
// SvgPictureOf picks it up.
std::optional<std::vector<unsigned char>> PictureEndEnhMetafile()
{
    const plat::Dc dc = gPictureDc;
    RestoreDrawing();
    return plat::close_enh_metafile(dc, &gPictureSvg);
}

int PictureBeginEnhMetafileFor(int width, int height, const std::string& path)
{
    return PictureBeginEnhMetafile(width, height, path);
}

std::optional<std::vector<unsigned char>> PictureEndEnhMetafileFor() { return PictureEndEnhMetafile(); }

// False both when the pixels cannot be read and when the clipboard refuses them; shows no message
// itself.
bool PutBitmapOnClipboard(plat::Bitmap bitmap)
{
    plat::ClipboardBitmap b;
    return PixelsOf(bitmap, b) && plat::clipboard_set_bitmap(std::move(b));
}

// Expects the clipboard to be open, as CopyChart leaves it. Without a view it returns 0 silently.
int GraphCopyBitmap(KagParameter* control)
{
    const GraphView* v = GraphViewOf(control);
    return v ? CopyBitmapOf(control, v->width, v->height, DrawGraphPicture) : 0;
}

int GraphCopyEnhMetafile(KagParameter* control)
{
    const GraphView* v = GraphViewOf(control);
    return v ? CopyEnhMetafileOf(control, v->width, v->height, DrawGraphPicture) : 0;
}

int ScatterCopyBitmap(KagParameter* control)
{
    const ScatterView* v = ScatterViewOf(control);
    return v ? CopyBitmapOf(control, v->width, v->height, DrawScatterPicture) : 0;
}

int ScatterCopyEnhMetafile(KagParameter* control)
{
    const ScatterView* v = ScatterViewOf(control);
    return v ? CopyEnhMetafileOf(control, v->width, v->height, DrawScatterPicture) : 0;
}

int BarChartCopyBitmap(KagParameter* control)
{
    const BarChartView* v = BarChartViewOf(control);
    return v ? CopyBitmapOf(control, v->width, v->height, DrawBarChartPicture) : 0;
}

int BarChartCopyEnhMetafile(KagParameter* control)
{
    const BarChartView* v = BarChartViewOf(control);
    return v ? CopyEnhMetafileOf(control, v->width, v->height, DrawBarChartPicture) : 0;
}

// Both the model, for the text, and the view, for the pictures, must exist and there must be at
// least one series; otherwise the clipboard is left as it was.
int GraphCopyToClipboard(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    if (!m || m->series.empty() || !GraphViewOf(control)) {
        ShowErrorMsg(67);
        return 0;
    }
    return CopyChart(
        control, GraphTextSize(m), [m] { return GraphToText(m); }, GraphCopyBitmap, GraphCopyEnhMetafile);
}

int ScatterCopyToClipboard(KagParameter* control)
{
    ScatterModel* model = ScatterModelOf(control);
    if (!model || model->series.empty() || !ScatterViewOf(control)) {
        ShowErrorMsg(69);
        return 0;
    }
    return CopyChart(
        control, ScatterTextSize(model), [model] { return ScatterToText(model); }, ScatterCopyBitmap,
        ScatterCopyEnhMetafile);
}

int BarChartCopyToClipboard(KagParameter* control)
{
    BarChartModel* m = BarChartModelOf(control);
    if (!m || m->count <= 0 || !BarChartViewOf(control)) {
        ShowErrorMsg(70);
        return 0;
    }
    return CopyChart(
        control, BarChartTextSize(m), [m] { return BarChartToText(m); }, BarChartCopyBitmap, BarChartCopyEnhMetafile);
}

// Puts two pictures and no text. Each is tried even if the other fails, and the result is 1 only
// when both were taken: a bitmap alone gives put = 1 and returns 0.
int CanvasCopyToClipboard(KagParameter* record)
{
    const CanvasState* s = CanvasStateOf(record);
    if (!s || s->width <= 0 || s->height <= 0) return 0;
    if (!OpenClipboard()) return 0;
    int put = 0;
    if (const plat::Bitmap bitmap = PictureBeginBitmap(s->width, s->height)) {
        CanvasPaint(record);
        PictureEndBitmap();
        put += PutBitmap(bitmap);
        plat::delete_object(bitmap);
    }
    if (PictureBeginEnhMetafileFor(s->width, s->height, "")) {
        CanvasPaint(record);
        put += PutMetafile(Made(PictureEndEnhMetafileFor()));
    } else {
        ShowErrorMsg(213);
    }
    // Reached on every path once the clipboard is open, even when neither picture could be made.
    plat::clipboard_close();
    return put == 2 ? 1 : 0;
}

namespace {

// The view drawn by its painter as a PNG image: the bitmap the clipboard's
// copy gets, encoded. The bytes, or none after the picture's message.
std::optional<std::string> PngPictureOf(KagParameter* control, int width, int height, Painter paint)
{
    const plat::Bitmap bitmap = PictureBeginBitmap(width, height);
    if (!bitmap) return std::nullopt;
    paint(control);
    PictureEndBitmap();
    EndPictureMode();
    plat::ClipboardBitmap pixels;
    const bool read = PixelsOf(bitmap, pixels);
    // The pixels are already copied, so the bitmap can go before the encoding, and it goes even
    // when reading failed.
    plat::delete_object(bitmap);
    const std::vector<unsigned char> png = read ? plat::clipboard_png_of(pixels) : std::vector<unsigned char>{};
    if (png.empty()) {
        ShowErrorMsg(213);
        return std::nullopt;
    }
    return std::string(png.begin(), png.end());
}

// The view drawn by its painter as an SVG document: the enhanced metafile's
// picture the clipboard's copy gets beside it.
std::optional<std::string> SvgPictureOf(KagParameter* control, int width, int height, Painter paint)
{
    gPictureMode = 1;
    if (!PictureBeginEnhMetafileFor(width, height, "")) {
        EndPictureMode();
        ShowErrorMsg(213);
        return std::nullopt;
    }
    paint(control);
    // The metafile is made only for the SVG that comes with it; its bytes just tell whether it
    // closed properly.
    const auto bytes = PictureEndEnhMetafileFor();
    EndPictureMode();
    std::string svg = std::move(gPictureSvg);
    // A moved-from string has an unspecified value, so it is cleared to keep this picture from
    // turning up with a later one.
    gPictureSvg.clear();
    if (!bytes || svg.empty()) {
        ShowErrorMsg(213);
        return std::nullopt;
    }
    return svg;
}

// The view drawn by its painter into a file: kind 0 Windows metafile, 1
// enhanced, 2 PNG image, 3 SVG document. 1 after message 43, or 0 after
// message 213 (385 for a bitmap that cannot be made).
int SavePictureOf(KagParameter* control, int width, int height, Painter paint, const std::string& path, int kind)
{
    // These two kinds are built in memory first, so a picture that cannot be drawn or encoded
    // never touches the file at the path.
    if (kind == 2 || kind == 3) {
        if (!(width > 0 && height > 0)) {
            ShowErrorMsg(213);
            return 0;
        }
        const std::optional<std::string> bytes =
            kind == 2 ? PngPictureOf(control, width, height, paint) : SvgPictureOf(control, width, height, paint);
        if (!bytes) return 0;
        if (!plat::write_file_atomically(path, *bytes, 0644)) {
            ShowErrorMsg(213);
            return 0;
        }
        ShowInfoMsg(43);
        return 1;
    }
    gPictureMode = 1;
    // A width or height of zero or less stops the test before any context is made, and falls into
    // the same failure path.
    const int begun =
        width > 0 && height > 0 &&
        (kind == 0 ? PictureBeginMetafile(width, height, path) : PictureBeginEnhMetafile(width, height, path));
    if (!begun) {
        EndPictureMode();
        ShowErrorMsg(213);
        return 0;
    }
    paint(control);
    // The metafile context was given the path at its creation, so nothing is written here; the
    // bytes only show success.
    auto bytes = kind == 0 ? PictureEndMetafile() : PictureEndEnhMetafile();
    EndPictureMode();
    if (!bytes) {
        ShowErrorMsg(213);
        return 0;
    }
    ShowInfoMsg(43);
    return 1;
}

// Lets the save functions report a missing view and return 0 within one conditional expression.
int NoView()
{
    ShowErrorMsg(213);
    return 0;
}

}  // namespace

int GraphSaveMetafile(KagParameter* control, const std::string& path, int kind)
{
    const GraphView* v = GraphViewOf(control);
    return v ? SavePictureOf(control, v->width, v->height, DrawGraphPicture, path, kind) : NoView();
}

int ScatterSaveMetafile(KagParameter* control, const std::string& path, int kind)
{
    const ScatterView* v = ScatterViewOf(control);
    return v ? SavePictureOf(control, v->width, v->height, DrawScatterPicture, path, kind) : NoView();
}

int BarChartSaveMetafile(KagParameter* control, const std::string& path, int kind)
{
    const BarChartView* v = BarChartViewOf(control);
    return v ? SavePictureOf(control, v->width, v->height, DrawBarChartPicture, path, kind) : NoView();
}

int CanvasSaveMetafile(KagParameter* record, const std::string& path, int kind)
{
    const CanvasState* s = CanvasStateOf(record);
    // CanvasPaint serves as the painter directly; SavePictureOf or its helpers clear the picture
    // mode and offsets afterwards.
    return s ? SavePictureOf(record, s->width, s->height, CanvasPaint, path, kind) : NoView();
}
