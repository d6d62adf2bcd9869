/*
 * Turns a view record's layout units and its window's size into a pixel rectangle, then has that
 * kind of view build its windows there. KagCreateViewControl chooses by the binding's type; each
 * creator looks up the extent, computes a Place and passes it to its "At" function, whose result
 * it returns. No state is kept between calls, and the records are only read here.
 */
#include "views/view_factory.h"

#include <algorithm>

#include "gui/control_factory.h"
#include "gui/window_list.h"
#include "platform/window.h"
#include "views/bar_chart.h"
#include "views/canvas_view.h"
#include "views/graph_view.h"
#include "views/matrix_view.h"

namespace {

struct Place {
    int x = 0, y = 0, width = 0, height = 0;
};

// Graphs, bar charts and canvases fill their window from (left, top) to
// right and bottom offsets inside the window's edges.
Place FillingPlace(const KagParameter* r, int w, int h)
{
    // The right and bottom values are insets from the far edges, not sizes: in a window 400 pixels
    // wide, 10 on the left and 20 on the right leave 370.
    Place p;
    p.x = KagUnitsX(r->left);
    p.y = KagUnitsY(r->top);
    p.width = w - p.x - KagUnitsX(r->right);
    p.height = h - p.y - KagUnitsY(r->bottom);
    return p;
}

// A matrix asks for its own size, stretched with its window along an axis
// whose two anchors differ.
Place MatrixPlace(const KagParameter* r, int w, int h)
{
    Place p;
    p.x = KagUnitsX(r->left);
    p.y = KagUnitsY(r->top);
    p.width = KagUnitsX(r->width);
    p.height = KagUnitsY(r->height);
    // Anchors act as fractions of the window: 0 and 1 in a window 500 wide, with 10 on the left
    // and 20 on the right, give 470. Equal anchors keep the record's own width.
    if (r->leftAnchor != r->rightAnchor) p.width = int(w * (r->rightAnchor - r->leftAnchor)) - p.x - KagUnitsX(r->right);
    if (r->topAnchor != r->bottomAnchor) p.height = int(h * (r->bottomAnchor - r->topAnchor)) - p.y - KagUnitsY(r->bottom);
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

} // namespace

// Reports the window's extent grown to the matrix's far edge: a matrix at 10 and 400 wide in a
// window of 300 answers 410. The other creators report the extent unchanged.
int MatrixCreateWindows(KagParameter* r, plat::Window parent, int* width, int* height)
{
    if (!r) return 0;
    int w = 0, h = 0;
    WindowExtent(r, parent, &w, &h);
    const Place p = MatrixPlace(r, w, h);
    if (width) *width = std::max(w, p.x + p.width);
    if (height) *height = std::max(h, p.y + p.height);
    return MatrixCreateWindowsAt(r, parent, p.x, p.y, p.width, p.height);
}

// The place is computed from the extent read back through the two pointers, so pass both; a null
// one counts as an extent of 0.
int CreateGraphControl(KagParameter* r, plat::Window parent, int* width, int* height)
{
    if (!r) return 0;
    WindowExtent(r, parent, width, height);
    const Place p = FillingPlace(r, width ? *width : 0, height ? *height : 0);
    return CreateGraphControlAt(r, parent, p.x, p.y, p.width, p.height);
}

int BarChartCreateWindows(KagParameter* r, plat::Window parent, int* width, int* height)
{
    if (!r) return 0;
    WindowExtent(r, parent, width, height);
    const Place p = FillingPlace(r, width ? *width : 0, height ? *height : 0);
    return BarChartCreateWindowsAt(r, parent, p.x, p.y, p.width, p.height);
}

int KagCreateCanvas(KagParameter* r, plat::Window parent, int* width, int* height)
{
    if (!r) return 0;
    WindowExtent(r, parent, width, height);
    const Place p = FillingPlace(r, width ? *width : 0, height ? *height : 0);
    return KagCreateCanvasAt(r, parent, p.x, p.y, p.width, p.height);
}

bool KagIsViewType(int type)
{
    return type == kKaGraph || type == kKaCanvas || type == kKaMatrix || type == kKaBarChart;
}

int KagCreateViewControl(KagParameter* r, plat::Window parent)
{
    if (!r || !r->binding || !KagIsViewType(r->binding->type)) return 1;
    int w = 0, h = 0;
    switch (r->binding->type) {
    case kKaMatrix: return MatrixCreateWindows(r, parent, &w, &h);
    case kKaGraph: return CreateGraphControl(r, parent, &w, &h);
    case kKaBarChart: return BarChartCreateWindows(r, parent, &w, &h);
    // The type check above leaves canvases alone for this case. A type added to KagIsViewType
    // needs its own case here, or it is made as a canvas.
    default: return KagCreateCanvas(r, parent, &w, &h);
    }
}
