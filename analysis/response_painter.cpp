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
#include "platform/display_scale.h"
#include "platform/window.h"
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

// The colour key at the canvas's right: its bar's width, and the room
// around the bar and its numbers.
int KeyBar() { return plat::scaled(14); }
int KeyInset() { return plat::scaled(6); }
int KeyTextGap() { return plat::scaled(4); }

// The key's width: its bar and its widest number, whole at any font size.
int HeightKeyWidth(double zmin, double zmax)
{
    int widest = 0;
    for (double z : {zmin, (zmin + zmax) / 2, zmax})
        widest = std::max(widest, DrawSmallTextSize(Number(z).c_str()).width);
    return KeyInset() + KeyBar() + KeyTextGap() + widest + KeyInset();
}

// The height colours from the lowest (bottom) to the highest (top), with the
// heights they stand for at the ends and in the middle.
void DrawHeightKey(plat::Window w, int width, int height, double zmin, double zmax)
{
    const int bands = 11, band = std::clamp((height - plat::scaled(60)) / bands, plat::scaled(4), plat::scaled(14));
    const int left = width - HeightKeyWidth(zmin, zmax) + KeyInset(), top = (height - band * bands) / 2;
    for (int k = 0; k < bands; ++k) {
        const int y = top + (bands - 1 - k) * band;
        DrawRampPolygon(w, left, y, left + KeyBar(), y, left + KeyBar(), y + band, left, y + band, k);
    }
    DrawHollowBox(w, {left - plat::scaled(1), top - plat::scaled(1), left + KeyBar() + plat::scaled(1),
                      top + band * bands + plat::scaled(1)});
    const int x = left + KeyBar() + KeyTextGap(), line = DrawSmallTextSize("0").height;
    DrawSmallText(w, x, top, Number(zmax).c_str(), plat::align_left, plat::align_top);
    DrawSmallText(w, x, top + band * bands / 2 - line / 2, Number((zmin + zmax) / 2).c_str(), plat::align_left,
                  plat::align_top);
    DrawSmallText(w, x, top + band * bands - line, Number(zmin).c_str(), plat::align_left, plat::align_top);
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
    const int across = w - plat::scaled(100), down = h - plat::scaled(40);
    const double ps = umax <= umin + 0.01 ? 1.0 : across / (umax - umin);
    const double qs = vmax <= vmin + 0.01 ? 1.0 : down / (vmax - vmin);
    p.ox = plat::scaled(50);
    p.oy = plat::scaled(20);
    if (qs <= ps) {
        p.ox += across * (ps - qs) * 0.5 / ps;
        p.scale = qs;
    } else {
        p.oy += down * (qs - ps) * 0.5 / qs;
        p.scale = ps;
    }
    p.umin = umin;
    p.vmin = vmin;
    return p;
}

namespace {

int TickLength() { return plat::scaled(4); }
// Pixels between a tick's end and its text, and the step a text moves by
// along its direction while it would lie on a text placed before it.
int TextGap() { return plat::scaled(3); }
int TextStep() { return plat::scaled(3); }
// Pixels the box and its texts keep clear of the pane's edges.
int PaneMargin() { return plat::scaled(4); }

struct Direction {
    double dx = 0.0, dy = 1.0;
};

// The way from a point of the box to a point beside it, on the screen, as a
// unit step; straight down where the two fall together.
Direction ScreenWay(const ResponseProjection& p, double x, double y, double z, double x2, double y2, double z2)
{
    int X1, Y1, X2, Y2;
    p.Point(x, y, z, X1, Y1);
    p.Point(x2, y2, z2, X2, Y2);
    const double dx = X2 - X1, dy = Y2 - Y1, length = std::hypot(dx, dy);
    if (length < 1.0) return {};
    return {dx / length, dy / length};
}

// The texts and ticks of the box's edges under one projection.
class EdgeLayout {
public:
    EdgeLayout(const ResponseProjection& p, const plat::Rect& pane) : p_(p), pane_(pane) {}

