#pragma once
// The anchored layout: when a window of the GUI definition changes size (and
// once when it is made), its views follow the new client size. Graphs,
// scatter plots and canvases stretch by the fractions of the client size
// their anchors give, a matrix on the axes whose anchors differ, bar charts
// and the text window with the whole window; fields and buttons stay where
// the GUI definition put them. The frame also places its status bar and its
// MDI client.
#include "gui/kag_parameter.h"
#include "platform/handles.h"

// Where the layout puts a view, in pixels of its window's client area. For a
// matrix only the axes marked as following carry a new requested size; the
// other axis keeps the size the matrix already asked for.
struct KagViewPlace {
    int x = 0, y = 0;
    int width = 0, height = 0;
    int widthFollows = 1, heightFollows = 1;
};
// Moves a view's windows to its place, stores the size in its view state and
// lets it lay itself out and repaint (each view kind has its own).
using KagViewPlacer = void (*)(KagParameter* record, const KagViewPlace& place);

// The views install their placers by binding type (graph, scatter plot,
// canvas, matrix, bar chart) when they register their window classes; a kind
// without one is not moved.
void KagSetViewPlacer(int type, KagViewPlacer placer);
KagViewPlacer KagViewPlacerOf(int type);

// Lays out the window's records for a client area of width by height pixels.
void KagLayoutWindow(plat::Window window, int width, int height);
// The place a record of that type gets in a client area of width by height;
// false for the types the layout does not move. Sizes never go below 0.
bool KagAnchoredPlace(const KagParameter& record, int width, int height, KagViewPlace& place);

// The x positions of a canvas's tool buttons (stat, file, clip) for a canvas w pixels
// wide; a canvas that scrolls sideways keeps them clear of its scroll bar.
struct KagCanvasButtonsX {
    int stat = 0, file = 0, clip = 0;
};
KagCanvasButtonsX KagCanvasButtonPositions(int width, int scrollsSideways);
