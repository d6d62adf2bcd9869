/*
 * Shows read-only text in a scrolling child window where it can be selected with the mouse and
 * copied. The list gTextViewers owns the viewers, and a record only points at one, so each lookup
 * goes through the list. The text is one character buffer whose first charCount characters count;
 * lines are found by scanning for line feeds. After a change of text or size the line counts and
 * scroll ranges must be renewed before positions are clamped, as the clamping uses them. The
 * window procedure turns messages into new positions or selections and repaints.
 */
#include "views/text_viewer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/core/report.h"
#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/metrics.h"
#include "platform/scrollbar.h"
#include "platform/services/clipboard.h"
#include "platform/window.h"
#include "views/draw_helpers.h"

namespace {

constexpr const char* kClassName = "SORVEXTEXTVIEWER";

// The viewers alive; a viewer goes with its window.
std::vector<std::unique_ptr<KagTextViewer>> gTextViewers;

// Gives null while create_window is still running, because a viewer is listed only after that; the
// window procedure has to cope with messages that arrive before then.
KagTextViewer* ViewerOfWindow(plat::Window w)
{
    for (const auto& v : gTextViewers)
        if (v->window == w) return v.get();
    return nullptr;
}

// The records let go of the viewer before it is freed, so that none keeps a pointer to it. The
// caller must not use the viewer afterwards.
void Forget(KagTextViewer* viewer)
{
    for (const auto& record : gKagParameters)
        if (record->view == viewer) record->view = nullptr;
    std::erase_if(gTextViewers, [viewer](const auto& v) { return v.get() == viewer; });
}

plat::Font FontOf(const KagTextViewer* v)
{
    return plat::stock_font(v && v->prose ? plat::StockFont::system : plat::StockFont::fixed);
}
plat::TextMetrics MetricsOf(const KagTextViewer* v) { return plat::font_metrics(FontOf(v)); }

// One line of the text: where it starts and how many characters it shows
// (its line feed and a carriage return before it not counted).
struct LineSpan {
    std::size_t start = 0, length = 0;
};

// The lines from `first` on, at most `count` of them.
std::vector<LineSpan> LinesFrom(const KagTextViewer& v, int first, int count)
{
    // The scan starts at the top of the text each time, so lines far down cost more to find. The
    // text "ab\r\ncd" gives the spans 0, 2 and 4, 2, and a final line feed opens no further line.
    std::vector<LineSpan> lines;
    int line = 0;
    std::size_t start = 0;
    while (start < v.charCount && int(lines.size()) < count) {
        std::size_t end = start;
        while (end < v.charCount && v.text[end] != '\n') ++end;
        if (line >= first) {
            std::size_t shown = end - start;
            // A line of no characters is not tested, since the character before its end belongs to
            // the line above.
            if (shown && v.text[end - 1] == '\r') --shown;
            lines.push_back({start, shown});
        }
        ++line;
        start = end + 1;
    }
    return lines;
}

// Pixel width of characters of the text in the viewer's font.
int TextWidth(plat::Dc dc, const KagTextViewer& v, std::size_t from, std::size_t length)
{
    if (!length) return 0;
    return plat::text_extent(dc, std::string(v.text.data() + from, length)).width;
}

// Visible lines and columns from the window's height and width, as at creation.
void MeasureVisible(KagTextViewer& v, int width, int height)
{
    const plat::TextMetrics m = MetricsOf(&v);
    const int bar = plat::system_metric(plat::Metric::scroll_bar_thickness);
    // Only whole lines count, and the horizontal bar's thickness is taken off first: a height of
    // 416 with a bar of 16 and lines of 16 shows 25.
    v.visibleLines = m.height > 0 ? std::max(0, (height - bar) / m.height) : 0;
    v.visibleColumns = m.average_width > 0 ? std::max(0, (width - bar) / m.average_width) : 0;
}

// Both scroll positions brought within their ranges and given to the bars.
void ClampPositions(KagTextViewer& v)
{
    // The outer max has to come last: 5 lines in a view of 20 give -15, which must end as 0.
    v.topLine = std::max(0, std::min(v.topLine, v.lineCount - v.visibleLines));
    v.leftColumn = std::max(0, std::min(v.leftColumn, v.longestLine - v.visibleColumns));
    plat::set_scroll_position(v.window, plat::Bar::vertical, v.topLine, false);
    plat::set_scroll_position(v.window, plat::Bar::horizontal, v.leftColumn, false);
}

void Repaint(plat::Window w)
{
    plat::invalidate(w, true);
    plat::update_window(w);
}

// The viewer of a record of the right type; otherwise the error naming the caller.
KagTextViewer* Checked(KagParameter* record, const char* function)
{
    // The message is only for a record of the wrong kind. A proper record whose viewer is gone
    // gives null without one.
    if (!record || !record->binding || record->binding->type != kKaTextWindow) {
        ShowErrorMessage((std::string(function) + ": called for a KagParameter which isn't a KAG_TEXTVIEWER").c_str());
        return nullptr;
    }
    return KagTextViewerOf(record);
}

// A buffer for length characters and the terminator, in whole granules.
bool Allocate(const KagTextViewer& viewer, std::size_t length, std::vector<char>& fresh)
{
    const std::size_t g = viewer.granularity ? viewer.granularity : 100;
    try {
        // An absurd length is sent to the same failure path as a refused allocation, before the
        // rounding below could overflow.
        if (length > std::numeric_limits<std::ptrdiff_t>::max() / 2) throw std::length_error("text viewer");
        // Rounding always goes up to the next granule, so the terminator has room: with granules
        // of 100, length 250 gives 300 bytes and length 300 gives 400.
        fresh.assign((length / g + 1) * g, '\0');
    } catch (const std::bad_alloc&) {
        fresh.clear();
    } catch (const std::length_error&) {
        fresh.clear();
    }
    // A buffer that was allocated holds at least one granule, so an empty one can only mean
    // failure.
    if (fresh.empty()) {
        ReportInfo("KagTextViewerAllocSpace failed to allocate space");
        return false;
    }
    return true;
}

// Puts the new buffer in place without carrying any text over, so a caller that wants to keep the
// text copies it beforehand. The old buffer ends up in the caller's vector and is freed with it.
void Install(KagTextViewer& viewer, std::vector<char>&& fresh)
{
    viewer.text.swap(fresh);
    viewer.capacity = viewer.text.size();  // only once the buffer is really there
}

// Works out where a scroll request leads, for either direction: p is the present position, n how
// much is in view and m the total. With p = 90, n = 20 and m = 100, a page down gives min(110, 80)
// = 80. A request not listed clears known and leaves the position alone.
int ScrolledPosition(unsigned request, int p, int n, int m, int thumb, bool& known)
{
    known = true;
    switch (request) {
    case plat::scroll::line_up: return p > 0 ? p - 1 : p;
    case plat::scroll::line_down: return p + n < m ? p + 1 : p;
    case plat::scroll::page_up: return std::max(0, p - n);
    case plat::scroll::page_down: return std::max(0, std::min(p + n, m - n));
    case plat::scroll::thumb_position: return thumb;
    case plat::scroll::top: return 0;
    case plat::scroll::bottom: return std::max(0, m - n);
    default: known = false; return p;
    }
}

// The lines in view, each from the left column on, the selected part of
// each on the selection's colours.
void Paint(plat::Window w, const KagTextViewer* viewer)
{
    // Painting is begun and ended even when there is no viewer or text, so the paint message is
    // answered in each case.
    DrawBeginPaint(w);
    if (viewer && !viewer->text.empty() && viewer->charCount > 0) {
        const KagTextViewer& v = *viewer;
        const plat::TextMetrics m = MetricsOf(&v);
        const plat::Font old = plat::select_font(gDrawDc, FontOf(&v));
        const int x = -v.leftColumn * m.average_width;
        // Dragging backwards leaves the anchor behind the end, so the two are put in order here.
        const std::size_t selFrom = std::min(v.selectionAnchor, v.selectionEnd);
        const std::size_t selTo = std::min(std::max(v.selectionAnchor, v.selectionEnd), v.charCount);
        plat::set_text_colour(gDrawDc, plat::rgb(0, 0, 0));
        plat::set_background_mode(gDrawDc, plat::BackgroundMode::transparent);
        // One line more than fits whole: a part of it may show.
        const std::vector<LineSpan> lines = LinesFrom(v, v.topLine, v.visibleLines + 2);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const LineSpan& line = lines[i];
            const int y = int(i) * m.height;
            // The very wide rectangle leaves room for a line of nearly any length.
            plat::draw_text(gDrawDc, std::string(v.text.data() + line.start, line.length),
                            {x, y, x + 1000000, y + m.height}, plat::text_expand_tabs | plat::text_no_clip);
            // The selection is cut down to this line. For a line at 10 with 5 characters and a
            // selection from 12 to 20, the marked part is 12 to 15, and the line end is marked as
            // well because 20 lies beyond 15.
            const std::size_t from = std::max(selFrom, line.start), to = std::min(selTo, line.start + line.length);
            // A selected line end shows as a little of the colour after the text.
            const bool end = selFrom <= line.start + line.length && selTo > line.start + line.length;
            if (from >= to && !end) continue;
            const int left = x + TextWidth(gDrawDc, v, line.start, from - line.start);
            const int right =
                left + (from < to ? TextWidth(gDrawDc, v, from, to - from) : 0) + (end ? m.average_width / 2 : 0);
            const plat::Brush navy = plat::create_solid_brush(plat::rgb(0, 0, 128));
            plat::fill_rect(gDrawDc, {left, y, right, y + m.height}, navy);
            plat::delete_object(navy);
            if (from < to) {
                // The selected characters are drawn a second time, in white over the bar just
                // filled; black is then restored for the next line.
                plat::set_text_colour(gDrawDc, plat::rgb(255, 255, 255));
                plat::text_out(gDrawDc, {left, y}, std::string(v.text.data() + from, to - from));
                plat::set_text_colour(gDrawDc, plat::rgb(0, 0, 0));
            }
        }
        // The drawing context gets its former font back before painting ends.
        plat::select_font(gDrawDc, old);
    }
    DrawEndPaint(w);
}

