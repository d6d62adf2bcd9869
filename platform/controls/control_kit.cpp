/*
 * Gives the controls their shared drawing, text measuring and small message chores. The boxes are
 * built from edge_band, which ends in fill, and their sizes are design pixels multiplied by
 * scaled(1). The functions that strip, find and draw mnemonics read & by the same rules, so
 * measured and drawn text agree. Pens and brushes created here are deleted before the call
 * returns, and the only state kept between calls is a count of measured bytes.
 */
#include "platform/controls/control_kit.h"

#include "platform/controls/controls.h"

namespace plat::kit {

Font font_of(Window w)
{
    Font f{std::uint32_t(send_message(w, msg::get_font))};
    // A control that answers the font message with zero gets the system font, so callers always
    // have one to select.
    return f ? f : stock_font(StockFont::system);
}

int line_height(Font f)
{
    TextMetrics m = font_metrics(f);
    // The distance from one line to the next: a height of 13 with an external leading of 2 gives
    // 15.
    return m.height + m.external_leading;
}

namespace {
// Grows with each non-empty text given to text_width and is never reset; the measuring inside
// draw_mnemonic_text is not counted.
std::size_t measured = 0;
}

std::size_t measured_bytes() { return measured; }

int text_width(Font f, const std::string& text)
{
    if (text.empty()) return 0;
    measured += text.size();
    // A memory context of its own lets text be measured outside a paint. It must be deleted on the
    // way out, or each call would leak one.
    Dc dc = create_memory_dc();
    select_font(dc, f);
    int w = text_extent(dc, text).width;
    delete_dc(dc);
    return w;
}

bool foreign_style(LParam create_info, std::uint32_t own_bits)
{
    auto* info = reinterpret_cast<const CreateInfo*>(create_info);
    // Masks away the bits the control knows and asks whether any control bit is left: own bits 0x1
    // against control bits 0x5 leave 0x4, which is foreign. Window bits outside the mask never
    // count, and a null create_info gives false.
    return info && (info->style & control_style_bits & ~own_bits) != 0;
}

void notify_parent(Window control, unsigned code)
{
    Window parent = get_parent(control);
    if (parent)
        send_message(parent, msg::command, make_param(unsigned(get_control_id(control)), code), LParam(control.id));
}

void fill(Dc dc, const Rect& r, Colour c)
{
    Brush b = create_solid_brush(c);
    fill_rect(dc, r, b);
    delete_object(b);
}

void line(Dc dc, Point a, Point b, Colour c)
{
    Pen p = create_pen(PenStyle::solid, 1, c);
    Pen old = select_pen(dc, p);
    move_to(dc, a);
    line_to(dc, b);
    // The old pen goes back first, because a pen must not be deleted while it is selected.
    select_pen(dc, old);
    delete_object(p);
}

// Paints one side of a ring, ring steps in from r, leaving out from steps at its start and to_end
// at its end. For r 0,0,20,10 with scaled(1) at 2, ring 1, bottom, from 0 and to_end 1, the inner
// box is 2,2,18,8 and the band 2,6,16,8.
void edge_band(Dc dc, const Rect& r, int ring, Side side, int from, int to_end, Colour c)
{
    const int s = scaled(1);
    const Rect in{r.left + ring * s, r.top + ring * s, r.right - ring * s, r.bottom - ring * s};
    Rect band;
    switch (side) {
    case Side::top: band = {in.left + from * s, in.top, in.right - to_end * s, in.top + s}; break;
    case Side::bottom: band = {in.left + from * s, in.bottom - s, in.right - to_end * s, in.bottom}; break;
    case Side::left: band = {in.left, in.top + from * s, in.left + s, in.bottom - to_end * s}; break;
    case Side::right: band = {in.right - s, in.top + from * s, in.right, in.bottom - to_end * s}; break;
    }
    // Keeps the band inside r when r is too small for the ring, where it would otherwise spill
    // over its neighbours.
    band = intersect(band, r);
    if (!band.empty()) fill(dc, band, c);
}

void frame_band(Dc dc, const Rect& r, int ring, Colour c)
{
    edge_band(dc, r, ring, Side::top, 0, 0, c);
    edge_band(dc, r, ring, Side::bottom, 0, 0, c);
    // The top and bottom bands already hold the corners, so the sides start and stop one step
    // short.
    edge_band(dc, r, ring, Side::left, 1, 1, c);
    edge_band(dc, r, ring, Side::right, 1, 1, c);
}

void fill_design(Dc dc, Point origin, const Rect& design, Colour c)
{
    // One whole factor for all coordinates makes neighbouring pieces meet without gaps. A row
    // -3,-1,4,0 is 7 by 1 in the design and 14 by 2 at a factor of 2.
    const int s = scaled(1);
    const Rect r{origin.x + design.left * s, origin.y + design.top * s, origin.x + design.right * s,
                 origin.y + design.bottom * s};
    if (!r.empty()) fill(dc, r, c);
}

void raised_face(Dc dc, const Rect& r)
{
    fill(dc, r, light_grey);
    // White stops one step short at the far ends, leaving the top right and bottom left corners to
    // the black bands.
    edge_band(dc, r, 0, Side::top, 0, 1, white);
    edge_band(dc, r, 0, Side::left, 0, 1, white);
    edge_band(dc, r, 0, Side::bottom, 0, 0, black);
    edge_band(dc, r, 0, Side::right, 0, 1, black);
}

void raised_box(Dc dc, const Rect& r)
{
    raised_face(dc, r);
    edge_band(dc, r, 1, Side::bottom, 0, 0, grey);
    edge_band(dc, r, 1, Side::right, 0, 1, grey);
}

void sunken_box(Dc dc, const Rect& r)
{
    fill(dc, r, light_grey);
    edge_band(dc, r, 0, Side::top, 0, 1, black);
    edge_band(dc, r, 0, Side::left, 0, 1, black);
    edge_band(dc, r, 1, Side::top, 0, 0, grey);
    edge_band(dc, r, 1, Side::left, 0, 0, grey);
    edge_band(dc, r, 0, Side::bottom, 0, 0, white);
    edge_band(dc, r, 0, Side::right, 0, 1, white);
}

void dotted_frame(Dc dc, const Rect& r)
{
    Pen p = create_pen(PenStyle::dotted, 1, grey);
    Pen old = select_pen(dc, p);
    // The null brush leaves the inside alone, so a focus ring can be drawn over text already
    // there.
    Brush oldb = select_brush(dc, stock_brush(StockObject::null));
    draw_rectangle(dc, r);
    select_brush(dc, oldb);
    select_pen(dc, old);
    delete_object(p);
}

std::string strip_mnemonic(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A & is dropped and the character after it kept, even another &: "Save && E&xit" becomes
        // "Save & Exit". A lone & at the end vanishes.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        else if (text[i] == '&') continue;
        out.push_back(text[i]);
    }
    return out;
}

