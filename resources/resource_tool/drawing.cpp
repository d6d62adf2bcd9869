/*
 * Reads drawings given as lines of text and writes them out as icon pictures. A head line gives
 * the name, the canvas size and the icon theme name, and each shape line adds one checked shape to
 * the list in the Drawing. WriteDrawing then paints that list with Cairo once per pixel size and
 * writes it once more as SVG. The list's order is the painting order, so later shapes cover
 * earlier ones. Readers and writers report by string: empty for success, otherwise the reason or
 * the path that failed.
 */
#include "drawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The digits are checked first because std::stoul throws on a word without any, accepts a 0x
// prefix and stops quietly at the first odd character.
bool ReadColour(const std::string& word, std::uint32_t& out)
{
    if (word.size() != 6 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    out = std::uint32_t(std::stoul(word, nullptr, 16));
    return true;
}

std::size_t CornersOf(const std::string& kind)
{
    if (kind == "rect") return 5;
    if (kind == "circle") return 3;
    if (kind == "line") return 4;
    return 0;  // a polygon takes as many as it has
}

void SetColour(cairo_t* cr, std::uint32_t rgb)
{
    // Cairo takes each channel from 0 to 1: ff8000 becomes 1, about 0.502 and 0.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

void PathOf(cairo_t* cr, const DrawingShape& s)
{
    const std::vector<double>& a = s.at;
    if (s.kind == "rect") {
        // The radius is limited to half the shorter side, beyond which the corner arcs would
        // overlap: 20 by 10 with a radius of 8 uses 5.
        const double x = a[0], y = a[1], w = a[2], h = a[3], r = std::min({a[4], w / 2, h / 2});
        cairo_new_sub_path(cr);
        // Y grows downwards, so the angles run clockwise from the top right corner. Cairo joins
        // each arc to the one before with a straight line, which forms the sides.
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    } else if (s.kind == "circle") {
        cairo_new_sub_path(cr);
        cairo_arc(cr, a[0], a[1], a[2], 0, 2 * M_PI);
    } else if (s.kind == "line") {
        cairo_move_to(cr, a[0], a[1]);
        cairo_line_to(cr, a[2], a[3]);
    } else {
        cairo_move_to(cr, a[0], a[1]);
        for (std::size_t k = 2; k + 1 < a.size(); k += 2) cairo_line_to(cr, a[k], a[k + 1]);
        cairo_close_path(cr);
    }
}

std::string WritePng(const std::string& path, const Drawing& d, int size)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // Shapes stay in canvas units, stroke widths included: a canvas of 64 drawn at 16 scales by
    // 0.25, so a stroke of 4 is 1 pixel wide.
    cairo_scale(cr, double(size) / d.canvas, double(size) / d.canvas);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const DrawingShape& s : d.shapes) {
        if (size < s.fromSize) continue;
        PathOf(cr, s);
        if (s.filled) {
            SetColour(cr, s.fill);
            cairo_fill_preserve(cr);
        }
        if (s.stroked) {
            SetColour(cr, s.stroke);
            cairo_set_line_width(cr, s.width);
            cairo_stroke_preserve(cr);
        }
        // Fill and stroke above keep the path, so it must be cleared here or the next shape would
        // be added to it.
        cairo_new_path(cr);
    }
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? std::string() : path;
}

std::string Hex(std::uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", unsigned(rgb & 0xffffff));
    return text;
}

std::string SvgPaint(const DrawingShape& s)
{
    std::ostringstream out;
    // SVG fills with black when no fill is given, so an unfilled shape has to say none.
    out << " fill=\"" << (s.filled ? Hex(s.fill) : "none") << "\"";
    if (s.stroked) out << " stroke=\"" << Hex(s.stroke) << "\" stroke-width=\"" << s.width << "\"";
    return out.str();
}