// The text offset under a point of the window: the character boundary
// nearest to it on the line it lies on.
std::size_t OffsetAt(const KagTextViewer& v, plat::Point p)
{
    const plat::TextMetrics m = MetricsOf(&v);
    if (m.height <= 0 || v.charCount == 0) return 0;
    // A point above the window counts as the line before the top one, which lets a drag scroll
    // upwards. It needs its own case because dividing a small negative y by the line height would
    // give 0.
    const int line = std::max(0, v.topLine + (p.y >= 0 ? p.y / m.height : -1));
    const std::vector<LineSpan> lines = LinesFrom(v, line, 1);
    if (lines.empty()) return v.charCount;  // below the last line: the end
    const LineSpan& span = lines.front();
    const int x = p.x + v.leftColumn * m.average_width;
    const plat::Dc dc = plat::get_dc(v.window);
    const plat::Font old = plat::select_font(dc, FontOf(&v));
    std::size_t k = 0;
    int before = 0;
    while (k < span.length) {
        // The width is measured from the start of the line each time, not summed from single
        // characters.
        const int after = TextWidth(dc, v, span.start, k + 1);
        // The boundary changes in the middle of a character: with characters 8 pixels wide, x = 3
        // stays before the first one and x = 5 falls after it.
        if (x < (before + after) / 2) break;
        before = after;
        ++k;
    }
    plat::select_font(dc, old);
    plat::release_dc(v.window, dc);
    return span.start + k;
}