// Gives the first marked character, with A to Z made lower case, or 0 for none: "E&xit" gives x,
// and "A && &B" gives b because the doubled & is skipped. Only one byte is read, so for a
// character beyond ASCII the result is its first UTF-8 byte.
unsigned mnemonic_of(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[i + 1]);
        return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
    }
    return 0;
}

void draw_mnemonic_text(Dc dc, Point p, const std::string& text, Colour colour)
{
    std::string shown;
    std::size_t mark = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            // The mark is a place in shown, not in text, as the & signs are gone there: 1 for
            // "E&xit". Later marks are ignored.
            if (text[i] != '&' && mark == std::string::npos) mark = shown.size();
        } else if (text[i] == '&') {
            continue;
        }
        shown.push_back(text[i]);
    }
    set_background_mode(dc, BackgroundMode::transparent);
    set_text_colour(dc, colour);
    unsigned old_align = set_text_align(dc, align_left | align_top);
    text_out(dc, p, shown);
    if (mark != std::string::npos) {
        int x0 = text_extent(dc, shown.substr(0, mark)).width;
        // Measuring up to the next whole character makes the underline span all bytes of a marked
        // UTF-8 character.
        int x1 = text_extent(dc, shown.substr(0, next_character(shown, mark))).width;
        int y = p.y + get_text_metrics(dc).ascent + 1;
        fill(dc, {p.x + x0, y, p.x + x1, y + scaled(1)}, colour);
    }
    set_text_align(dc, old_align);
}

void draw_etched_text(Dc dc, Point p, const std::string& text)
{
    draw_mnemonic_text(dc, {p.x + scaled(1), p.y + scaled(1)}, text, white);
    draw_mnemonic_text(dc, p, text, grey);
}

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the byte that starts the character. In an
// a followed by a two-byte character, 3 goes to 1, not 2; 0 stays 0.
std::size_t previous_character(const std::string& s, std::size_t i)
{
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) --i;
    return i;
}

std::size_t next_character(const std::string& s, std::size_t i)
{
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) ++i;
    return i;
}

// The first byte's high bits tell the length, and each following byte carries six bits: 0xE9
// becomes C3 A9. Expects a code point of at most 0x10FFFF, the most four bytes are meant to hold.
std::string utf8_of(unsigned c)
{
    std::string out;
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xc0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
        out.push_back(char(0xe0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(char(0x80 | (c & 0x3f)));
    } else {
        out.push_back(char(0xf0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3f)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(char(0x80 | (c & 0x3f)));
    }
    return out;
}

}  // namespace plat::kit
