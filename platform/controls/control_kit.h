// What the controls, menus and dialogs share: their fonts, notifying the parent,
// per-window records, measuring and the raised and sunken drawing.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"

namespace plat::kit {

constexpr Colour white = rgb(255, 255, 255);
constexpr Colour black = rgb(0, 0, 0);
constexpr Colour light_grey = rgb(192, 192, 192);
constexpr Colour grey = rgb(128, 128, 128);
constexpr Colour navy = rgb(0, 0, 128);

// The font set on the window (msg::set_font), else the system font.
Font font_of(Window w);
int line_height(Font f);
int text_width(Font f, const std::string& text);
// How many bytes of text text_width has measured so far (what a key costs, for tests).
std::size_t measured_bytes();

// True when a control is being created with style bits that are not its class's
// own (create answers -1 then): a bit of another class would mean something else here.
bool foreign_style(LParam create_info, std::uint32_t own_bits);

// Sends msg::command with the control's id and the code to its parent.
void notify_parent(Window control, unsigned code);

void fill(Dc dc, const Rect& r, Colour c);
void line(Dc dc, Point a, Point b, Colour c);

// Bevels and edges are bands a design pixel (scaled(1) pixels) thick inside
// their rectangle; at scale 1 each is the one-pixel line in its place.
enum class Side { top, left, bottom, right };
// The band along a side of r shrunk by `ring` design pixels, leaving out
// `from` design pixels at the side's start and `to_end` at its end (top and
// bottom run left to right, left and right top to bottom); cut to r.
void edge_band(Dc dc, const Rect& r, int ring, Side side, int from, int to_end, Colour c);
// The whole ring of bands of one colour round r shrunk by `ring` design pixels.
void frame_band(Dc dc, const Rect& r, int ring, Colour c);
// A rectangle of a small picture given in design pixels from an origin: each
// design pixel scaled(1) pixels square.
void fill_design(Dc dc, Point origin, const Rect& design, Colour c);

void raised_face(Dc dc, const Rect& r);  // a flat raised face: white top-left, black bottom-right (scroll bars)
void raised_box(Dc dc, const Rect& r);   // a button face: the raised face with its inner grey shadow
void sunken_box(Dc dc, const Rect& r);   // a pressed face
void dotted_frame(Dc dc, const Rect& r);

// "&" marks the mnemonic letter; "&&" is a plain "&".
std::string strip_mnemonic(const std::string& text);
// The lower-case mnemonic letter, or 0.
unsigned mnemonic_of(const std::string& text);
// Draws the text with its mnemonic underlined, the top-left of the text at p.
void draw_mnemonic_text(Dc dc, Point p, const std::string& text, Colour colour);

// Disabled text as the classic look etches it: white a design pixel down and right, grey over it.
void draw_etched_text(Dc dc, Point p, const std::string& text);

// UTF-8 steps: the offset of the character before / after i.
std::size_t previous_character(const std::string& s, std::size_t i);
std::size_t next_character(const std::string& s, std::size_t i);
std::string utf8_of(unsigned code);

// One record of type T per window of a class, gone with the window.
template <typename T>
class Records {
public:
    T* get(Window w)
    {
        auto it = map_.find(w.id);
        return it == map_.end() ? nullptr : it->second.get();
    }
    T& make(Window w) { return *(map_[w.id] = std::make_unique<T>()); }
    void drop(Window w) { map_.erase(w.id); }
    void clear() { map_.clear(); }
    std::map<std::uint32_t, std::unique_ptr<T>>& all() { return map_; }

private:
    std::map<std::uint32_t, std::unique_ptr<T>> map_;
};

}  // namespace plat::kit