// Scrolls so that the line holding the offset is in view.
void ShowOffset(KagTextViewer& v, std::size_t offset)
{
    // The number of line feeds before the offset is the number of its line, counted from 0.
    const int line =
        int(std::count(v.text.begin(), v.text.begin() + std::ptrdiff_t(std::min(offset, v.charCount)), '\n'));
    if (line < v.topLine) v.topLine = line;
    else if (v.visibleLines > 0 && line >= v.topLine + v.visibleLines) v.topLine = line - v.visibleLines + 1;
    ClampPositions(v);
}

void CopySelection(const KagTextViewer& v)
{
    const std::string text = KagTextViewerSelectedText(&v);
    // With nothing selected the clipboard keeps what it holds.
    if (text.empty()) return;
    if (!plat::clipboard_open()) {
        ShowErrorMsg(341);
        return;
    }
    plat::clipboard_empty();
    if (!plat::clipboard_set_text(text)) ShowErrorMsg(71);
    // The clipboard is closed whether or not the text could be set, since other programs cannot
    // open it until then.
    plat::clipboard_close();
}

// A size change keeps the end in view when it was there and every position
// within the new ranges.
void Resized(KagTextViewer& v)
{
    // Must be read before MeasureVisible changes the number of visible lines, or it would describe
    // the new size.
    const bool atEnd = v.topLine + v.visibleLines >= v.lineCount;
    const plat::Rect r = plat::get_window_rect(v.window);
    MeasureVisible(v, r.width(), r.height());
    TextViewerSetScrollRanges(&v);
    // This is negative when the text is shorter than the view; ClampPositions turns it into 0.
    if (atEnd) v.topLine = v.lineCount - v.visibleLines;
    ClampPositions(v);
}

}  // namespace

