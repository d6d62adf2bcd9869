#pragma once
// The canvas: a child window whose content is drawn by the painter of the
// subsystem that owns the data (the binding row's handler), with optional
// scrolling, a pop-up menu, click handling and the tool buttons.
#include "platform/message.h"
#include "views/control_records.h"
#include "views/view_frame.h"

// The binding row's storage, written by the owner; every slot may be empty.
struct CanvasView {
    void (*click)(KagParameter* record, int x, int y) = nullptr;
    void (*command)(KagParameter* record, int index) = nullptr;
    // The pop-up menu's texts, ended by a null, asked each time it opens.
    const char* const* (*menuItems)(KagParameter* record) = nullptr;
    int xExtent = 0, yExtent = 0;    // scroll ranges 0..extent; 0 no scrolling
    int xScroll = 0, yScroll = 0;    // kept up to date by the canvas
    void (*statAction)() = nullptr;  // its presence also makes the stat and file buttons
    void (*fileAction)() = nullptr;
};

// The canvas's own state while its window is open.
struct CanvasState {
    int top = 0;
    int width = 0, height = 0;
    plat::Window window;
    plat::Window clipButton, fileButton, statButton;
};

inline constexpr const char* kCanvasClass = "SORVEXCANVAS";
inline constexpr const char* kPlainCanvasClass = "SORVEXCANVAS2";

extern int gCanvasShiftDown;
extern int gCanvasCtrlDown;

CanvasView* CanvasViewOf(const KagParameter* record);
CanvasState* CanvasStateOf(const KagParameter* record);

int CanvasRegisterClasses();
// Builds the canvas with its window at (x, y) of the size; 1, or 0 when the
// state or the window cannot be made.
int KagCreateCanvasAt(KagParameter* record, plat::Window parent, int x, int y, int width, int height);
// Calls the row's painter with the row.
void CanvasPaint(KagParameter* record);
plat::Window CanvasWindow(const KagParameter* record);
// The canvas size less the scroll bar where the view scrolls that way.
int CanvasViewWidth(const KagParameter* record);
int CanvasViewHeight(const KagParameter* record);
// The title of a canvas (title family of the charts).
void DrawBarChartTitle(KagParameter* record);

plat::Result SorCanvasWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
