// The network diagram: every layer as a grid of unit markers, every unit
// joined to every unit of the layer before, and the variables' pins beside
// the input and output layers. Sizes follow the canvas; a layer with more
// rows than fit shows its first and last rows around three dots.
#include <algorithm>
#include <new>

#include "analysis/analysis_services.h"
#include "analysis/net_display.h"
#include "engine/core/report.h"
#include "engine/network/conversion_tables.h"
#include "engine/network/network.h"
#include "gui/registry_settings.h"
#include "platform/display_scale.h"
#include "views/canvas_view.h"
#include "views/draw_helpers.h"

CanvasView gNetDisplayView;

namespace {

// The diagram's lengths: the design's pixels at the desktop's scale.
int TitleHeight() { return plat::scaled(20); }
int PinTick() { return plat::scaled(8); }
int PinReach() { return plat::scaled(16); }
int PinRadius() { return plat::scaled(4); }
int DotRadius() { return plat::scaled(2); }

int Width(const Layer& layer) { return std::max(layer.width, 1); }
// Rounds up so that every unit has a place: 7 units at width 3 give (7 + 2) / 3 = 3 rows. Width is
// at least 1, so the division is defined.
int GridRows(const Layer& layer) { return (layer.units + Width(layer) - 1) / Width(layer); }

// The shown row of a grid row, or -1 when it is elided.
int ShownRowOf(const NetDisplayLayout& d, int l, int q)
{
    const int grid = d.gridRows[l], shown = d.shownRows[l], e = d.elisionRow[l];
    if (e < 0) return q;
    if (q < e) return q;
    // With 20 grid rows, 9 shown and the dots at row 4, the last 9 - 4 - 1 = 4 rows stay visible:
    // row 16 moves up by 11 to row 5, and rows 4 to 15 answer -1.
    if (q >= grid - (shown - e - 1)) return q - (grid - shown);
    return -1;
}

// The inverse of ShownRowOf for visible rows: with 20 grid rows, 9 shown and the dots at row 4,
// row 5 gives 16. The dots' own row gives 4, the first grid row left out.
int GridRowOf(const NetDisplayLayout& d, int l, int r)
{
    return d.elisionRow[l] >= 0 && r > d.elisionRow[l] ? r + d.gridRows[l] - d.shownRows[l] : r;
}

int RowY(const NetDisplayLayout& d, int l, int r) { return d.yTop[l] + TitleHeight() + r * d.pitch; }

// Pins of variables covering `cover[v]` consecutive grid rows of layer l
// from row 0, on the side `x` (the layer's edge) towards `dir` (-1 left).
void PlacePins(NetDisplayLayout& d, int l, int x, int dir, const std::vector<int>& cover, int tickedUnits)
{
    const int shown = d.shownRows[l], e = d.elisionRow[l];
    for (int r = 0; r < shown; ++r) {
        // A grid row serves as a unit number here, which holds because the callers pass only
        // layers one column wide.
        if (r == e || GridRowOf(d, l, r) >= tickedUnits) continue;
        const int y = RowY(d, l, r);
        d.pinLines.push_back({x, y, x + dir * PinTick(), y});
    }
    const int tick = x + dir * PinTick(), reach = x + dir * PinReach();
    int q = 0;
    for (int k : cover) {
        const int firstGrid = q, lastGrid = q + k - 1;
        // Advances before any skip, so the variables that follow keep their own rows.
        q += k;
        if (k < 1) continue;
        int first = ShownRowOf(d, l, firstGrid), last = ShownRowOf(d, l, lastGrid);
        if (first < 0 && last < 0) continue;  // wholly elided
        // At most one end is elided from here on: a span that starts among the hidden rows begins
        // just below the dots, and one that ends there stops just above them.
        if (first < 0) first = e + 1;
        if (last < 0) last = e - 1;
        if (first >= shown || last < 0) continue;
        if (k == 1) {
            const int y = RowY(d, l, first);
            d.pinLines.push_back({tick, y, reach, y});
            d.pinCircles.push_back({reach, y, 0, 0});
            continue;
        }
        d.pinLines.push_back({tick, RowY(d, l, first), tick, RowY(d, l, last)});
        // Multiplying before halving puts the stem of an even span between two rows: rows 0 and 1
        // at pitch 30 give 15, not 0.
        const int ym = ((first + last) * d.pitch) / 2 + d.yTop[l] + TitleHeight();
        d.pinLines.push_back({tick, ym, reach, ym});
        d.pinCircles.push_back({reach, ym, 0, 0});
    }
}

}  // namespace