KagTextViewer* KagTextViewerOf(const KagParameter* record)
{
    if (!record || !record->view) return nullptr;
    // The record's pointer is compared with the live viewers and not followed, so one that matches
    // none of them gives null.
    for (const auto& v : gTextViewers)
        if (v.get() == record->view) return v.get();
    return nullptr;
}

int KagRegisterTextViewerClass()
{
    plat::WindowClass c;
    c.name = kClassName;
    c.procedure = SorTextViewerWndProc;
    c.style = plat::class_redraw_on_size;
    c.background = plat::stock_brush(plat::StockObject::white);
    plat::register_class(c);  // 0 when already registered: that class serves
    return 1;
}

int KagTextViewerCreate(KagParameter* record, plat::Window parent, int* width, int* height)
{
    if (!record) return 0;
    KagRegisterTextViewerClass();
    // The record's lengths are the design's pixels, so the window's width is
    // taken back to them.
    const int extent = plat::unscaled(plat::get_client_rect(parent).width());
    // A viewer wider than the window keeps its width (the caller sizes the
    // window from the results); otherwise it fills the window less 10 pixels.
    if (record->width + 10 < extent) record->width = extent - 10;
    plat::WindowSpec spec;
    spec.class_name = kClassName;
    spec.style =
        plat::style_child | plat::style_visible | plat::style_border | plat::style_hscroll | plat::style_vscroll;
    spec.x = plat::scaled(10);
    spec.y = plat::scaled(record->top);
    spec.width = plat::scaled(record->width);
    spec.height = plat::scaled(record->height);
    spec.parent = parent;
    spec.control_id = KagControlId(record);
    // Viewers whose windows went without a destroy message (a screen torn
    // down) must not answer for a new window that reuses the id.
    for (std::size_t i = gTextViewers.size(); i-- > 0;)
        if (!plat::is_window(gTextViewers[i]->window)) Forget(gTextViewers[i].get());
    auto viewer = std::make_unique<KagTextViewer>();
    viewer->window = plat::create_window(spec);
    // Nothing has been stored in the record's control and view or in the list yet, so a failed
    // window leaves only the local viewer to be freed.
    if (!viewer->window) return 0;
    MeasureVisible(*viewer, spec.width, spec.height);
    record->control = viewer->window;
    record->view = viewer.get();
    // Moving the owner into the list does not move the viewer itself, so the pointer just stored
    // in the record stays good.
    gTextViewers.push_back(std::move(viewer));
    // Has to follow the two steps above, because it finds the viewer through the record and the
    // list.
    KagTextViewerClearText(record);
    // The extra 20 is the left offset of 10 and the same again on the right; the height reported
    // is the viewer's bottom edge in the parent.
    if (width) *width = plat::scaled(record->width + 20);
    if (height) *height = spec.y + spec.height;
    return 1;
}

void KagTextViewerClearText(KagParameter* record)
{
    KagTextViewer* v = Checked(record, "KagTextViewerClearText");
    if (!v) return;
    v->text = {};
    // Capacity 0 makes the next text allocate a buffer, even an empty text, as length + 1 is then
    // not below it.
    v->capacity = 0;
    v->charCount = 0;
    v->topLine = v->leftColumn = v->lineCount = v->longestLine = 0;
    v->selectionAnchor = v->selectionEnd = 0;
    // The widths measured so far belong to the old text, so measuring must start again at 0.
    v->proseMeasured = 0;
    v->proseWidest = 0;
    plat::set_scroll_range(v->window, plat::Bar::horizontal, 0, 0, false);
    plat::set_scroll_range(v->window, plat::Bar::vertical, 0, 0, false);
    TextViewerRedraw(record);
}

int KagTextViewerAllocSpace(KagTextViewer* viewer, std::size_t length)
{
    if (!viewer) return 0;
    std::vector<char> fresh;
    // The request is raised to the present text's length, so the copy below always fits. The new
    // buffer is filled with zeros, which also terminates the copied text.
    if (!Allocate(*viewer, std::max(length, viewer->charCount), fresh)) return 0;
    if (viewer->charCount) std::memcpy(fresh.data(), viewer->text.data(), viewer->charCount);
    Install(*viewer, std::move(fresh));
    return 1;
}

