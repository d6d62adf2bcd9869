// The response surface drawn as a shaded mesh over a box with two back walls
// and a floor, seen from the angles the canvas's scroll bars set.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/analysis_services.h"
#include "analysis/response_surface.h"
#include "engine/network/network.h"
#include "gui/kag_parameter.h"
#include "platform/dc.h"
#include "views/canvas_view.h"
#include "views/draw_helpers.h"

namespace {

constexpr double kDegree = 0.01745;
constexpr int kWallRamp = 11;

std::string Number(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lg", x);
    return text;
}

// "x (name)", or "x (position)" when the variable has no name.
std::string AxisTitle(char axis, int position)
{
    const Network* net = gCurrentNetwork.get();
    std::string name;
    if (net) {
        const int v = (position - 1) / std::max(net->io.steps, 1);
        if (v >= 0 && v < static_cast<int>(net->io.names.size())) name = net->io.names[static_cast<std::size_t>(v)];
    }
    return std::string(1, axis) + " (" + (name.empty() ? std::to_string(position) : name) + ")";
}

// The height of a line of the small text the numbers are drawn in.
constexpr int kSmallTextLine = 11;
// The colour key at the canvas's right: its width, and its bar's.
constexpr int kKeyWidth = 56;
constexpr int kKeyBar = 14;

// The height colours from the lowest (bottom) to the highest (top), with the
// heights they stand for at the ends and in the middle.
void DrawHeightKey(plat::Window w, int width, int height, double zmin, double zmax)
{
    const int bands = 11, band = std::clamp((height - 60) / bands, 4, 14);
    const int left = width - kKeyWidth + 6, top = (height - band * bands) / 2;
    for (int k = 0; k < bands; ++k) {
        const int y = top + (bands - 1 - k) * band;
        DrawRampPolygon(w, left, y, left + kKeyBar, y, left + kKeyBar, y + band, left, y + band, k);
    }
    DrawHollowBox(w, {left - 1, top - 1, left + kKeyBar + 1, top + band * bands + 1});
    const int x = left + kKeyBar + 4;
    DrawSmallText(w, x, top, Number(zmax).c_str(), plat::align_left, plat::align_top);
    DrawSmallText(w, x, top + band * bands / 2 - kSmallTextLine / 2, Number((zmin + zmax) / 2).c_str(),
                  plat::align_left, plat::align_top);
    DrawSmallText(w, x, top + band * bands - kSmallTextLine, Number(zmin).c_str(), plat::align_left,
                  plat::align_top);
}

struct Painter {
    plat::Window w;
    ResponseProjection p;
    void Line(double x1, double y1, double z1, double x2, double y2, double z2) const
    {
        int a, b, c, d;
        p.Point(x1, y1, z1, a, b);
        p.Point(x2, y2, z2, c, d);
        DrawBlackLine(w, a, b, c, d);
    }
    void Polygon(const double (&q)[4][3], int ramp) const
    {
        int X[4], Y[4];
        for (int k = 0; k < 4; ++k) p.Point(q[k][0], q[k][1], q[k][2], X[k], Y[k]);
        DrawRampPolygon(w, X[0], Y[0], X[1], Y[1], X[2], Y[2], X[3], Y[3], ramp);
    }
    void Text(double x, double y, double z, const std::string& text, unsigned horizontal, unsigned vertical,
              int down = 0) const
    {
        int X, Y;
        p.Point(x, y, z, X, Y);
        DrawSmallText(w, X + 2, Y + 2 + down, text.c_str(), horizontal, vertical);
    }
};

}  // namespace

void ResponseProjection::Point(double x, double y, double z, int& X, int& Y) const
{
    const double u = x * cosA * sx + y * sinA * sy;
    const double v = -(x * (-sinA) * sx + y * cosA * cosE * sy + z * sinE * sz);
    X = static_cast<int>(ox + scale * (u - umin));
    Y = static_cast<int>(oy + scale * (v - vmin));
}

