// Tooltips: a pop-up that shows the tip of the tool under the pointer once the
// pointer has rested on it, active window or not. It hears the tools' own mouse
// messages and those their parents relay; the text is asked of the tool's parent
// each time the tip appears.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/controls/control_kit.h"
#include "platform/controls/controls.h"
#include "platform/controls/registry.h"
#include "platform/input.h"
#include "platform/metrics.h"
#include "platform/timer.h"

namespace plat {
namespace {

constexpr unsigned delay_timer = 1, hide_timer = 2, leave_timer = 3;
constexpr std::size_t most_characters = 79;

struct TipState {
    std::vector<ToolInfo> tools;
    Window hover;  // the tool under the pointer
    Window shown;  // the tool whose tip is on the screen
    Window told;   // the tool whose parent was told its tip showed, until the pointer leaves it
    Point rest;    // where the pointer was then: while it has not moved it has not left
};

kit::Records<TipState>& tips()
{
    static kit::Records<TipState> r;
    return r;
}

// The tools' own procedures: a tool's mouse messages reach its tooltip before them.
struct Watched {
    WindowProc original = nullptr;
    Window tip;
};

std::map<std::uint32_t, Watched>& watched()
{
    static std::map<std::uint32_t, Watched> w;
    return w;
}

void relay(Window tip, TipState& s, const Message& m);
void forget(Window tip, TipState& s, Window tool);

Result watching_proc(Window w, unsigned m, WParam wp, LParam lp)
{
    auto it = watched().find(w.id);
    if (it == watched().end()) return default_window_proc(w, m, wp, lp);
    Watched entry = it->second;
    if (m == msg::mouse_move || m == msg::left_down || m == msg::right_down || m == msg::left_double)
        if (TipState* s = tips().get(entry.tip)) {
            Message relayed{w, m, wp, lp, message_time(), message_pointer()};
            relay(entry.tip, *s, relayed);
        }
    if (m == msg::destroy) {
        watched().erase(w.id);
        // A tool that is gone is no tool any more: the tooltip would otherwise
        // keep every window a long session ever made.
        if (TipState* s = tips().get(entry.tip)) forget(entry.tip, *s, w);
    }
    return entry.original ? entry.original(w, m, wp, lp) : default_window_proc(w, m, wp, lp);
}

void watch(Window tool, Window tip)
{
    if (watched().count(tool.id)) return;
    WindowProc old = set_window_proc(tool, watching_proc);
    watched()[tool.id] = {old, tip};
}

void unwatch(Window tool)
{
    auto it = watched().find(tool.id);
    if (it == watched().end()) return;
    if (get_window_proc(tool) == watching_proc && it->second.original) set_window_proc(tool, it->second.original);
    watched().erase(it);
}

void hide(Window tip, TipState& s)
{
    kill_timer(tip, hide_timer);
    if (s.shown) {
        s.shown = {};
        show_window(tip, Show::hide);
    }
}

const ToolInfo* tool_at(TipState& s, Point screen)
{
    for (auto& t : s.tools)
        if (is_window(t.tool) && is_visible(t.tool) && get_window_rect(t.tool).contains(screen)) return &t;
    return nullptr;
}

// The tool is the tooltip's no more: neither hovered, shown nor waited on.
void forget(Window tip, TipState& s, Window tool)
{
    std::erase_if(s.tools, [&](const ToolInfo& t) { return t.tool == tool; });
    if (s.hover == tool) {
        s.hover = {};
        kill_timer(tip, delay_timer);
    }
    if (s.shown == tool) hide(tip, s);
    if (s.told == tool) {
        s.told = {};
        kill_timer(tip, leave_timer);
    }
}

Window parent_of(const ToolInfo& t) { return t.parent ? t.parent : get_parent(t.tool); }

// Tells the parent of the tool whose show it was told that the pointer has left it.
void tell_left(Window tip, TipState& s)
{
    kill_timer(tip, leave_timer);
    Window tool = s.told;
    s.told = {};
    auto it = std::find_if(s.tools.begin(), s.tools.end(), [&](const ToolInfo& t) { return t.tool == tool; });
    if (!tool || it == s.tools.end() || !is_window(tool)) return;
    TooltipShow told;
    told.header = {tip, get_control_id(tool), tooltip::leave};
    told.tool = tool;
    send_message(parent_of(*it), msg::notify, WParam(told.header.id), LParam(&told));
}

// The leave check: the pointer is no longer over the tool (it may have gone to
// a window that relays nothing, or off every window).
void check_left(Window tip, TipState& s)
{
    const Point now = pointer_position();
    if (s.told && is_window(s.told) && is_visible(s.told) && (now == s.rest || get_window_rect(s.told).contains(now)))
        return;
    if (s.hover == s.told) s.hover = {};
    hide(tip, s);
    tell_left(tip, s);
}

void appear(Window tip, TipState& s)
{
    auto it = std::find_if(s.tools.begin(), s.tools.end(), [&](const ToolInfo& t) { return t.tool == s.hover; });
    if (it == s.tools.end() || !is_window(it->tool)) return;
    ToolInfo tool = *it;
    TooltipText ask;
    ask.header = {tip, get_control_id(tool.tool), tooltip::need_text};
    ask.tool = tool.tool;
    send_message(parent_of(tool), msg::notify, WParam(ask.header.id), LParam(&ask));
    TipState* again = tips().get(tip);
    if (!again || ask.text.empty()) return;
    if (ask.text.size() > most_characters) {
        std::size_t cut = most_characters;
        while (cut > 0 && (static_cast<unsigned char>(ask.text[cut]) & 0xc0) == 0x80) --cut;
        ask.text.resize(cut);
    }
    set_window_text(tip, ask.text);
    Font f = kit::font_of(tip);
    // room for the border and a margin round the text, at the scale
    int w = kit::text_width(f, ask.text) + scaled(8), h = kit::line_height(f) + scaled(4);
    Point p = pointer_position();
    int sw = system_metric(Metric::screen_width), sh = system_metric(Metric::screen_height);
    int x = std::clamp(p.x, 0, std::max(0, sw - w)), y = p.y + 20;
    if (y + h > sh) y = std::max(0, p.y - h - 4);
    move_window(tip, x, y, w, h, false);
    again->shown = tool.tool;
    show_window(tip, Show::no_activate);
    invalidate(tip, true);
    set_timer(tip, hide_timer, tooltip::shown_ms);
    TooltipShow told;
    told.header = {tip, get_control_id(tool.tool), tooltip::show};
    told.tool = tool.tool;
    if (again->told && again->told != tool.tool) {
        tell_left(tip, *again);
        if (!(again = tips().get(tip))) return;
    }
    again->told = tool.tool;
    again->rest = pointer_position();
    set_timer(tip, leave_timer, tooltip::leave_check_ms);
    send_message(parent_of(tool), msg::notify, WParam(told.header.id), LParam(&told));
}

void relay(Window tip, TipState& s, const Message& m)
{
    if (m.message == msg::left_down || m.message == msg::right_down || m.message == msg::left_double) {
        kill_timer(tip, delay_timer);
        hide(tip, s);
        return;
    }
    if (m.message != msg::mouse_move || !is_window(m.window)) return;
    Point screen = client_to_screen(m.window, param_point(m.lparam));
    const ToolInfo* t = tool_at(s, screen);
    Window now = t ? t->tool : Window{};
    if (now == s.hover) return;
    s.hover = now;
    hide(tip, s);
    kill_timer(tip, delay_timer);
    if (s.told && s.told != now) tell_left(tip, s);
    if (now) set_timer(tip, delay_timer, tooltip::initial_delay_ms);
}

Result tip_proc(Window tip, unsigned m, WParam wp, LParam lp)
{
    if (m == msg::create) {
        if (kit::foreign_style(lp, 0)) return -1;
        tips().make(tip);
        return 0;
    }
    TipState* sp = tips().get(tip);
    if (!sp) return default_window_proc(tip, m, wp, lp);
    TipState& s = *sp;
    switch (m) {
    case msg::destroy:
        for (auto& t : s.tools) unwatch(t.tool);
        tips().drop(tip);
        return 0;
    case msg::paint: {
        PaintInfo pi;
        Dc dc = begin_paint(tip, pi);
        Rect c = get_client_rect(tip);
        kit::fill(dc, c, rgb(255, 255, 200));
        Pen old = select_pen(dc, stock_pen(StockObject::black));
        Brush oldb = select_brush(dc, stock_brush(StockObject::null));
        draw_rectangle(dc, c);
        select_brush(dc, oldb);
        select_pen(dc, old);
        select_font(dc, kit::font_of(tip));
        set_background_mode(dc, BackgroundMode::transparent);
        set_text_colour(dc, kit::black);
        set_text_align(dc, align_left | align_top);
        text_out(dc, {scaled(3), scaled(1)}, get_window_text(tip));
        end_paint(tip, pi);
        return 0;
    }
    case msg::erase_background: return 1;
    case msg::timer:
        if (wp == leave_timer) {
            check_left(tip, s);
            return 0;
        }
        kill_timer(tip, unsigned(wp));
        if (wp == delay_timer) appear(tip, s);
        else hide(tip, s);
        return 0;
    case tooltip::messages::add_tool: {
        auto* info = reinterpret_cast<const ToolInfo*>(lp);
        if (!info || !is_window(info->tool)) return 0;
        std::erase_if(s.tools, [&](const ToolInfo& t) { return t.tool == info->tool; });
        s.tools.push_back(*info);
        watch(info->tool, tip);
        return 1;
    }
    case tooltip::messages::remove_tool: {
        Window tool = param_window(wp);
        forget(tip, s, tool);
        unwatch(tool);
        return 1;
    }
    case tooltip::messages::relay_event:
        if (lp) relay(tip, s, *reinterpret_cast<const Message*>(lp));
        return 0;
    case tooltip::messages::tool_count: return Result(s.tools.size());
    case tooltip::messages::shown_tool: return Result(s.shown.id);
    default: return default_window_proc(tip, m, wp, lp);
    }
}

}  // namespace

namespace controls_detail {
WindowProc tooltip_procedure() { return tip_proc; }
void reset_tooltips()
{
    tips().clear();
    watched().clear();
}
}  // namespace controls_detail

}  // namespace plat
