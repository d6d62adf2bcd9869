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
#include "platform/metrics.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "views/draw_helpers.h"

namespace {

constexpr const char* kClassName = "SORVEXTEXTVIEWER";

// The viewers alive; a viewer goes with its window.
std::vector<std::unique_ptr<KagTextViewer>> gTextViewers;

KagTextViewer* ViewerOfWindow(plat::Window w)
{
    for (const auto& v : gTextViewers)
        if (v->window == w) return v.get();
    return nullptr;
}

void Forget(KagTextViewer* viewer)
{
    for (const auto& record : gKagParameters)
        if (record->view == viewer) record->view = nullptr;
    std::erase_if(gTextViewers, [viewer](const auto& v) { return v.get() == viewer; });
}

plat::TextMetrics FixedMetrics() { return plat::font_metrics(plat::stock_font(plat::StockFont::fixed)); }

// The viewer of a record of the right type; otherwise the error naming the caller.
KagTextViewer* Checked(KagParameter* record, const char* function)
{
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
        if (length > std::numeric_limits<std::ptrdiff_t>::max() / 2) throw std::length_error("text viewer");
        fresh.assign((length / g + 1) * g, '\0');
    } catch (const std::bad_alloc&) {
        fresh.clear();
    } catch (const std::length_error&) {
        fresh.clear();
    }
    if (fresh.empty()) {
        ReportInfo("KagTextViewerAllocSpace failed to allocate space");
        return false;
    }
    return true;
}

void Install(KagTextViewer& viewer, std::vector<char>&& fresh)
{
    viewer.text.swap(fresh);
    viewer.capacity = viewer.text.size();  // only once the buffer is really there
}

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

void Paint(plat::Window w, const KagTextViewer* viewer)
{
    DrawBeginPaint(w);
    if (viewer && !viewer->text.empty() && viewer->charCount > 0) {
        const plat::TextMetrics m = FixedMetrics();
        const plat::Font old = plat::select_font(gDrawDc, plat::stock_font(plat::StockFont::fixed));
        const int x = -viewer->leftColumn * m.average_width;
        const int y = -viewer->topLine * m.height;
        plat::set_text_colour(gDrawDc, plat::rgb(0, 0, 0));
        plat::set_background_mode(gDrawDc, plat::BackgroundMode::transparent);
        plat::draw_text(gDrawDc, std::string(viewer->text.data(), viewer->charCount), {x, y, x + 1000000, y + 1000000},
                        plat::text_expand_tabs | plat::text_no_clip);
        plat::select_font(gDrawDc, old);
    }
    DrawEndPaint(w);
}

}  // namespace

KagTextViewer* KagTextViewerOf(const KagParameter* record)
{
    if (!record || !record->view) return nullptr;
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
    const int extent = plat::get_client_rect(parent).width();
    // A viewer wider than the window keeps its width (the caller sizes the
    // window from the results); otherwise it fills the window less 10 pixels.
    if (record->width + 10 < extent) record->width = extent - 10;
    plat::WindowSpec spec;
    spec.class_name = kClassName;
    spec.style =
        plat::style_child | plat::style_visible | plat::style_border | plat::style_hscroll | plat::style_vscroll;
    spec.x = plat::scaled(10);
    spec.y = plat::scaled(record->top);
    spec.width = record->width;
    spec.height = plat::scaled(record->height);
    spec.parent = parent;
    spec.control_id = KagControlId(record);
    // Viewers whose windows went without a destroy message (a screen torn
    // down) must not answer for a new window that reuses the id.
    for (std::size_t i = gTextViewers.size(); i-- > 0;)
        if (!plat::is_window(gTextViewers[i]->window)) Forget(gTextViewers[i].get());
    auto viewer = std::make_unique<KagTextViewer>();
    viewer->window = plat::create_window(spec);
    if (!viewer->window) return 0;
    const plat::TextMetrics m = FixedMetrics();
    const int bar = plat::system_metric(plat::Metric::scroll_bar_thickness);
    viewer->visibleLines = m.height > 0 ? (record->height - bar) / m.height : 0;
    viewer->visibleColumns = m.average_width > 0 ? (record->width - bar) / m.average_width : 0;
    record->control = viewer->window;
    record->view = viewer.get();
    gTextViewers.push_back(std::move(viewer));
    KagTextViewerClearText(record);
    if (width) *width = record->width + 20;
    if (height) *height = spec.y + spec.height;
    return 1;
}

void KagTextViewerClearText(KagParameter* record)
{
    KagTextViewer* v = Checked(record, "KagTextViewerClearText");
    if (!v) return;
    v->text = {};
    v->capacity = 0;
    v->charCount = 0;
    v->topLine = v->leftColumn = v->lineCount = v->longestLine = 0;
    plat::set_scroll_range(v->window, plat::Bar::horizontal, 0, 0, false);
    plat::set_scroll_range(v->window, plat::Bar::vertical, 0, 0, false);
    TextViewerRedraw(record);
}

int KagTextViewerAllocSpace(KagTextViewer* viewer, std::size_t length)
{
    if (!viewer) return 0;
    std::vector<char> fresh;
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
    if (length + 1 >= v->capacity) {
        std::vector<char> fresh;
        if (!Allocate(*v, length, fresh)) return 0;  // the old text stays
        Install(*v, std::move(fresh));
    }
    if (length) std::memcpy(v->text.data(), text, length);
    v->text[length] = '\0';
    v->charCount = length;
    TextViewerSetScrollRanges(v);
    return 1;
}

int KagTextViewerAppendText(KagParameter* record, const char* text)
{
    KagTextViewer* v = Checked(record, "KagTextViewerAppendText");
    if (!v) return 0;
    const std::size_t length = text ? std::strlen(text) : 0;
    if (v->charCount + length + 1 >= v->capacity && !KagTextViewerAllocSpace(v, v->charCount + length)) return 0;
    if (length) std::memcpy(v->text.data() + v->charCount, text, length);
    v->charCount += length;
    v->text[v->charCount] = '\0';
    const bool atEnd = v->topLine + v->visibleLines >= v->lineCount;
    TextViewerSetScrollRanges(v);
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
    if (v->charCount && v->text[v->charCount - 1] != '\n') ++lines;
    longest = std::max(longest, current);
    v->lineCount = lines;
    v->longestLine = longest;
    plat::set_scroll_range(v->window, plat::Bar::horizontal, 0, std::max(0, longest - v->visibleColumns), false);
    plat::set_scroll_range(v->window, plat::Bar::vertical, 0, std::max(0, lines - v->visibleLines), false);
}

void TextViewerRedraw(KagParameter* record)
{
    KagTextViewer* v = KagTextViewerOf(record);
    if (!v || !plat::is_window(v->window)) return;
    plat::invalidate(v->window, true);
    plat::update_window(v->window);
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
        int& p = vertical ? v->topLine : v->leftColumn;
        const int n = vertical ? v->visibleLines : v->visibleColumns;
        const int m = vertical ? v->lineCount : v->longestLine;
        bool known = false;
        const int next = ScrolledPosition(plat::low_half(wparam), p, n, m, int(plat::high_half(wparam)), known);
        if (!known) return 0;
        p = next;
        plat::set_scroll_position(w, vertical ? plat::Bar::vertical : plat::Bar::horizontal, p, true);
        plat::invalidate(w, true);
        plat::update_window(w);
        return 0;
    }
    case plat::msg::destroy:
        if (v) Forget(v);
        break;
    default: break;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}
