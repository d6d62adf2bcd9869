// A recording as an SVG document: the records the metafile writers read, in
// the same places and colours, so that a picture pasted into a program that
// takes no metafile looks as the workbench drew it. Shapes are drawn without
// smoothing and through pixel centres, as the layer draws on the screen.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/detail/metafile_record.h"
#include "platform/services/text_utf8.h"

namespace plat::detail {

namespace {

// The mask holds the value to six digits, which with the # and the closing NUL exactly fill the
// buffer; 0xff gives #0000ff.
std::string colour(Colour c)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06x", unsigned(c & 0xffffff));
    return buffer;
}

// %g leaves out needless zeros: 3.0 is written as 3 and 2.5 as 2.5.
std::string number(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// Makes text fit for both element content and quoted attributes, which is why the double quote is
// replaced too. The cast matters where char is signed: bytes of 0x80 and up, the parts of UTF-8
// characters, would otherwise compare as negative and be dropped as control characters.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // control characters have no place in XML
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

// The outline of a pen: none for the null pen, dots for a dotted one.
std::string stroke(const MetaPen& pen)
{
    if (pen.style == PenStyle::null) return " stroke=\"none\"";
    // A width below 1 is raised to 1, since SVG draws no stroke of width 0.
    std::string s = " stroke=\"" + colour(pen.colour) + "\" stroke-width=\"" + number(std::max(1, pen.width)) + "\"";
    if (pen.style == PenStyle::dotted) s += " stroke-dasharray=\"1 1\"";
    return s;
}

std::string fill(const MetaBrush& brush)
{
    return brush.null ? " fill=\"none\"" : " fill=\"" + colour(brush.colour) + "\"";
}

// The characters' left edges from their advances.
std::string character_positions(const MetaOp& op)
{
    std::string xs;
    // Starts from the aligned box and not from op.at, so centred and right-aligned text needs no
    // text-anchor. With left 10 and advances 7, 5, 6 the list is "10 17 22"; the last advance only
    // moves past the end.
    int x = op.rect.left;
    for (int a : op.advances) {
        if (!xs.empty()) xs += ' ';
        xs += std::to_string(x);
        x += a;
    }
    return xs;
}

// Appends the elements for one record. SVG paints in document order, so calling this in recording
// order keeps later drawing on top.
void write_op(std::string& out, const MetaOp& op)
{
    using K = MetaOp::Kind;
    switch (op.kind) {
    case K::line:
        // The half added to each coordinate moves it from a pixel's corner to its centre: pixel 3
        // spans 3 to 4 and is hit at 3.5.
        if (op.points.size() == 2)
            out += "<line x1=\"" + number(op.points[0].x + 0.5) + "\" y1=\"" + number(op.points[0].y + 0.5) +
                   "\" x2=\"" + number(op.points[1].x + 0.5) + "\" y2=\"" + number(op.points[1].y + 0.5) + "\"" +
                   stroke(op.pen) + "/>\n";
        break;
    case K::rectangle:
        // Without an outline the box is filled edge to edge in whole coordinates. With one, the
        // path runs through the centres of the border pixels, so it is one less in width and
        // height: left 2 and right 12 give x 2.5 and width 9, ending at 11.5 in the last pixel,
        // 11.
        if (op.pen.style == PenStyle::null)
            out += "<rect x=\"" + std::to_string(op.rect.left) + "\" y=\"" + std::to_string(op.rect.top) +
                   "\" width=\"" + std::to_string(op.rect.width()) + "\" height=\"" + std::to_string(op.rect.height()) +
                   "\"" + fill(op.brush) + " stroke=\"none\"/>\n";
        else
            out += "<rect x=\"" + number(op.rect.left + 0.5) + "\" y=\"" + number(op.rect.top + 0.5) + "\" width=\"" +
                   number(op.rect.width() - 1) + "\" height=\"" + number(op.rect.height() - 1) + "\"" + fill(op.brush) +
                   stroke(op.pen) + "/>\n";
        break;
    case K::ellipse:
        // The radii are shortened by half a pixel at each side, as for the outlined rectangle:
        // from 0 to 11 the centre is 5.5 and the radius 5, so the curve runs from 0.5 to 10.5.
        out += "<ellipse cx=\"" + number((op.rect.left + op.rect.right) / 2.0) + "\" cy=\"" +
               number((op.rect.top + op.rect.bottom) / 2.0) + "\" rx=\"" + number((op.rect.width() - 1) / 2.0) +
               "\" ry=\"" + number((op.rect.height() - 1) / 2.0) + "\"" + fill(op.brush) + stroke(op.pen) + "/>\n";
        break;
    case K::polygon: {
        std::string points;
        // SVG joins the last point to the first by itself, so the first is not repeated.
        for (const Point& p : op.points)
            points += (points.empty() ? "" : " ") + number(p.x + 0.5) + "," + number(p.y + 0.5);
        out += "<polygon points=\"" + points + "\"" + fill(op.brush) + stroke(op.pen) + "/>\n";
        break;
    }
    case K::pixel:
        out += "<rect x=\"" + std::to_string(op.at.x) + "\" y=\"" + std::to_string(op.at.y) +
               "\" width=\"1\" height=\"1\" fill=\"" + colour(op.colour) + "\"/>\n";
        break;
    case K::text:
        // The background box must come before the text, or it would cover it.
        if (op.opaque)
            out += "<rect x=\"" + std::to_string(op.rect.left) + "\" y=\"" + std::to_string(op.rect.top) +
                   "\" width=\"" + std::to_string(op.rect.width()) + "\" height=\"" + std::to_string(op.rect.height()) +
                   "\" fill=\"" + colour(op.background) + "\"/>\n";
        // SVG places text by its baseline, hence the ascent added to the box's top. Giving every
        // character its own x keeps the recorded spacing even if the reader substitutes another
        // font. xml:space keeps runs of blanks, which would otherwise collapse and put characters
        // out of step with their positions.
        out += "<text x=\"" + character_positions(op) + "\" y=\"" + std::to_string(op.rect.top + op.ascent) +
               "\" font-family=\"" + escaped(op.font.face) + "\" font-size=\"" + std::to_string(op.em) +
               "\" font-weight=\"" + std::to_string(op.font.weight) + "\" fill=\"" + colour(op.text_colour) +
               "\" xml:space=\"preserve\">" + escaped(utf8_from_bytes(op.text)) + "</text>\n";
        break;
    }
}

}  // namespace

std::string svg_text(const MetaRecording& rec)
{
    // The viewBox starts at the drawing's own left and top, so records are written in their
    // original coordinates, negative ones included. Its size equals width and height, so one unit
    // is one pixel.
    const Rect b = drawing_bounds(rec);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(b.width()) + "\" height=\"" + std::to_string(b.height()) + "\" viewBox=\"" +
                      std::to_string(b.left) + " " + std::to_string(b.top) + " " + std::to_string(b.width()) + " " +
                      std::to_string(b.height()) +
                      "\" shape-rendering=\"crispEdges\" text-rendering=\"optimizeLegibility\">\n";
    if (!rec.description.empty()) {
        // the description's first part names the program that drew it
        out += "<desc>" + escaped(utf8_from_bytes(rec.description.substr(0, rec.description.find('\0')))) + "</desc>\n";
    }
    for (const MetaOp& op : rec.ops) write_op(out, op);
    out += "</svg>\n";
    return out;
}

}  // namespace plat::detail