    // A tick at the point, pointing away from the box.
    void Tick(double x, double y, double z, Direction d)
    {
        int X, Y;
        p_.Point(x, y, z, X, Y);
        ticks_.push_back({X, Y, X + int(std::lround(d.dx * TickLength())), Y + int(std::lround(d.dy * TickLength()))});
    }
    // A text beyond the tick at the point, its near side facing the point,
    // moved on along its direction while it would lie on an earlier text,
    // and kept inside the pane.
    void Text(double x, double y, double z, Direction d, const std::string& text)
    {
        int X, Y;
        p_.Point(x, y, z, X, Y);
        const plat::Size size = DrawSmallTextSize(text.c_str());
        plat::Rect r;
        for (int step = 0; step < 40; ++step) {
            const double reach = TickLength() + TextGap() + step * TextStep();
            const int cx = X + int(std::lround(d.dx * reach)), cy = Y + int(std::lround(d.dy * reach));
            const int left = d.dx > 0.35 ? cx : d.dx < -0.35 ? cx - size.width : cx - size.width / 2;
            const int top = d.dy > 0.35 ? cy : d.dy < -0.35 ? cy - size.height : cy - size.height / 2;
            r = {left, top, left + size.width, top + size.height};
            if (!Crowded(r)) break;
        }
        texts_.push_back({r, text});
    }
    // Every text moved inside the pane, as far as the pane holds it.
    void KeepInside()
    {
        for (ResponseEdgeText& t : texts_) {
            const int dx = std::max(pane_.left - t.box.left, std::min(0, pane_.right - t.box.right));
            const int dy = std::max(pane_.top - t.box.top, std::min(0, pane_.bottom - t.box.bottom));
            t.box = {t.box.left + dx, t.box.top + dy, t.box.right + dx, t.box.bottom + dy};
        }
    }
    // What the box, its ticks and its texts cover.
    plat::Rect Extent(const plat::Rect& box) const
    {
        plat::Rect u = box;
        auto add = [&u](int l, int t, int r, int b) {
            u = {std::min(u.left, l), std::min(u.top, t), std::max(u.right, r), std::max(u.bottom, b)};
        };
        for (const ResponseTick& k : ticks_)
            add(std::min(k.x1, k.x2), std::min(k.y1, k.y2), std::max(k.x1, k.x2) + 1, std::max(k.y1, k.y2) + 1);
        for (const ResponseEdgeText& t : texts_) add(t.box.left, t.box.top, t.box.right, t.box.bottom);
        return u;
    }
    std::vector<ResponseEdgeText> texts_;
    std::vector<ResponseTick> ticks_;

private:
    // Closer to an earlier text than a blank's width: two numbers would read as one.
    bool Crowded(const plat::Rect& r) const
    {
        const int apart = plat::scaled(4);
        for (const ResponseEdgeText& t : texts_)
            if (r.left < t.box.right + apart && t.box.left < r.right + apart && r.top < t.box.bottom + apart &&
                t.box.top < r.bottom + apart)
                return true;
        return false;
    }
    const ResponseProjection& p_;
    plat::Rect pane_;
};

// The box's corners on the screen.
plat::Rect BoxExtent(const ResponseProjection& p)
{
    plat::Rect r{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (double x : {gResponseSurfaceXmin, gResponseSurfaceXmax})
        for (double y : {gResponseSurfaceYmin, gResponseSurfaceYmax})
            for (double z : {gResponseZmin, gResponseZmax}) {
                int X, Y;
                p.Point(x, y, z, X, Y);
                r = {std::min(r.left, X), std::min(r.top, Y), std::max(r.right, X + 1), std::max(r.bottom, Y + 1)};
            }
    return r;
}

// The ticks along the front x edge and the y edge (at the sampled points,
// where the floor's lines meet them) and along the z edge (at the walls'
// lines), with the numbers at the ends and the titles at the middles.
EdgeLayout EdgesUnder(const ResponseProjection& p, const plat::Rect& pane, double az, double el)
{
    const double xmin = gResponseSurfaceXmin, xmax = gResponseSurfaceXmax;
    const double ymin = gResponseSurfaceYmin, ymax = gResponseSurfaceYmax;
    const double zmin = gResponseZmin, zmax = gResponseZmax;
    const double xmid = (xmin + xmax) / 2, ymid = (ymin + ymax) / 2;
    EdgeLayout e(p, pane);
    const double ye = az < -90 || az > 90 ? ymax : ymin;
    const double xe = az > 0 ? xmax : xmin;
    const Direction offY = ScreenWay(p, xmid, ymid, zmin, xmid, ye + (ye - ymid), zmin);
    const Direction offX = ScreenWay(p, xmid, ymid, zmin, xe + (xe - xmid), ymid, zmin);
    for (int i = 0; i < gResponseSurfaceRows; ++i) e.Tick(ResponseSurfaceX(i), ye, zmin, offY);
    for (int j = 0; j < gResponseSurfaceColumns; ++j) e.Tick(xe, ResponseSurfaceY(j), zmin, offX);
    e.Text(xmin, ye, zmin, offY, Number(xmin));
    e.Text(xmax, ye, zmin, offY, Number(xmax));
    e.Text(xe, ymin, zmin, offX, Number(ymin));
    e.Text(xe, ymax, zmin, offX, Number(ymax));
    if (el > 0) {
        const double xc = az <= -90 || az > 90 ? xmax : xmin;
        const double yc = az > 0 || az <= -180 ? ymin : ymax;
        int X, Y, Xm, Ym;
        p.Point(xc, yc, zmin, X, Y);
        p.Point(xmid, ymid, zmin, Xm, Ym);
        const Direction side{X >= Xm ? 1.0 : -1.0, 0.0};
        for (int g = 0; g <= 10; ++g) e.Tick(xc, yc, zmin + (zmax - zmin) * g * 0.1, side);
        e.Text(xc, yc, zmin, side, Number(zmin));
        e.Text(xc, yc, zmax, side, Number(zmax));
    }
    e.Text(xmid, ye, zmin, offY, AxisTitle('x', gResponseSurfaceX));
    e.Text(xe, ymid, zmin, offX, AxisTitle('y', gResponseSurfaceY));
    return e;
}

// Scales and moves the projection so that the box with what hangs off it
// fills the pane's inside in one direction and stands centred in both.
void FitToPane(ResponseProjection& p, const plat::Rect& inside, const plat::Rect& box, const plat::Rect& all)
{
    const int left = box.left - all.left, right = all.right - box.right;
    const int top = box.top - all.top, bottom = all.bottom - box.bottom;
    const double bw = std::max(1, box.width()), bh = std::max(1, box.height());
    const double fitted = std::min((inside.width() - left - right) / bw, (inside.height() - top - bottom) / bh);
    // a pane with no room keeps the box's size
    const double room = fitted > 0 && std::isfinite(fitted) ? fitted : 1.0;
    p.scale *= room;
    const double w = box.width() * room, h = box.height() * room;
    p.ox = inside.left + left + (inside.width() - left - right - w) / 2;
    p.oy = inside.top + top + (inside.height() - top - bottom - h) / 2;
}

}  // namespace

ResponseLayout ResponseLayOut(const plat::Rect& pane, double azimuth, double elevation)
{
    ResponseLayout l;
    l.projection = ResponseProject(pane.width(), pane.height(), azimuth, elevation);
    const plat::Rect inside{pane.left + PaneMargin(), pane.top + PaneMargin(), pane.right - PaneMargin(),
                            pane.bottom - PaneMargin()};
    // Twice: what hangs off the box moves a little as the box grows.
    for (int pass = 0; pass < 2; ++pass) {
        const EdgeLayout e = EdgesUnder(l.projection, pane, azimuth, elevation);
        const plat::Rect box = BoxExtent(l.projection);
        FitToPane(l.projection, inside, box, e.Extent(box));
    }
    EdgeLayout e = EdgesUnder(l.projection, pane, azimuth, elevation);
    e.KeepInside();
    l.texts = std::move(e.texts_);
    l.ticks = std::move(e.ticks_);
    return l;
}

plat::Rect ResponseSurfacePane(const KagParameter* record)
{
    const plat::Window window = CanvasWindow(record);
    // The client area the window shows, wherever the scroll bars stand.
    const plat::Rect client = plat::get_client_rect(window);
    const int W = std::min(CanvasViewWidth(record), client.width());
    const int H = std::min(CanvasViewHeight(record), client.height());
    int top = 0;
    for (plat::Window c : plat::child_windows(window))
        if (plat::is_visible(c)) {
            const plat::Rect r = plat::get_window_rect(c);
            top = std::max(top, plat::screen_to_client(window, {r.left, r.bottom}).y);
        }
    return {0, std::min(top, H / 3), W - HeightKeyWidth(gResponseZmin, gResponseZmax), H};
}

int PaintResponseSurface(KaParameter*)
{
    KagParameter* record = KagFindParameter("response_surface");
    const CanvasView* view = CanvasViewOf(record);
    const plat::Window window = CanvasWindow(record);
    if (!window || !view || !ResponseSurfaceHeld()) return 0;
    const int W = CanvasViewWidth(record), H = CanvasViewHeight(record);
    if (W < plat::scaled(130) || H < plat::scaled(70)) return 0;
    const double az = 180 - view->xScroll, el = view->yScroll;
    const int R = gResponseSurfaceRows, C = gResponseSurfaceColumns;
    const double xmin = gResponseSurfaceXmin, xmax = gResponseSurfaceXmax;
    const double ymin = gResponseSurfaceYmin, ymax = gResponseSurfaceYmax;
    const double zmin = gResponseZmin, zmax = gResponseZmax;
    const double cz = zmax <= zmin + 0.001 ? 1.0 : 1.0 / (zmax - zmin);
    const ResponseLayout layout = ResponseLayOut(ResponseSurfacePane(record), az, el);
    const Painter paint{window, layout.projection};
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
    // The ticks and texts last, off the box, so that no part of it covers them.
    for (const ResponseTick& t : layout.ticks) DrawBlackLine(window, t.x1, t.y1, t.x2, t.y2);
    for (const ResponseEdgeText& t : layout.texts)
        DrawSmallText(window, t.box.left, t.box.top, t.text.c_str(), plat::align_left, plat::align_top);
    DrawHeightKey(window, W, H, zmin, zmax);
    return 0;
}
