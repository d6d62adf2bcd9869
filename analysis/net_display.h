#pragma once
// The network window's views of the current network: the diagram
// "net_display", the weights of the selected layer (or of the whole network)
// in "net_weights_matrix", the selected layer's unit outputs in
// "net_activations_matrix" and "net_activations_bar", and the fields that
// select the layer and change its unit count and display width.
#include <string>
#include <vector>

#include "gui/binding_table.h"
#include "views/canvas_view.h"
#include "views/chart_models.h"
#include "views/matrix_model.h"

struct Network;

// "net_layer_units" and "net_layer_width" (the selected layer's).
extern int gNetLayerUnits;
extern int gNetLayerWidth;

// The view table of "net_display": no clicks, menu or scrolling.
extern CanvasView gNetDisplayView;

// Handlers: the painter of "net_display" and the two layer fields. Each 0.
int PaintNetDisplay(KaParameter* row);
int OnNetLayerUnits(KaParameter* row);
int OnNetLayerWidth(KaParameter* row);

// Where the diagram puts a network drawn on a canvas of width by height
// pixels: the painter's whole geometry, apart from the drawing itself.
struct NetDisplaySegment {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct NetDisplayMarker {
    int layer = 0;
    int unit = 0;          // index in its layer (the first elided unit on an elision row)
    int x = 0, y = 0;      // centre
    bool elision = false;  // the three dots that stand for the rows left out
};
struct NetDisplayLayout {
    bool drawn = false;  // false: no network or too small a canvas, nothing is drawn
    int half = 0;        // unit half-size
    int pitch = 0;       // distance between unit centres
    int mostRows = 0;    // the most rows a layer shows
    int total = 0;       // width from the first layer's first column to the last layer's last
    // Per layer: x of the first column, y of the first shown row's top
    // reference, grid rows, shown rows and the elision row (-1 none).
    std::vector<int> firstX, yTop, gridRows, shownRows, elisionRow;
    std::vector<NetDisplayMarker> markers;
    std::vector<NetDisplaySegment> connections;
    // The pins of the input and output variables: ticks and joining lines,
    // and the centres of their circles (radius 4).
    std::vector<NetDisplaySegment> pinLines;
    std::vector<NetDisplaySegment> pinCircles;  // x1, y1 the centre
};
NetDisplayLayout NetDisplayPlace(const Network& net, int width, int height);

// Callbacks of "net_weights_matrix".
int NetWeightsMatrixInsertColumns(KagParameter* control, int at, int count);
double* NetWeightsMatrixCell(MatrixModel* model, int index);
const char* NetLayerUnitLabel(MatrixModel* model, int column);
std::string* NetWeightsMatrixColumnNameSlot(MatrixModel* model, int column);
const char* NetWeightsMatrixRowName(MatrixModel* model, int row);
int NetWeightsMatrixMarkTest(MatrixModel* model, int row);
void NetWeightsMatrixAfterEdit(KagParameter* control);
void NetWeightsMatrixModified(KagParameter* control);
MatrixModel NetWeightsModel();

// Callbacks of "net_activations_matrix" and the value of "net_activations_bar".
double* NetActivationsMatrixCell(MatrixModel* model, int index);
MatrixModel NetActivationsModel();
double NetActivationsBarValue(BarChartModel* model, int bar);

// "net_activations_barmax": the top of the activations bar chart; a value of
// 0 or less becomes 1. The chart is drawn again.
extern double gNetActivationsBarmax;
int OnNetActivationsBarmax(KaParameter* row);
