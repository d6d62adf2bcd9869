/*
 * Writes the sampled response surface to a file as tab-separated text, or hands it to the data
 * file or picture writer according to the file type the user picked. Both entry points refuse with
 * a message when no surface is held.
 */
#include "analysis/surface_export.h"

#include <string>

#include "analysis/analysis_services.h"
#include "engine/core/report.h"
#include "platform/window.h"
#include "views/canvas_view.h"
#include "views/control_records.h"
#include "views/qva_send_views.h"
#include "views/qva_view_files.h"
#include "views/shell_window.h"
#include "views/view_export.h"

int SurfaceWriteText(const char* path)
{
    // The grid is read by the size and ranges it was sampled with, never by
    // the step and range fields the user may have changed since.
    if (!ResponseSurfaceHeld()) {
        ShowErrorMsg(187);
        return 0;
    }
    return SaveBuiltText(path ? path : "", [&] {
        std::string t;
        if (ExportHeaderLine()) t += SurfaceAxisName(0) + "\t" + SurfaceAxisName(1) + "\t" + SurfaceAxisName(2) + "\n";
        // One line per grid point, with the first axis running fastest: all x values for the first
        // y, then all for the second.
        for (int j = 0; j < gResponseSurfaceColumns; ++j)
            for (int i = 0; i < gResponseSurfaceRows; ++i)
                t += ExportNumber("%g", ResponseSurfaceX(i)) + "\t" + ExportNumber("%g", ResponseSurfaceY(j)) + "\t" +
                     ExportNumber("%g", gResponseSurface[std::size_t(i)][std::size_t(j)]) + "\n";
        return t;
    });
}

int SurfaceSaveAs()
{
    if (!ResponseSurfaceHeld()) {
        ShowErrorMsg(187);
        return 0;
    }
    std::string path;
    int index = 0;
    KagParameter* control = gLastClickedRecord;
    // Without a clicked control the window stays empty and the main window owns the dialog.
    const plat::Window frame = control ? CanvasWindow(control) : plat::Window{};
    if (!AskSaveName(frame ? plat::get_parent(frame) : gMainWindow, 372, 373, kDataAndPictures, path, index)) return 0;
    gScatterTextFileName = path;
    if (index == kDataFile) return QvaWriteSurfaceFile(path);
    // A negative picture kind means that the choice is no picture, which leaves text as the last
    // case.
    if (PictureKindOf(index) >= 0) return CanvasSaveMetafile(control, path, PictureKindOf(index));
    return SurfaceWriteText(path.c_str());
}