int KagTextViewerReplaceText(KagParameter* record, const char* text)
{
    KagTextViewer* v = Checked(record, "KagTextViewerReplaceText");
    if (!v) return 0;
    const std::size_t length = text ? std::strlen(text) : 0;
    // The extra 1 is for the terminator. A buffer that is large enough is used again, so replacing
    // a long text by a short one does not shrink it.
    if (length + 1 >= v->capacity) {
        std::vector<char> fresh;
        if (!Allocate(*v, length, fresh)) return 0;  // the old text stays
        Install(*v, std::move(fresh));
    }
    // The text must not lie in the viewer's own buffer, which may just have been exchanged and
    // which memcpy must not overlap.
    if (length) std::memcpy(v->text.data(), text, length);
    v->text[length] = '\0';
    v->charCount = length;
    v->selectionAnchor = v->selectionEnd = 0;
    v->proseMeasured = 0;
    v->proseWidest = 0;
    // Nothing is repainted here; TextViewerRedraw does that.
    TextViewerSetScrollRanges(v);
    return 1;
}

int KagTextViewerAppendText(KagParameter* record, const char* text)
{
    KagTextViewer* v = Checked(record, "KagTextViewerAppendText");
    if (!v) return 0;
    const std::size_t length = text ? std::strlen(text) : 0;
    // Space is requested only when the present buffer is too small. If that fails, the old text is
    // untouched.
    if (v->charCount + length + 1 >= v->capacity && !KagTextViewerAllocSpace(v, v->charCount + length)) return 0;
    if (length) std::memcpy(v->text.data() + v->charCount, text, length);
    v->charCount += length;
    v->text[v->charCount] = '\0';
    // Compared with the line count from before the addition, which the next call renews.
    const bool atEnd = v->topLine + v->visibleLines >= v->lineCount;
    TextViewerSetScrollRanges(v);
    // The view follows new text only if its end was showing. With 20 lines all in view, adding 5
    // moves the top line from 0 to 5, while a reader who has scrolled up stays in place.
    if (atEnd && v->topLine + v->visibleLines < v->lineCount) {
        v->topLine = v->lineCount - v->visibleLines;
        plat::set_scroll_position(v->window, plat::Bar::vertical, v->topLine, false);
    }
    return 1;
}