ResponseProjection ResponseProject(int w, int h, double azimuth, double elevation)
{
    ResponseProjection p;
    const double xmin = gResponseSurfaceXmin, xmax = gResponseSurfaceXmax;
    const double ymin = gResponseSurfaceYmin, ymax = gResponseSurfaceYmax;
    const double zmin = gResponseZmin, zmax = gResponseZmax;
    p.sx = 1.0 / (xmax - xmin);
    p.sy = 1.0 / (ymax - ymin);
    p.sz = 1.0 / (zmax - zmin);
    const double a = azimuth * kDegree, e = elevation * kDegree;
    p.cosA = std::cos(a), p.sinA = std::sin(a), p.cosE = std::cos(e), p.sinE = std::sin(e);
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    bool first = true;
    for (double x : {xmin, xmax})
        for (double y : {ymin, ymax})
            for (double z : {zmin, zmax}) {
                const double u = x * p.cosA * p.sx + y * p.sinA * p.sy;
                const double v = -(x * (-p.sinA) * p.sx + y * p.cosA * p.cosE * p.sy + z * p.sinE * p.sz);
                umin = first ? u : std::min(umin, u);
                umax = first ? u : std::max(umax, u);
                vmin = first ? v : std::min(vmin, v);
                vmax = first ? v : std::max(vmax, v);
                first = false;
            }
    const double ps = umax <= umin + 0.01 ? 1.0 : (w - 100) / (umax - umin);
    const double qs = vmax <= vmin + 0.01 ? 1.0 : (h - 40) / (vmax - vmin);
    p.ox = 50.0;
    p.oy = 20.0;
    if (qs <= ps) {
        p.ox += (w - 100) * (ps - qs) * 0.5 / ps;
        p.scale = qs;
    } else {
        p.oy += (h - 40) * (qs - ps) * 0.5 / qs;
        p.scale = ps;
    }
    p.umin = umin;
    p.vmin = vmin;
    return p;
}

