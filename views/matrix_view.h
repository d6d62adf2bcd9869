#pragma once
// The windows of a matrix control: a frame that paints the row and column
// headers and holds the tool buttons in its corner box, and a grid inside it
// that paints the cells and owns both scroll bars. Their layout is in
// matrix_layout.h, their painters in matrix_paint.h; what the mouse and the
// keyboard do in them is in matrix_input.h.
#include "platform/message.h"
#include "views/control_records.h"
#include "views/matrix_layout.h"
#include "views/matrix_model.h"
#include "views/matrix_paint.h"

inline constexpr const char* kMatrixGridClass = "SORVEXMATRIX";
inline constexpr const char* kMatrixFrameClass = "SORVEXMATRIXFRAME";

// Registers both window classes; 1 when they are there afterwards.
int MatrixRegisterClasses();
// The cut, copy, paste, clear and undo messages of a matrix window (the grid,
// or the frame when frame is true) go first to the clipboard code, which
// fills this when the classes are registered (MatrixInstallClipboard); true
// when the message was one of them. Null: none is.
extern bool (*gMatrixClipboardMessages)(KagParameter* control, bool frame, unsigned message);
// Builds the view of the record in the parent at (x, y), granted the
// available size; 1, or 0 when the view or any window cannot be made.
int MatrixCreateWindowsAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height);

plat::Result SorMatrixWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
plat::Result SorMatrixFrameWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