void TextViewerSetScrollRanges(KagTextViewer* v)
{
    if (!v) return;
    int lines = 0, longest = 0, current = 0;
    for (std::size_t i = 0; i < v->charCount; ++i) {
        if (v->text[i] == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else {
            ++current;
        }
    }
    // A last line without a line feed counts too: "a\nb" has two lines and "a\n" has one, the same
    // count that LinesFrom arrives at.
    if (v->charCount && v->text[v->charCount - 1] != '\n') ++lines;
    longest = std::max(longest, current);
    // In the proportional font a line's characters are not its columns:
    // the longest line is the widest, in average character widths. Only the
    // lines not measured before are: appending never changes a whole line.
    if (v->prose && plat::is_window(v->window)) {
        // At least 1, since the widths below are divided by it.
        const int cw = std::max(1, MetricsOf(v).average_width);
        const plat::Dc dc = plat::get_dc(v->window);
        const plat::Font old = plat::select_font(dc, FontOf(v));
        // A mark beyond the end of the text cannot belong to it, so everything is measured again.
        if (v->proseMeasured > v->charCount) {
            v->proseMeasured = 0;
            v->proseWidest = 0;
        }
        int widest = v->proseWidest;
        std::size_t start = v->proseMeasured;
        while (start < v->charCount) {
            std::size_t end = start;
            while (end < v->charCount && v->text[end] != '\n') ++end;
            std::size_t shown = end - start;
            if (shown && v->text[end - 1] == '\r') --shown;
            // Rounded up to whole columns: 83 pixels at 8 per column make 11, so that the end of
            // the line can be scrolled into view.
            widest = std::max(widest, (TextWidth(dc, *v, start, shown) + cw - 1) / cw);
            if (end == v->charCount) break;  // the last line may grow yet
            // The mark moves only past lines that have ended, so the next call resumes at the
            // start of the first unfinished one.
            v->proseMeasured = start = end + 1;
            v->proseWidest = widest;
        }
        longest = widest;
        plat::select_font(dc, old);
        plat::release_dc(v->window, dc);
    }
    v->lineCount = lines;
    v->longestLine = longest;
    // The range is that of the first column or line shown, not of the whole text: 100 lines with
    // 20 visible scroll from 0 to 80.
    plat::set_scroll_range(v->window, plat::Bar::horizontal, 0, std::max(0, longest - v->visibleColumns), false);
    plat::set_scroll_range(v->window, plat::Bar::vertical, 0, std::max(0, lines - v->visibleLines), false);
}

void TextViewerRedraw(KagParameter* record)
{
    KagTextViewer* v = KagTextViewerOf(record);
    // A viewer can still be listed after its window has gone without a destroy message.
    if (!v || !plat::is_window(v->window)) return;
    Repaint(v->window);
}

void KagTextViewerUseProseFont(KagParameter* record)
{
    KagTextViewer* v = KagTextViewerOf(record);
    if (!v || v->prose) return;
    v->prose = true;
    v->proseMeasured = 0;
    v->proseWidest = 0;
    // Lines and columns in view depend on the font, so they are measured again as after a size
    // change.
    Resized(*v);
    Repaint(v->window);
}

std::string KagTextViewerSelectedText(const KagTextViewer* v)
{
    if (!v) return {};
    // Both ends are held to the text's length. An anchor of 9 and an end of 4 select characters 4
    // to 8.
    const std::size_t from = std::min({v->selectionAnchor, v->selectionEnd, v->charCount});
    const std::size_t to = std::min(std::max(v->selectionAnchor, v->selectionEnd), v->charCount);
    return from < to ? std::string(v->text.data() + from, to - from) : std::string();
}

plat::Result SorTextViewerWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    KagTextViewer* v = ViewerOfWindow(w);
    switch (message) {
    case plat::msg::paint: Paint(w, v); return 0;
    case plat::msg::vscroll:
    case plat::msg::hscroll: {
        if (!v) break;
        const bool vertical = message == plat::msg::vscroll;
        // A reference, so that the one piece of code below moves either the top line or the left
        // column.
        int& p = vertical ? v->topLine : v->leftColumn;
        const int n = vertical ? v->visibleLines : v->visibleColumns;
        const int m = vertical ? v->lineCount : v->longestLine;
        bool known = false;
        // The low half of the parameter is the kind of request, the high half the position of a
        // dragged thumb.
        const int next = ScrolledPosition(plat::low_half(wparam), p, n, m, int(plat::high_half(wparam)), known);
        if (!known) return 0;
        p = next;
        plat::set_scroll_position(w, vertical ? plat::Bar::vertical : plat::Bar::horizontal, p, true);
        Repaint(w);
        return 0;
    }
    case plat::msg::size:
        if (!v) break;
        Resized(*v);
        Repaint(w);
        return 0;
    case plat::msg::left_down: {
        if (!v) break;
        plat::set_focus(w);
        // With the mouse captured, moves keep arriving when a drag leaves the window.
        plat::set_capture(w);
        v->selectionEnd = OffsetAt(*v, plat::param_point(lparam));
        // With Shift held the old anchor stays, so the click extends the selection.
        if (!(wparam & plat::mouse_shift)) v->selectionAnchor = v->selectionEnd;
        Repaint(w);
        return 0;
    }
    case plat::msg::mouse_move:
        if (!v || plat::get_capture() != w || !(wparam & plat::mouse_left)) break;
        v->selectionEnd = OffsetAt(*v, plat::param_point(lparam));
        // Runs before the repaint, so that a drag past the edge scrolls and selects in one step.
        ShowOffset(*v, v->selectionEnd);
        Repaint(w);
        return 0;
    case plat::msg::left_up:
        if (plat::get_capture() == w) plat::release_capture();
        return 0;
    case plat::msg::copy:
        if (v) CopySelection(*v);
        return 0;
    case plat::msg::key_down: {
        if (!v) break;
        const bool ctrl = plat::key_is_down(plat::key::control);
        if (ctrl && (wparam == 'C' || wparam == plat::key::insert)) {
            CopySelection(*v);
            return 0;
        }
        if (ctrl && (wparam == plat::key::home || wparam == plat::key::end)) {
            const bool home = wparam == plat::key::home;
            // May be negative for a short text; ClampPositions corrects it and also moves the
            // bars.
            v->topLine = home ? 0 : v->lineCount - v->visibleLines;
            v->leftColumn = 0;
            ClampPositions(*v);
            Repaint(w);
            return 0;
        }
        break;
    }
    case plat::msg::destroy:
        // The viewer is freed here, and the default handling that follows uses only the window.
        if (v) Forget(v);
        break;
    default: break;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}