int PaintResponseSurface(KaParameter*)
{
    KagParameter* record = KagFindParameter("response_surface");
    const CanvasView* view = CanvasViewOf(record);
    const plat::Window window = CanvasWindow(record);
    if (!window || !view || !ResponseSurfaceHeld()) return 0;
    const int W = CanvasViewWidth(record), H = CanvasViewHeight(record);
    if (W < 130 || H < 70) return 0;
    const double az = 180 - view->xScroll, el = view->yScroll;
    const int R = gResponseSurfaceRows, C = gResponseSurfaceColumns;
    const double xmin = gResponseSurfaceXmin, xmax = gResponseSurfaceXmax;
    const double ymin = gResponseSurfaceYmin, ymax = gResponseSurfaceYmax;
    const double zmin = gResponseZmin, zmax = gResponseZmax;
    const double cz = zmax <= zmin + 0.001 ? 1.0 : 1.0 / (zmax - zmin);
    // The box and the surface take the pane left of the colour key, above a
    // band for the numbers and titles drawn under the box's lowest corner.
    const Painter paint{window, ResponseProject(W - kKeyWidth, H - 2 * kSmallTextLine, az, el)};
    auto zg = [&](int g) { return zmin + (zmax - zmin) * g * 0.1; };

    // The back walls and the floor.
    const double yw = az > 90 || az < -90 ? ymin : ymax;
    paint.Polygon({{xmin, yw, zmin}, {xmax, yw, zmin}, {xmax, yw, zmax}, {xmin, yw, zmax}}, kWallRamp);
    for (int g = 0; g < 10; ++g) paint.Line(xmin, yw, zg(g), xmax, yw, zg(g));
    const double xw = az > 0 ? xmin : xmax;
    paint.Polygon({{xw, ymin, zmin}, {xw, ymax, zmin}, {xw, ymax, zmax}, {xw, ymin, zmax}}, kWallRamp);
    for (int g = 0; g < 10; ++g) paint.Line(xw, ymin, zg(g), xw, ymax, zg(g));
    paint.Polygon({{xmin, ymin, zmin}, {xmin, ymax, zmin}, {xmax, ymax, zmin}, {xmax, ymin, zmin}}, kWallRamp);
    for (int i = 1; i <= R - 2; ++i) paint.Line(ResponseSurfaceX(i), ymin, zmin, ResponseSurfaceX(i), ymax, zmin);
    for (int j = 1; j <= C - 2; ++j) paint.Line(xmin, ResponseSurfaceY(j), zmin, xmax, ResponseSurfaceY(j), zmin);

    // The axis texts.
    const unsigned left = plat::align_left, right = plat::align_right, top = plat::align_top;
    const double ye = az < -90 || az > 90 ? ymax : ymin;
    const unsigned xAlign = (az >= -90 && az <= 0) || az > 90 ? left : right;
    paint.Text((xmin + xmax) / 2, ye, zmin, AxisTitle('x', gResponseSurfaceX), xAlign, top);
    paint.Text(xmin, ye, zmin, Number(xmin), xAlign, top);
    paint.Text(xmax, ye, zmin, Number(xmax), xAlign, top);
    const double xe = az > 0 ? xmax : xmin;
    const unsigned yTitleAlign = (az >= -90 && az <= 0) || az >= 90 ? right : left;
    const unsigned yAlign = (az >= -90 && az <= 0) || az > 90 ? right : left;
    paint.Text(xe, (ymin + ymax) / 2, zmin, AxisTitle('y', gResponseSurfaceY), yTitleAlign, top);
    // The y number at the corner the x numbers share stands a line lower,
    // so that the two numbers (aligned away from each other) do not run together.
    auto yDown = [&](double y) { return y == ye ? kSmallTextLine : 0; };
    paint.Text(xe, ymin, zmin, Number(ymin), yAlign, top, yDown(ymin));
    paint.Text(xe, ymax, zmin, Number(ymax), yAlign, top, yDown(ymax));
    if (el > 0) {
        const double xc = az <= -90 || az > 90 ? xmax : xmin;
        const double yc = az > 0 || az <= -180 ? ymin : ymax;
        paint.Text(xc, yc, zmin, Number(zmin), right, plat::align_bottom);
        paint.Text(xc, yc, zmax, Number(zmax), right, plat::align_bottom);
    }

    // The mesh, back to front.
    auto cell = [&](int i, int j) {
        const std::vector<double>& a = gResponseSurface[static_cast<std::size_t>(i)];
        const std::vector<double>& b = gResponseSurface[static_cast<std::size_t>(i + 1)];
        const double x0 = ResponseSurfaceX(i), x1 = ResponseSurfaceX(i + 1);
        const double y0 = ResponseSurfaceY(j), y1 = ResponseSurfaceY(j + 1);
        const std::size_t j0 = static_cast<std::size_t>(j), j1 = j0 + 1;
        const double m = (a[j0] + b[j0] + b[j1] + a[j1]) / 4.0;
        const int ramp = std::clamp(static_cast<int>((m - zmin) * 10 * cz), 0, 10);
        paint.Polygon({{x0, y0, a[j0]}, {x1, y0, b[j0]}, {x1, y1, b[j1]}, {x0, y1, a[j1]}}, ramp);
    };
    if (az >= -45 && az <= 45) {
        for (int j = C - 2; j >= 0; --j)
            for (int i = 0; i <= R - 2; ++i) cell(i, j);
    } else if (az > 45 && az <= 135) {
        for (int i = 0; i <= R - 2; ++i)
            for (int j = 0; j <= C - 2; ++j) cell(i, j);
    } else if (az > 135 || az < -135) {
        for (int j = 0; j <= C - 2; ++j)
            for (int i = 0; i <= R - 2; ++i) cell(i, j);
    } else {
        for (int i = R - 2; i >= 0; --i)
            for (int j = 0; j <= C - 2; ++j) cell(i, j);
    }
    DrawHeightKey(window, W, H, zmin, zmax);
    return 0;
}
