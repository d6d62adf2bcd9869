// The program's own icons, drawn as shapes on a square canvas instead of
// pixel by pixel, so that one source gives every size the desktop asks for
// and a scalable picture:
//
//   drawing AAsorvex 256 sorvex     # name, canvas size, name in the icon theme
//   drawing docpat 256 text-x-sorvex-patterns mimetypes   # a file type's icon
//   rect 16 16 224 224 40 fill 1f4e8c           # x y width height corner-radius
//   circle 64 72 20 fill ffffff stroke 0d2a52 6 # centre x y, radius
//   line 64 72 128 96 stroke a8c8f0 10          # from x y to x y (round ends)
//   polygon 128 40 216 200 40 200 fill ffffff   # three or more corners
//   end
//
// A shape is filled and/or stroked (colour, then the stroke's width in canvas
// units); "from N" after it draws it only at N pixels and more, so that the
// smallest sizes can leave out detail they could not show. A drawing is the
// theme's "apps" picture unless its first line names another of the theme's
// contexts ("mimetypes": the icon the desktop shows for a type of file).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DrawingShape {
    std::string kind;  // rect, circle, line, polygon
    std::vector<double> at;
    bool filled = false, stroked = false;
    std::uint32_t fill = 0, stroke = 0;  // 0xRRGGBB
    double width = 0;
    int fromSize = 0;
};

struct Drawing {
    std::string name, themeName, context = "apps";
    int canvas = 0;
    std::vector<DrawingShape> shapes;
};

// The sizes, in pixels, of the icon theme's pictures.
inline constexpr int kThemeSizes[] = {16, 24, 32, 48, 64, 128, 256};
// The size of the picture the program's own windows draw.
inline constexpr int kWindowIconSize = 32;

// Reads the first line of a drawing ("drawing NAME CANVAS THEME-NAME [CONTEXT]"); an
// empty answer, or what is wrong.
std::string ReadDrawingHead(const std::string& line, Drawing& out);
// Adds one shape line to the drawing; an empty answer, or what is wrong.
std::string ReadDrawingShape(const std::string& line, Drawing& out);
// Writes the theme's pictures <folder>/hicolor/<N>x<N>/<context>/<theme name>.png
// and <folder>/hicolor/scalable/<context>/<theme name>.svg, and, for the
// program's own ("apps") pictures, <folder>/<name>.png at the windows' size;
// an empty answer, or the file that could not be written.
std::string WriteDrawing(const std::string& folder, const Drawing& d);
