#pragma once
// What the frames of the data views share: the metrics they are laid out
// with, their three tool buttons (send to the statistics package, copy, save)
// with tips and status descriptions, the exports those buttons run, the
// chart titles with hot-key underline and focus frame, and the zoom arrows.
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/handles.h"
#include "platform/message.h"
#include "views/control_records.h"

// Pixel width of one matrix cell unit and height of one matrix row.
extern int gMatrixCellWidth;
extern int gMatrixCellHeight;
// Thickness of a horizontal scroll bar, used for both view margins.
extern int gScrollBarSize;
// Set while a view is drawn into a picture; the offsets place the view's
// children in it. Outside pictures all three are 0.
extern int gPictureMode;
extern int gPictureOffsetX;
extern int gPictureOffsetY;
// The record whose graph, bar chart or canvas has the keyboard focus.
extern KagParameter* gFocusedGraph;
extern KagParameter* gFocusedBarChart;
extern KagParameter* gFocusedView;

// Reads the view metrics from the fonts and the system (start-up; the
// creators call it when start-up has not).
void ViewMetricsInit();

// Child ids of the three tool buttons.
enum ViewToolId : int { kToolStat = -1, kToolFile = -2, kToolClip = -3 };
inline constexpr const char* kViewToolButtonClass = "SORVEXTOOLBUTTON";

struct ViewToolButtons {
    plat::Window stat, clip, file;
};

// The side of a view's square tool button: 20 pixels of the 96-dot design,
// at the desktop's scale.
int ViewToolButtonSide();
// The left edges of a row of three tool buttons whose right end is at
// `right`: neighbours have one pixel of frame in common, at every scale, as
// at 96 dots per inch.
struct ViewToolRow {
    int first = 0, second = 0, third = 0;
};
ViewToolRow ViewToolButtonRow(int right);
// One square tool button ("stat", "clip" or "file") in the parent, its side
// ViewToolButtonSide(); none when it cannot be made.
plat::Window CreateViewToolButton(plat::Window parent, const char* name, int id, int x, int y);
// Moves a made tool button to (x, y), its side that of the scale.
void PlaceViewToolButton(plat::Window button, int x, int y);
// The stat, clip and file buttons made in the row, from its left, at `top`.
ViewToolButtons CreateViewToolRow(plat::Window parent, const ViewToolRow& row, int top);
// Moves made stat, clip and file buttons to the row at `top`.
void PlaceViewToolRow(const ViewToolButtons& buttons, const ViewToolRow& row, int top);
// Registers made buttons with the tooltip control, their parent answering.
void AddViewToolTips(const ViewToolButtons& buttons, plat::Window parent);
void RemoveViewToolTips(const ViewToolButtons& buttons);
// The tool id of the button a command came from (lparam), or 0.
int ViewToolOfCommand(const ViewToolButtons& buttons, plat::LParam lparam);
// A tooltip notification of the frame (lparam of msg::notify): the tip text
// asked for, or the description shown in the status line. 1 when handled.
int ViewToolNotify(const ViewToolButtons& buttons, plat::LParam lparam);
// Relays a mouse message of the frame to the tooltip control.
void RelayViewMouse(plat::Window frame, unsigned message, plat::WParam wparam, plat::LParam lparam);

// The exports behind the tool buttons and the Ctrl keys of a view kind (each
// kind's table is the export code's, view_export.h); a button whose action
// is missing is disabled.
using ViewExportFn = void (*)(KagParameter* record);
struct ViewExportActions {
    ViewExportFn copy = nullptr;
    ViewExportFn save = nullptr;
    ViewExportFn send = nullptr;
};
// Enables each made button whose action exists.
void EnableViewToolButtons(const ViewToolButtons& buttons, const ViewExportActions& actions);
// Runs the action of the tool id; 1 when there was one.
int RunViewExport(const ViewExportActions& actions, int tool, KagParameter* record);

// The title of a chart: the record's prompt without its first "&", centred
// at c with its top 3 pixels of the design below gPictureOffsetY, the
// hot-key letter underlined;
// a dotted frame around it when focused, else a frame in the erase colour
// (a cell colour index) that wipes an earlier dotted one; no frame in a
// picture.
void DrawViewTitle(plat::Window w, const KagParameter* record, int centre, bool focused, int eraseColour);
// Repaints the title's place afresh (after the focus came or went), so that
// its text is not drawn over itself.
void InvalidateViewTitle(plat::Window w, const KagParameter* record, int centre);
// A chart without a title shows the keyboard's focus on its plot instead: a
// dotted frame along the plot window's inside, over what the plot shows
// (drawn last by the plot's painter; never in a picture).
void DrawPlotFocus(plat::Window plot, const KagParameter* record, bool focused);
// The messages every chart frame answers alike: the focus coming or going
// (the record becomes or stops being `focused`, the title at the centre is
// repainted, or the plot when there is no title), a click taking the focus,
// mouse moves relayed to the tips, the tips' texts, and on destroy the tips
// removed. True when the message was answered (with result); a destroy is
// never answered here.
bool ViewFrameMessage(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam, KagParameter* record,
                      const ViewToolButtons& buttons, KagParameter*& focused, int titleCentre, plat::Window plot,
                      plat::Result& result);
// What the inner windows of a view do: paint their part (paint is called
// between DrawBeginPaint and DrawEndPaint) and give the focus to the view's
// frame when clicked.
plat::Result ViewPartProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam,
                          plat::Window frame, void (*paint)(plat::Window w, KagParameter* record),
                          KagParameter* record);
// The black arrow of a zoom button: 0 left, 1 right, 2 up, 3 down.
void DrawArrowTriangle(plat::Dc dc, int direction);

// The storage of the record's binding when it is of the type, else null.
void* BoundStorage(const KagParameter* record, int type);

// A double as an integer pixel offset, clamped so that no conversion
// overflows (non-finite values go to the far side of any window).
int ClampPixel(double value);

// The views of one kind alive, each owned here while its window lives; a
// record's `view` points at its view until the window goes.
template <class View>
class ViewStore {
public:
    View* add(std::unique_ptr<View> view)
    {
        views_.push_back(std::move(view));
        return views_.back().get();
    }
    bool holds(const void* view) const
    {
        for (const auto& v : views_)
            if (v.get() == view) return true;
        return false;
    }
    // The record whose view this is, or null.
    static KagParameter* recordOf(const View* view)
    {
        if (!view) return nullptr;
        for (const auto& r : gKagParameters)
            if (r->view == view) return r.get();
        return nullptr;
    }
    void forget(View* view)
    {
        if (KagParameter* r = recordOf(view)) r->view = nullptr;
        std::erase_if(views_, [view](const auto& v) { return v.get() == view; });
    }
    // Views whose frames went without a destroy message (a screen torn down)
    // must not answer for a new window that reuses the handle.
    template <class Alive>
    void dropStale(Alive alive)
    {
        for (std::size_t i = views_.size(); i-- > 0;)
            if (!alive(*views_[i])) forget(views_[i].get());
    }
    template <class Match>
    View* find(Match match) const
    {
        for (const auto& v : views_)
            if (match(*v)) return v.get();
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<View>> views_;
};
