#pragma once
// Sending a data view to the statistics package, where it reappears as a
// datasheet, a line plot, a scatter plot, a bar plot or a fitted surface.
// The route is "quantivera_export": 0 ("Direct") writes the view to a
// temporary text file that a macro script reads and deletes; 1
// ("Datafile") asks for a data file, writes it and has the package open it,
// and the macro then works on the open file's variables. Each macro text
// put between quotes is stripped of quotes and control characters; a file
// path that would need that is refused instead.
#include <string>

#include "engine/core/choice_storage.h"

struct MatrixModel;

// The senders; the view is the one in its export global (the matrix also
// passed), or the response surface. Nothing returned: they report through
// messages.
void SendMatrixToPackage(MatrixModel* model);
void SendGraphToPackage();
void SendScatterToPackage();
void SendBarChartToPackage();
void SendSurfaceToPackage();

// The temporary texts of route 0: tab-separated, one line per row. 1, or 0
// after message 144.
int QvaWriteTempData(MatrixModel* model, const std::string& path);
int GraphWriteTempData(const std::string& path);
int ScatterWriteTempData(const std::string& path);
int BarChartWriteTempData(const std::string& path);
int SurfaceWriteTempData(const std::string& path);

// The macro scripts, for the route; dataPath is route 0's temporary text.
std::string MatrixMacro(MatrixModel* model, const std::string& dataPath);
std::string GraphMacro(int route, const std::string& dataPath);
std::string ScatterMacro(int route, const std::string& dataPath);
std::string BarChartMacro(int route, const std::string& dataPath);
std::string SurfaceMacro(int route, const std::string& dataPath);

// The response surface's axis names, each cut to 40 characters: 0 the
// input of position x, 1 that of position y, 2 the output; empty until the
// response surface puts its naming function in.
std::string SurfaceAxisName(int axis);
extern std::string (*gSurfaceAxisNameFunction)(int axis);

// A text as a macro may quote it: without single quotes and control
// characters.
std::string MacroQuotable(const std::string& text);

// The surface's title in its macro; the response-surface view sets it.
// Without it message 458 titles the surface.
extern void (*gSurfaceTitleFunction)(std::string& text);

// Storage of "quantivera_export": the route of the senders (0 direct, 1 data file).
extern ChoiceStorage gQuantiveraExport;
