#pragma once
// The bar chart control: one value per index as a vertical bar, value axes
// on both sides, index labels under the bars and a horizontal scroll bar
// when not all bars fit.
#include "platform/message.h"
#include "views/chart_models.h"
#include "views/control_records.h"

struct BarChartView {
    plat::Window frame, plot, clipButton, fileButton, statButton;
    int x = 0, y = 0, width = 0, height = 0;  // frame rectangle
    int barWidth = 0;
    int plotHeight = 0;
    int gap = 0;
    int labelStep = 0;  // bars from one index label to the next
    int axisY = 0;      // the plot's bottom edge in frame coordinates
    int visibleBars = 0;
    int firstBar = 0;      // leftmost bar shown
    double valueStep = 0;  // step of the value ticks
};

// The plot's top-left corner in the frame, at the desktop's scale: right of
// the value labels, below the title and the tool buttons.
plat::Point BarChartPlotCorner();

inline constexpr const char* kBarChartFrameClass = "SORVEXBARCHARTFRAME";
inline constexpr const char* kBarChartPlotClass = "SORVEXBARCHART";
// Refusal of a save or send of a chart without bars.
inline constexpr int kNoBarsMessage = 65;

extern int gBarShiftDown;
extern int gBarCtrlDown;

BarChartModel* BarChartModelOf(const KagParameter* control);
BarChartView* BarChartViewOf(const KagParameter* control);

int BarChartRegisterClasses();
// Builds the view with its frame at (x, y) of the size; 1, or 0 when the
// view or a window cannot be made.
int BarChartCreateWindowsAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height);
void BarChartLayout(KagParameter* control);
void BarChartSyncScroll(KagParameter* control);
void DrawBarChartAxes(KagParameter* control);
void DrawBarChartFrame(KagParameter* control);
void DrawBarChartBars(KagParameter* control);
plat::Window BarChartPlotWindow(const KagParameter* control);
plat::Window BarChartFrameWindow(const KagParameter* control);

plat::Result BarChartFrameWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
plat::Result BarChartWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
