#include "gui/view_factory.h"

#include <algorithm>

#include "gui/anchored_layout.h"
#include "gui/layout_units.h"
#include "gui/window_list.h"
#include "platform/display_scale.h"
#include "platform/window.h"
#include "views/bar_chart.h"
#include "views/canvas_view.h"
#include "views/graph_view.h"
#include "views/matrix_view.h"
#include "views/scatter_view.h"
#include "views/view_frame.h"

namespace {

struct Place {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where a view opens in a window of w by h pixels: where the anchored layout
// would put it; a canvas without anchors takes the size its record gives (so
// that the panel's buttons below it lie beside it, not on it) or, without
// one, fills its window from (left, top); and a matrix keeps the size it asks
// for along an axis that does not follow the window.
Place CreationPlace(const KagParameter* r, int w, int h)
{
    Place p;
    KagViewPlace anchored;
    if (!KagAnchoredPlace(*r, w, h, anchored)) {
        p.x = KagUnitsX(r->left);
        p.y = KagUnitsY(r->top);
        p.width = r->width > 0 ? KagUnitsX(r->width) : std::max(0, w - p.x);
        p.height = r->height > 0 ? KagUnitsY(r->height) : std::max(0, h - p.y);
        return p;
    }
    p = {anchored.x, anchored.y, anchored.width, anchored.height};
    if (!anchored.widthFollows) p.width = KagUnitsX(r->width);
    if (!anchored.heightFollows) p.height = KagUnitsY(r->height);
    return p;
}

// The stored size of the record's window (the parent's client area when the
// window list knows none).
void WindowExtent(const KagParameter* r, plat::Window parent, int* width, int* height)
{
    int w = 0, h = 0;
    if (!KagWindowExtent(r->location, w, h)) {
        const plat::Rect client = plat::get_client_rect(parent);
        w = client.width(), h = client.height();
    }
    if (width) *width = w;
    if (height) *height = h;
}

// Creates a view at the place its record asks for inside the stored size of
// its window, which it reports.
using CreateViewAt = int (*)(KagParameter* r, plat::Window parent, int x, int y, int width, int height);
int CreateAtRecordPlace(KagParameter* r, plat::Window parent, int* width, int* height, CreateViewAt create)
{
    if (!r) return 0;
    WindowExtent(r, parent, width, height);
    const Place p = CreationPlace(r, width ? *width : 0, height ? *height : 0);
    return create(r, parent, p.x, p.y, p.width, p.height);
}

}  // namespace

int MatrixCreateWindows(KagParameter* r, plat::Window parent, int* width, int* height)
{
    if (!r) return 0;
    int w = 0, h = 0;
    WindowExtent(r, parent, &w, &h);
    const Place p = CreationPlace(r, w, h);
    if (width) *width = std::max(w, p.x + p.width);
    if (height) *height = std::max(h, p.y + p.height);
    return MatrixCreateWindowsAt(r, parent, p.x, p.y, p.width, p.height);
}

int CreateGraphControl(KagParameter* r, plat::Window parent, int* width, int* height)
{
    return CreateAtRecordPlace(r, parent, width, height, GraphCreateWindowsAt);
}

int BarChartCreateWindows(KagParameter* r, plat::Window parent, int* width, int* height)
{
    return CreateAtRecordPlace(r, parent, width, height, BarChartCreateWindowsAt);
}

int ScatterCreateWindows(KagParameter* r, plat::Window parent, int* width, int* height)
{
    return CreateAtRecordPlace(r, parent, width, height, ScatterCreateWindowsAt);
}

int KagCreateCanvas(KagParameter* r, plat::Window parent, int* width, int* height)
{
    return CreateAtRecordPlace(r, parent, width, height, KagCreateCanvasAt);
}

bool KagIsViewType(int type)
{
    return type == kKaGraph || type == kKaCanvas || type == kKaMatrix || type == kKaBarChart || type == kKaScatter;
}

int KagCreateViewControl(KagParameter* r, plat::Window parent)
{
    if (!r || !r->binding || !KagIsViewType(r->binding->type)) return 1;
    int w = 0, h = 0;
    switch (r->binding->type) {
    case kKaMatrix: return MatrixCreateWindows(r, parent, &w, &h);
    case kKaGraph: return CreateGraphControl(r, parent, &w, &h);
    case kKaBarChart: return BarChartCreateWindows(r, parent, &w, &h);
    case kKaScatter: return ScatterCreateWindows(r, parent, &w, &h);
    default: return KagCreateCanvas(r, parent, &w, &h);
    }
}

namespace {

// Moves a view's frame to its new place and keeps the size it now has in
// the view's state (the canvas calls its frame window, the charts frame).
template <class View>
void MoveViewFrame(View* v, plat::Window frame, const KagViewPlace& p)
{
    plat::move_window(frame, p.x, p.y, p.width, p.height, true);
    v->width = p.width;
    v->height = p.height;
}

// What a resized window asks of each kind of view: its new place, then its
// own layout over the new size.
void PlaceGraph(KagParameter* r, const KagViewPlace& p)
{
    GraphView* v = GraphViewOf(r);
    if (!v) return;
    MoveViewFrame(v, v->frame, p);
    GraphDrawAxes(r);
    GraphLayout(v);
    GraphSetScrollRanges(r);
    plat::invalidate(v->frame, true);
}

void PlaceScatter(KagParameter* r, const KagViewPlace& p)
{
    ScatterView* v = ScatterViewOf(r);
    if (!v) return;
    MoveViewFrame(v, v->frame, p);
    ScatterRefresh(r);
}

void PlaceBarChart(KagParameter* r, const KagViewPlace& p)
{
    BarChartView* v = BarChartViewOf(r);
    if (!v) return;
    MoveViewFrame(v, v->frame, p);
    v->x = p.x;
    BarChartLayout(r);
    plat::invalidate(v->frame, true);
}

void PlaceCanvas(KagParameter* r, const KagViewPlace& p)
{
    CanvasState* s = CanvasStateOf(r);
    if (!s) return;
    MoveViewFrame(s, s->window, p);
    s->top = p.y;
    const CanvasView* table = CanvasViewOf(r);
    const KagCanvasButtonsX at = KagCanvasButtonPositions(p.width, table && table->xExtent != 0);
    const int top = plat::scaled(2);
    if (s->statButton) PlaceViewToolButton(s->statButton, at.stat, top);
    if (s->fileButton) PlaceViewToolButton(s->fileButton, at.file, top);
    if (s->clipButton) PlaceViewToolButton(s->clipButton, at.clip, top);
    plat::invalidate(s->window, true);
}

void PlaceMatrix(KagParameter* r, const KagViewPlace& p)
{
    MatrixView* v = MatrixViewOf(r);
    if (!v) return;
    v->x = p.x;
    v->y = p.y;
    if (p.widthFollows) v->availableWidth = p.width;
    if (p.heightFollows) v->availableHeight = p.height;
    MatrixRefresh(r);
}

}  // namespace

void KagInstallViewPlacers()
{
    KagSetViewPlacer(kKaGraph, PlaceGraph);
    KagSetViewPlacer(kKaBarChart, PlaceBarChart);
    KagSetViewPlacer(kKaScatter, PlaceScatter);
    KagSetViewPlacer(kKaCanvas, PlaceCanvas);
    KagSetViewPlacer(kKaMatrix, PlaceMatrix);
}