NetDisplayLayout NetDisplayPlace(const Network& net, int W, int canvasHeight)
{
    NetDisplayLayout d;
    const int H = canvasHeight - TitleHeight();
    const int L = net.LayerCount();
    if (L < 1 || H < plat::scaled(30) || W < plat::scaled(50)) return d;
    d.drawn = true;

    int sumW = 0, mostGrid = 0;
    for (const Layer& layer : net.layers) {
        sumW += Width(layer);
        d.gridRows.push_back(GridRows(layer));
        mostGrid = std::max(mostGrid, d.gridRows.back());
    }
    // Counts the rows that fit at 18 pixels each, the pitch of the smallest unit (3 * 6): before
    // scaling, H = 400 gives 360 / 18 = 20.
    const int F = std::max((H - plat::scaled(40)) / plat::scaled(18), 1);
    d.mostRows = F;
    // The layer with the most rows sets the half-size, a third of the pitch: H = 400 and 16 rows
    // give 360 / 45 = 8. A single row has no gap to divide by and takes the upper bound.
    int sh = mostGrid <= 1 ? plat::scaled(10) : (H - plat::scaled(40)) / ((mostGrid - 1) * 3);
    sh = std::clamp(sh, plat::scaled(6), plat::scaled(10));
    const int across = (L - 1) * 2 + sumW;
    int sw = across == 0 ? 1 : (W - plat::scaled(40)) / (across * 3);
    sw = std::max(sw, plat::scaled(6));
    const int s = std::min(sh, sw), p = 3 * s;
    d.half = s;
    d.pitch = p;
    // What the columns leave free is shared among the gaps; a single layer has none, so the
    // division is skipped.
    int g = L == 1 ? plat::scaled(30) : (W - plat::scaled(40) - across * p) / (L - 1);
    g = std::clamp(g, plat::scaled(30), plat::scaled(150));
    // Layers of 1, 4 and 1 columns hold 6 - 3 = 3 steps inside layers and 2 gaps: pitch 24 and gap
    // 100 give 72 + 200 = 272.
    d.total = (sumW - L) * p + (L - 1) * g;

    int x = (W - d.total) / 2;
    for (int l = 0; l < L; ++l) {
        const int R = d.gridRows[l];
        const int S = R <= F ? R : F;
        d.firstX.push_back(x);
        d.shownRows.push_back(S);
        d.elisionRow.push_back(R <= F ? -1 : F / 2);
        d.yTop.push_back((H - (S - 1) * p) / 2);
        x += (Width(net.layers[l]) - 1) * p + g;
    }

    // Markers, layer by layer, column by column.
    std::vector<std::vector<int>> drawnOf(static_cast<std::size_t>(L));
    for (int l = 0; l < L; ++l) {
        const Layer& layer = net.layers[l];
        const int R = d.gridRows[l];
        for (int c = 0; c < Width(layer); ++c) {
            for (int r = 0; r < d.shownRows[l]; ++r) {
                const bool elided = r == d.elisionRow[l];
                const int q = GridRowOf(d, l, r);
                // Units run down each column: with 7 units in 3 columns of 3 rows, the last column
                // starts at unit 6, and the places for 7 and 8 stay empty.
                const int unit = c * R + q;
                if (unit >= layer.units) continue;
                NetDisplayMarker m{l, unit, d.firstX[l] + c * p, RowY(d, l, r), elided};
                // Keeps positions in d.markers, not unit numbers, for the connection loop below;
                // the dots are left out and so get no lines.
                if (!elided) drawnOf[l].push_back(static_cast<int>(d.markers.size()));
                d.markers.push_back(m);
            }
        }
    }
    // Lines come from the layer order alone, not from the layers' connection blocks; 10 shown
    // units before 5 add 50 segments.
    for (int l = 1; l < L; ++l)
        for (int from : drawnOf[l - 1])
            for (int to : drawnOf[l])
                d.connections.push_back({d.markers[from].x, d.markers[from].y, d.markers[to].x, d.markers[to].y});

    const IoRecord& io = net.io;
    const int inputUnits = io.inputUnits * std::max(io.steps, 1);
    // Pins need a single column, where a variable's units are consecutive rows, and a conversion
    // entry for each input.
    if (Width(net.layers.front()) == 1 && io.inputs <= static_cast<int>(io.conversion.size())) {
        std::vector<int> cover;
        for (int v = 0; v < io.inputs; ++v) cover.push_back(io.VariableUnits(v) * std::max(io.steps, 1));
        PlacePins(d, 0, (W - d.total) / 2 - s, -1, cover, inputUnits);
    }
    if (Width(net.layers.back()) == 1 && io.Variables() <= static_cast<int>(io.conversion.size())) {
        std::vector<int> cover;
        // An output takes NominalCount rows under kConvOneOfN and one row under any other
        // conversion.
        for (int v = io.inputs; v < io.Variables(); ++v)
            cover.push_back(io.ConversionOf(v) == kConvOneOfN ? io.NominalCount(v) : 1);
        PlacePins(d, L - 1, (W + d.total) / 2 + s, 1, cover, net.layers.back().units);
    }
    return d;
}