// The scalable picture draws every shape: it is the one for the largest sizes.
std::string WriteSvg(const std::string& path, const Drawing& d)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << d.canvas << "\" height=\"" << d.canvas
        << "\" viewBox=\"0 0 " << d.canvas << " " << d.canvas << "\">\n"
        << "<g stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    for (const DrawingShape& s : d.shapes) {
        const std::vector<double>& a = s.at;
        if (s.kind == "rect")
            out << "<rect x=\"" << a[0] << "\" y=\"" << a[1] << "\" width=\"" << a[2] << "\" height=\"" << a[3]
                << "\" rx=\"" << a[4] << "\"";
        else if (s.kind == "circle")
            out << "<circle cx=\"" << a[0] << "\" cy=\"" << a[1] << "\" r=\"" << a[2] << "\"";
        else if (s.kind == "line")
            out << "<line x1=\"" << a[0] << "\" y1=\"" << a[1] << "\" x2=\"" << a[2] << "\" y2=\"" << a[3] << "\"";
        else {
            out << "<polygon points=\"";
            for (std::size_t k = 0; k + 1 < a.size(); k += 2) out << (k ? " " : "") << a[k] << "," << a[k + 1];
            out << "\"";
        }
        out << SvgPaint(s) << "/>\n";
    }
    out << "</g>\n</svg>\n";
    std::ofstream file(path);
    file << out.str();
    // The flush brings out errors of the last write, and a file that could not be opened fails
    // here too.
    return file.flush() ? std::string() : path;
}

}  // namespace

// The line's first word is skipped. Values go straight into the drawing, so it may be partly
// changed when an error is returned; without a context word, the one already there is kept and
// checked.
std::string ReadDrawingHead(const std::string& line, Drawing& out)
{
    std::istringstream words(line);
    std::string word;
    words >> word >> out.name >> out.canvas >> out.themeName;
    if (!words || out.name.empty() || out.themeName.empty() || out.canvas < 1 || out.canvas > 4096)
        return "a drawing needs a name, a canvas size from 1 to 4096 and a name in the icon theme";
    if (std::string context; words >> context) out.context = context;
    if (out.context != "apps" && out.context != "mimetypes") return "a drawing's context is apps or mimetypes";
    return {};
}

std::string ReadDrawingShape(const std::string& line, Drawing& out)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    DrawingShape s;
    s.kind = words.empty() ? std::string() : words[0];
    if (s.kind != "rect" && s.kind != "circle" && s.kind != "line" && s.kind != "polygon")
        return "unknown shape: " + s.kind;
    std::size_t k = 1;
    for (; k < words.size(); ++k) {
        char* end = nullptr;
        const double number = std::strtod(words[k].c_str(), &end);
        if (end == words[k].c_str() || *end) break;
        s.at.push_back(number);
    }
    const std::size_t wanted = CornersOf(s.kind);
    // A fixed count must match exactly. A polygon needs at least three points, each a pair, so 6
    // and 8 numbers pass while 4 and 7 do not.
    if (wanted ? s.at.size() != wanted : s.at.size() < 6 || s.at.size() % 2)
        return s.kind + " has the wrong count of numbers";
    auto next = [&](std::string& word) {
        if (k >= words.size()) return false;
        word = words[k++];
        return true;
    };
    for (std::string word, colour, number; next(word);) {
        if (word == "fill") {
            if (!next(colour) || !ReadColour(colour, s.fill)) return "fill takes six hexadecimal digits";
            s.filled = true;
        } else if (word == "stroke") {
            if (!next(colour) || !ReadColour(colour, s.stroke) || !next(number) || (s.width = std::atof(number.c_str())) <= 0)
                return "stroke takes six hexadecimal digits and a width";
            s.stroked = true;
        } else if (word == "from") {
            if (!next(number) || (s.fromSize = std::atoi(number.c_str())) < 1) return "from takes a size in pixels";
        } else {
            return "unknown word: " + word;
        }
    }
    if (!s.filled && !s.stroked) return "a shape is filled, stroked or both";
    if (s.kind == "line" && s.filled) return "a line is stroked only";
    // Added only after every check, so a refused line leaves the list of shapes as it was.
    out.shapes.push_back(std::move(s));
    return {};
}

// Stops at the first failure; pictures written before it stay in the folder.
std::string WriteDrawing(const std::string& folder, const Drawing& d)
{
    namespace fs = std::filesystem;
    if (d.context == "apps")
        if (std::string failed = WritePng(folder + "/" + d.name + ".png", d, kWindowIconSize); !failed.empty())
            return failed;
    // The error code is not looked at: a folder that cannot be made shows when the picture in it
    // fails to be written.
    std::error_code ec;
    for (int size : kThemeSizes) {
        const std::string dir =
            folder + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/" + d.context;
        fs::create_directories(dir, ec);
        if (std::string failed = WritePng(dir + "/" + d.themeName + ".png", d, size); !failed.empty()) return failed;
    }
    const std::string scalable = folder + "/hicolor/scalable/" + d.context;
    fs::create_directories(scalable, ec);
    return WriteSvg(scalable + "/" + d.themeName + ".svg", d);
}