int PaintNetDisplay(KaParameter* row)
{
    KagParameter* record = row ? KagFindParameter(row->name) : nullptr;
    if (!record || !gCurrentNetwork || !gInteractive) return 0;
    const Network& net = *gCurrentNetwork;
    NetDisplayLayout d;
    try {
        // The whole layout is built before the first line is drawn, so running out of memory here
        // leaves no half-drawn diagram.
        d = NetDisplayPlace(net, CanvasViewWidth(record), CanvasViewHeight(record));
    } catch (const std::bad_alloc&) {
        // On the status line: a box would be painted over and ask again.
        ShowInfoMsg(20);
        return 0;
    }
    if (!d.drawn) return 0;
    const plat::Window w = CanvasWindow(record);
    // Lines go first so that the unit markers are drawn over their ends.
    for (const NetDisplaySegment& c : d.connections) DrawBlackLine(w, c.x1, c.y1, c.x2, c.y2);
    for (const NetDisplaySegment& c : d.pinLines) DrawBlackLine(w, c.x1, c.y1, c.x2, c.y2);
    for (const NetDisplaySegment& c : d.pinCircles) DrawCircle(w, c.x1, c.y1, PinRadius());

    const int inputUnits = net.io.inputUnits * std::max(net.io.steps, 1);
    const int s = d.half;
    for (const NetDisplayMarker& m : d.markers) {
        if (m.elision) {
            for (int dy : {-s, 0, s}) DrawCircle(w, m.x, m.y + dy, DotRadius());
            continue;
        }
        const Layer& layer = net.layers[m.layer];
        // With colouring off, or for a unit past the end of the layer's outputs, the marker is
        // drawn with value 0.
        const double value =
            gColorUnits && m.unit < static_cast<int>(layer.outputs.size()) ? layer.outputs[m.unit] : 0.0;
        if (m.layer == 0) {
            if (m.unit < inputUnits) DrawValueTriangle(w, m.x, m.y, s, value);
            else DrawValueSquare(w, m.x, m.y, s, value);
        } else if (layer.psp == &gPspTable[kPspRadial]) {
            DrawValueCircle(w, m.x, m.y, s, value);
        } else {
            DrawValueSquare(w, m.x, m.y, s, value);
        }
    }
    return 0;
}
