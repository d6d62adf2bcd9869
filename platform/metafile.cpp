// The two metafile writers and the recording contexts' making and closing.
// Both formats are written from their published descriptions: little-endian
// records, each starting with its size, the WMF in 16-bit words with the
// placeable header in front, the EMF in bytes with its header record first
// and its end-of-file record last.
#include "platform/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/detail/metafile_record.h"
#include "platform/detail/objects.h"
#include "platform/metrics.h"
#include "platform/services/atomic_file.h"
#include "platform/services/text_utf8.h"
#include "platform/text_settings.h"

namespace plat {
namespace detail {

// Turns recorded drawing operations into the bytes of a WMF or an EMF. The create functions make a
// context holding a MetaRecording; closing it takes the recording out, drops the context and
// passes the recording to wmf_bytes or emf_bytes. Each measures the drawing, then lets a
// StateTracker play the operations into its writer; both writers offer the same methods, so the
// tracker serves either. Records are gathered before the header is written, because the header
// states their total size, the object count and more. With a path given, the bytes also go to a
// file.
Rect op_bounds(const MetaOp& op)
{
    switch (op.kind) {
    case MetaOp::Kind::line:
    case MetaOp::Kind::polygon: {
        Rect r = points_bounds(op.points);
        // Half the pen lies on each side of the outline: a width of 5 adds 2, and widths 0 and 1
        // add nothing.
        const int w = std::max(1, op.pen.width) / 2;
        return {r.left - w, r.top - w, r.right + w, r.bottom + w};
    }
    // Right and bottom lie one past the pixel, as in the other rectangles here.
    case MetaOp::Kind::pixel: return {op.at.x, op.at.y, op.at.x + 1, op.at.y + 1};
    default: return op.rect;
    }
}

// The drawing's extent, from (0, 0) since the pictures' painters place
// their parts from there.
Rect drawing_bounds(const MetaRecording& rec)
{
    // Starting from one pixel keeps the extent above zero for an empty recording. An operation at
    // (10,20)-(30,40) alone gives (0,0)-(30,40), and parts at negative coordinates still move the
    // left or top edge out.
    Rect r{0, 0, 1, 1};
    for (const MetaOp& op : rec.ops) {
        Rect b = op_bounds(op);
        // An empty box must not stretch the extent to where it happens to lie.
        if (b.empty()) continue;
        r.left = std::min(r.left, b.left);
        r.top = std::min(r.top, b.top);
        r.right = std::max(r.right, b.right);
        r.bottom = std::max(r.bottom, b.bottom);
    }
    return r;
}

namespace {

// ---- shared by both writers ----

std::uint32_t colour_ref(Colour c) { return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff); }

// Every face other than exactly Courier is written as the sans one.
std::string face_of(const MetaFont& f)
{
    // the faces the pictures were measured with
    return f.face == "Courier" ? "Liberation Mono" : "Liberation Sans";
}

// In a Windows font record a negative height is that of the characters without the internal
// leading, and 0 would leave the size to the player.
int font_height(const MetaFont& f) { return f.height == 0 ? -12 : f.height; }

// Gives the Windows text alignment bits. Left and top are 0, centre wins over right and baseline
// over bottom; centre with baseline gives 6 + 24 = 30.
unsigned text_align_flags(unsigned align)
{
    unsigned ta = 0;
    if (align & align_centre) ta |= 6;
    else if (align & align_right) ta |= 2;
    if (align & align_baseline) ta |= 24;
    else if (align & align_bottom) ta |= 8;
    return ta;
}

// The Windows pen numbers: 0 solid, 2 dotted, 5 no line. Any style other than solid or dotted
// becomes no line.
std::uint16_t pen_style(PenStyle s) { return s == PenStyle::solid ? 0 : s == PenStyle::dotted ? 2 : 5; }

// The code points of the context's bytes (read as UTF-8 where they are).
std::vector<std::uint32_t> code_points(const std::string& bytes)
{
    const std::string u = utf8_from_bytes(bytes);
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < u.size();) {
        const auto c = static_cast<unsigned char>(u[i]);
        // The lead byte tells the length of the sequence. The bytes C3 A9 give n = 2, then 3 << 6
        // | 0x29 = 0xE9.
        int n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        std::uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
        // The bound on u.size() keeps a sequence cut off at the end from reading past the string.
        for (int k = 1; k < n && i + std::size_t(k) < u.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(u[i + std::size_t(k)]) & 0x3f);
        out.push_back(cp);
        i += std::size_t(n);
    }
    return out;
}

// The state a writer has put into the file: which object of each kind is
// selected, and the text settings.
template <class Writer>
struct StateTracker {
    explicit StateTracker(Writer& writer) : w(writer) {}
    // Held by reference: the writer must outlive the tracker.
    Writer& w;
    // What is selected now; empty until the first use, so the first operation always writes its
    // objects.
    std::optional<MetaPen> pen;
    std::optional<MetaBrush> brush;
    std::optional<MetaFont> font;
    // The slots of the selected objects, -1 before there is one.
    int pen_slot = -1, brush_slot = -1, font_slot = -1;
    std::optional<Colour> text_colour, background;
    std::optional<bool> opaque;
    std::optional<unsigned> align;
    std::vector<bool> slots;  // the object table: true where an object lives
    // The largest size the table has reached, which both file headers state.
    int most = 0;

    // Must hand out the lowest free slot: WMF creation records carry no index, and a player puts
    // each new object in the lowest free place. Another choice would make later select and delete
    // records name the wrong object.
    int take_slot()
    {
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (!slots[i]) {
                slots[i] = true;
                return int(i);
            }
        slots.push_back(true);
        most = std::max(most, int(slots.size()));
        return int(slots.size()) - 1;
    }
    void free_slot(int& slot)
    {
        // Nothing was selected yet, as on the first use of a kind.
        if (slot < 0) return;
        w.delete_object(slot);
        slots[std::size_t(slot)] = false;
        slot = -1;
    }
    // A new object is made and selected before the old one is deleted, so
    // that no selected object is ever deleted.
    void use_pen(const MetaPen& p)
    {
        // An unchanged pen writes no records, which keeps runs of like operations short.
        if (pen && *pen == p) return;
        // Old and new object live side by side for a moment, so slots alternate: the first pen
        // takes 0, the second 1, and with 0 freed the third takes 0 again.
        const int s = take_slot();
        w.create_pen(s, p);
        w.select_object(s);
        free_slot(pen_slot);
        pen_slot = s;
        pen = p;
    }
    // Works as use_pen does, with a slot of its own.
    void use_brush(const MetaBrush& b)
    {
        if (brush && *brush == b) return;
        const int s = take_slot();
        w.create_brush(s, b);
        w.select_object(s);
        free_slot(brush_slot);
        brush_slot = s;
        brush = b;
    }
    void use_font(const MetaFont& f)
    {
        if (font && *font == f) return;
        const int s = take_slot();
        w.create_font(s, f);
        w.select_object(s);
        free_slot(font_slot);
        font_slot = s;
        font = f;
    }
    void use_text(const MetaOp& op)
    {
        use_font(op.font);
        // An empty optional differs from any value, so the first text writes every setting it
        // needs. The assignment inside the call remembers the value and passes it on at once.
        if (text_colour != op.text_colour) w.set_text_colour(*(text_colour = op.text_colour));
        if (opaque != op.opaque) w.set_bk_mode(*(opaque = op.opaque));
        // The background colour matters only for opaque text, so it is left alone otherwise and
        // written when next needed.
        if (op.opaque && background != op.background) w.set_bk_colour(*(background = op.background));
        if (align != text_align_flags(op.align)) w.set_text_align(*(align = text_align_flags(op.align)));
    }
    void play(const MetaOp& op)
    {
        switch (op.kind) {
        case MetaOp::Kind::line:
            use_pen(op.pen);
            // A line operation must hold two points; they are read without a check.
            w.move_to(op.points[0]);
            w.line_to(op.points[1]);
            break;
        case MetaOp::Kind::rectangle: {
            use_pen(op.pen);
            use_brush(op.brush);
            Rect r = op.rect;
            if (op.pen.style == PenStyle::null)
                ++r.right, ++r.bottom;  // a shape without outline is drawn one pixel smaller
            w.rectangle(r);
            break;
        }
        case MetaOp::Kind::ellipse: {
            use_pen(op.pen);
            use_brush(op.brush);
            Rect r = op.rect;
            // Same correction as for the rectangle.
            if (op.pen.style == PenStyle::null) ++r.right, ++r.bottom;
            w.ellipse(r);
            break;
        }
        case MetaOp::Kind::polygon:
            use_pen(op.pen);
            use_brush(op.brush);
            w.polygon(op.points);
            break;
        // A pixel carries its own colour and needs no pen or brush.
        case MetaOp::Kind::pixel: w.set_pixel(op.at, op.colour); break;
        case MetaOp::Kind::text:
            use_text(op);
            w.text(op);
            break;
        }
    }
    // To be called after the last operation, so that every object created also gets its delete
    // record. The remembered pen, brush and font are not cleared, so nothing may be played
    // afterwards.
    void finish()
    {
        free_slot(pen_slot);
        free_slot(brush_slot);
        free_slot(font_slot);
    }
};

// ---- Windows metafile ----

struct WmfWriter {
    // The records alone, without the two headers that wmf_bytes puts in front.
    std::vector<std::uint16_t> words;
    std::uint32_t records_max = 0;

    void record(std::uint16_t function, const std::vector<std::uint16_t>& params)
    {
        // Sizes count 16-bit words and include the size and function themselves: selecting an
        // object has one parameter and a size of 4.
        const std::uint32_t size = 3 + std::uint32_t(params.size());
        words.push_back(std::uint16_t(size & 0xffff));
        words.push_back(std::uint16_t(size >> 16));
        words.push_back(function);
        words.insert(words.end(), params.begin(), params.end());
        // The file header states the largest record.
        records_max = std::max(records_max, size);
    }
    // Coordinates outside 16 bits are held at the limit instead of wrapping round: 40000 becomes
    // 32767.
    static std::uint16_t s(int v) { return std::uint16_t(std::int16_t(std::clamp(v, -32768, 32767))); }
    static void colour(std::vector<std::uint16_t>& p, Colour c)
    {
        const std::uint32_t r = colour_ref(c);
        // The low word goes first, as for every 32-bit value in the format.
        p.push_back(std::uint16_t(r & 0xffff));
        p.push_back(std::uint16_t(r >> 16));
    }
    void delete_object(int slot) { record(0x01F0, {std::uint16_t(slot)}); }
    void select_object(int slot) { record(0x012D, {std::uint16_t(slot)}); }
    // The slot is not written; the player finds the same one by taking the lowest free place, as
    // take_slot does.
    void create_pen(int, const MetaPen& p)
    {
        // The width is a point of which only x counts, hence the 0 after it.
        std::vector<std::uint16_t> params{pen_style(p.style), s(p.width), 0};
        colour(params, p.colour);
        record(0x02FA, params);
    }
    void create_brush(int, const MetaBrush& b)
    {
        // Style 1 is the hollow brush and 0 the solid one; the 0 at the end is the hatch, which
        // neither uses.
        std::vector<std::uint16_t> params{std::uint16_t(b.null ? 1 : 0)};
        colour(params, b.colour);
        params.push_back(0);
        record(0x02FC, params);
    }
    void create_font(int, const MetaFont& f)
    {
        // Built as bytes first, because the face name is a byte string that is then packed two to
        // a word.
        std::vector<unsigned char> bytes;
        auto i16 = [&](int v) {
            const std::uint16_t u = s(v);
            bytes.push_back(u & 0xff);
            bytes.push_back(u >> 8);
        };
        i16(font_height(f));
        // Width, escapement and orientation are left at 0; then comes the weight.
        i16(0), i16(0), i16(0), i16(f.weight);
        // italic, underline, strike-out, character set (ANSI), output, clip
        // precision, quality, pitch and family
        for (unsigned char b : {0, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);
        // At most 31 characters, leaving room for the closing zero in the format's 32.
        std::string face = face_of(f).substr(0, 31);
        bytes.insert(bytes.end(), face.begin(), face.end());
        bytes.push_back(0);
        // The packing below reads bytes in pairs and would run past the end of an odd count.
        if (bytes.size() % 2) bytes.push_back(0);
        std::vector<std::uint16_t> params;
        for (std::size_t i = 0; i < bytes.size(); i += 2)
            params.push_back(std::uint16_t(bytes[i] | (bytes[i + 1] << 8)));
        record(0x02FB, params);
    }
    void set_text_colour(Colour c)
    {
        std::vector<std::uint16_t> p;
        colour(p, c);
        record(0x0209, p);
    }
    void set_bk_colour(Colour c)
    {
        std::vector<std::uint16_t> p;
        colour(p, c);
        record(0x0201, p);
    }
    // Mode 1 is transparent and 2 opaque.
    void set_bk_mode(bool opaque) { record(0x0102, {std::uint16_t(opaque ? 2 : 1)}); }
    void set_text_align(unsigned ta) { record(0x012E, {std::uint16_t(ta)}); }
    // WMF stores the parameters of most calls in reverse, so y comes before x, and the boxes below
    // begin with the bottom.
    void move_to(Point p) { record(0x0214, {s(p.y), s(p.x)}); }
    void line_to(Point p) { record(0x0213, {s(p.y), s(p.x)}); }
    void rectangle(const Rect& r) { record(0x041B, {s(r.bottom), s(r.right), s(r.top), s(r.left)}); }
    void ellipse(const Rect& r) { record(0x0418, {s(r.bottom), s(r.right), s(r.top), s(r.left)}); }
    void polygon(const std::vector<Point>& points)
    {
        // The count is a signed 16-bit field, so further points are dropped. Unlike the other
        // records, the points here go x before y.
        std::vector<std::uint16_t> p{std::uint16_t(std::min<std::size_t>(points.size(), 32767))};
        for (std::size_t i = 0; i < p[0]; ++i) {
            p.push_back(s(points[i].x));
            p.push_back(s(points[i].y));
        }
        record(0x0324, p);
    }
    void set_pixel(Point at, Colour c)
    {
        std::vector<std::uint16_t> p;
        colour(p, c);
        p.push_back(s(at.y));
        p.push_back(s(at.x));
        record(0x041F, p);
    }
    void text(const MetaOp& op)
    {
        // one byte a character, in the Western code page; others cannot be said
        std::string bytes;
        // An é (0xE9) stays one byte, while the euro sign (0x20AC) becomes a question mark.
        for (std::uint32_t cp : code_points(op.text)) bytes.push_back(cp < 0x100 ? char(cp) : '?');
        bytes = bytes.substr(0, 32767);
        // The count is taken before the padding byte is added, so the padding is not drawn as
        // text.
        std::vector<std::uint16_t> p{std::uint16_t(bytes.size())};
        if (bytes.size() % 2) bytes.push_back(0);
        for (std::size_t i = 0; i < bytes.size(); i += 2)
            p.push_back(
                std::uint16_t(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        // The position follows the string in this record. The recorded advances are not written
        // here; only the EMF keeps them.
        p.push_back(s(op.at.y));
        p.push_back(s(op.at.x));
        record(0x0521, p);
    }
};

void put16(std::vector<unsigned char>& out, std::uint16_t v)
{
    out.push_back(v & 0xff);
    out.push_back(v >> 8);
}

// Lowest byte first: 0x464D4520 comes out as 20 45 4D 46, which reads as a space and EMF.
void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xff);
}

// ---- enhanced metafile ----

struct EmfWriter {
    // All records but the header, which emf_bytes writes last and puts in front.
    std::vector<unsigned char> bytes;
    // Does not count the header either; emf_bytes adds it.
    std::uint32_t count = 0;

    // Pads the body to a multiple of four bytes, as the format asks. The size covers type and size
    // too: a body of 4 bytes gives 12.
    void record(std::uint32_t type, const std::vector<unsigned char>& body)
    {
        std::vector<unsigned char> b = body;
        while (b.size() % 4) b.push_back(0);
        put32(bytes, type);
        put32(bytes, std::uint32_t(8 + b.size()));
        bytes.insert(bytes.end(), b.begin(), b.end());
        ++count;
    }
    // Negative values go out in two's complement, so -1 becomes FFFFFFFF.
    static void i32(std::vector<unsigned char>& b, int v) { put32(b, std::uint32_t(v)); }
    // For the records that hold a single 32-bit value.
    void one(std::uint32_t type, std::uint32_t v)
    {
        std::vector<unsigned char> b;
        put32(b, v);
        record(type, b);
    }
    void delete_object(int slot) { one(40, std::uint32_t(slot + 1)); }  // index 0 is the file itself
    void select_object(int slot) { one(37, std::uint32_t(slot + 1)); }
    // Unlike in a WMF the index is written out, one above the slot, and the select and delete
    // records must use the same shift.
    void create_pen(int slot, const MetaPen& p)
    {
        std::vector<unsigned char> b;
        put32(b, std::uint32_t(slot + 1));
        put32(b, pen_style(p.style));
        i32(b, p.width), i32(b, 0);
        put32(b, colour_ref(p.colour));
        record(38, b);
    }
    void create_brush(int slot, const MetaBrush& br)
    {
        std::vector<unsigned char> b;
        put32(b, std::uint32_t(slot + 1));
        put32(b, br.null ? 1 : 0);
        put32(b, colour_ref(br.colour));
        put32(b, 0);
        record(39, b);
    }
    void create_font(int slot, const MetaFont& f)
    {
        std::vector<unsigned char> b;
        put32(b, std::uint32_t(slot + 1));
        i32(b, font_height(f));
        i32(b, 0), i32(b, 0), i32(b, 0), i32(b, f.weight);
        for (int i = 0; i < 8; ++i) b.push_back(0);
        const std::string face = face_of(f).substr(0, 31);
        // The name field always has 32 16-bit units; the part after the name is filled with zeros,
        // which also ends it.
        for (int i = 0; i < 32; ++i)
            put16(b, i < int(face.size()) ? std::uint16_t(static_cast<unsigned char>(face[std::size_t(i)])) : 0);
        record(82, b);
    }
    void set_text_colour(Colour c) { one(24, colour_ref(c)); }
    void set_bk_colour(Colour c) { one(25, colour_ref(c)); }
    void set_bk_mode(bool opaque) { one(18, opaque ? 2 : 1); }
    void set_text_align(unsigned ta) { one(22, ta); }
    void point(std::uint32_t type, Point p)
    {
        std::vector<unsigned char> b;
        i32(b, p.x), i32(b, p.y);
        record(type, b);
    }
    void move_to(Point p) { point(27, p); }
    void line_to(Point p) { point(54, p); }
    // Right and bottom are passed on as recorded, one past the shape; only bounding rectangles are
    // written inclusive.
    void box(std::uint32_t type, const Rect& r)
    {
        std::vector<unsigned char> b;
        i32(b, r.left), i32(b, r.top), i32(b, r.right), i32(b, r.bottom);
        record(type, b);
    }
    void rectangle(const Rect& r) { box(43, r); }
    void ellipse(const Rect& r) { box(42, r); }
    void polygon(const std::vector<Point>& points)
    {
        // 32-bit points: a picture's coordinates need not fit 16 bits
        const Rect r = points_bounds(points);
        std::vector<unsigned char> b;
        // Bounds in an EMF include their last pixel, hence the - 1 on right and bottom.
        i32(b, r.left), i32(b, r.top), i32(b, r.right - 1), i32(b, r.bottom - 1);
        put32(b, std::uint32_t(points.size()));
        for (Point p : points) i32(b, p.x), i32(b, p.y);
        record(3, b);
    }
    void set_pixel(Point at, Colour c)
    {
        std::vector<unsigned char> b;
        i32(b, at.x), i32(b, at.y);
        put32(b, colour_ref(c));
        record(15, b);
    }
    void text(const MetaOp& op)
    {
        std::vector<std::uint16_t> units;
        std::vector<int> dx;
        const std::vector<std::uint32_t> cps = code_points(op.text);
        for (std::size_t i = 0; i < cps.size(); ++i) {
            const std::uint32_t cp = cps[i];
            // Characters without a recorded advance get 0.
            const int advance = i < op.advances.size() ? op.advances[i] : 0;
            if (cp >= 0x10000) {
                // Above 0xFFFF a character takes two units. For 0x1F600 the rest is 0xF600, giving
                // D83D and DE00.
                units.push_back(std::uint16_t(0xd800 + ((cp - 0x10000) >> 10)));
                units.push_back(std::uint16_t(0xdc00 + ((cp - 0x10000) & 0x3ff)));
                dx.push_back(advance);
                // There must be one distance per unit, not per character, so the second half of a
                // pair gets its own entry of 0.
                dx.push_back(0);
            } else {
                units.push_back(std::uint16_t(cp));
                dx.push_back(advance);
            }
        }
        std::vector<unsigned char> b;
        i32(b, op.rect.left), i32(b, op.rect.top), i32(b, op.rect.right - 1), i32(b, op.rect.bottom - 1);
        put32(b, 1);               // compatible graphics mode
        put32(b, 0), put32(b, 0);  // scales: unused in that mode
        i32(b, op.at.x), i32(b, op.at.y);
        put32(b, std::uint32_t(units.size()));
        // Offsets count from the start of the record: 8 bytes of type and size plus 68 bytes of
        // fields up to the string. Adding or removing a field here changes this number.
        const std::uint32_t off_string = 76;
        // Rounded up to four bytes so that the distances start aligned: three units take 6 bytes
        // and get 8, putting the distances at 84.
        const std::uint32_t string_bytes = std::uint32_t((units.size() * 2 + 3) / 4 * 4);
        put32(b, off_string);
        put32(b, 0);                            // options
        for (int i = 0; i < 4; ++i) i32(b, 0);  // no clipping or opaquing rectangle
        put32(b, off_string + string_bytes);
        for (std::uint16_t u : units) put16(b, u);
        while ((b.size() + 8) % 4) b.push_back(0);
        for (int d : dx) i32(b, d);
        record(84, b);
    }
};

}  // namespace

// Builds the records first, then the placeable header, the standard header and the records behind
// them.
std::vector<unsigned char> wmf_bytes(const MetaRecording& rec)
{
    const Rect bounds = drawing_bounds(rec);
    WmfWriter w;
    // window origin and extent: the picture's pixels
    w.record(0x020B, {WmfWriter::s(bounds.top), WmfWriter::s(bounds.left)});
    // Height before width, in the same reversed order as the drawing records.
    w.record(0x020C, {WmfWriter::s(bounds.height()), WmfWriter::s(bounds.width())});
    w.record(0x0106, {1});  // alternate filling, as the screen fills polygons
    StateTracker<WmfWriter> t(w);
    for (const MetaOp& op : rec.ops) t.play(op);
    // The delete records must come before the end record, as a player stops there.
    t.finish();
    // The end record: function 0 without parameters, 3 words long.
    w.record(0x0000, {});

    std::vector<unsigned char> out;
    // placeable header: key, no handle, bounds at 96 units an inch, checksum
    std::vector<std::uint16_t> head{0xCDD7,
                                    0x9AC6,
                                    0,
                                    WmfWriter::s(bounds.left),
                                    WmfWriter::s(bounds.top),
                                    WmfWriter::s(bounds.right),
                                    WmfWriter::s(bounds.bottom),
                                    96,
                                    0,
                                    0};
    std::uint16_t sum = 0;
    // The checksum is the exclusive or of the ten words before it.
    for (std::uint16_t v : head) sum ^= v;
    head.push_back(sum);
    for (std::uint16_t v : head) put16(out, v);
    // Counts the 9 words of the standard header and the records, but not the placeable header: 100
    // words of records give 109.
    const std::uint32_t total = 9 + std::uint32_t(w.words.size());
    put16(out, 1);       // in memory
    put16(out, 9);       // header words
    put16(out, 0x0300);  // version
    put32(out, total);
    // At least one object is declared, even when no operation needed any.
    put16(out, std::uint16_t(std::max(t.most, 1)));
    put32(out, w.records_max);
    put16(out, 0);
    for (std::uint16_t v : w.words) put16(out, v);
    return out;
}

// Builds the records first, then the header with their totals, and joins the two.
std::vector<unsigned char> emf_bytes(const MetaRecording& rec)
{
    const Rect bounds = drawing_bounds(rec);
    EmfWriter w;
    w.one(19, 1);  // alternate filling
    StateTracker<EmfWriter> t(w);
    for (const MetaOp& op : rec.ops) t.play(op);
    t.finish();
    {
        std::vector<unsigned char> b;
        put32(b, 0);   // no palette
        put32(b, 16);  // where it would be
        // Repeated at the end of the record: 8 bytes of type and size and three fields of 4. It
        // must agree with the size that record writes.
        put32(b, 20);  // this record's size
        w.record(14, b);
    }

    // The fallbacks describe a 1024 by 768 screen at about 96 dots per inch. They also keep the
    // widths used as divisors below above zero.
    const Size px = rec.reference_pixels.width > 0 ? rec.reference_pixels : Size{1024, 768};
    const Size mm = rec.reference_mm.width > 0 ? rec.reference_mm : Size{271, 203};
    Rect frame = rec.frame;
    // The frame is in hundredths of a millimetre. Without one from the caller it follows the
    // drawing: a right edge of 512 on 1024 pixels and 271 mm gives 512 * 271 * 100 / 1024 = 13550.
    // A caller's frame is taken as it is.
    if (!rec.has_frame)
        frame = {bounds.left * mm.width * 100 / px.width, bounds.top * mm.height * 100 / px.height,
                 bounds.right * mm.width * 100 / px.width, bounds.bottom * mm.height * 100 / px.height};
    std::vector<std::uint16_t> desc;
    // Each byte becomes one 16-bit unit. Going through unsigned char keeps bytes above 127 from
    // being sign-extended.
    for (char c : rec.description) desc.push_back(static_cast<unsigned char>(c));
    const std::uint32_t header_size = 108;
    const std::uint32_t desc_bytes = std::uint32_t((desc.size() * 2 + 3) / 4 * 4);
    // The size of the header record, description included, and so also the place where the other
    // records begin. A description of three characters takes 6 bytes, padded to 8, and gives 116.
    const std::uint32_t first = header_size + desc_bytes;

    std::vector<unsigned char> out;
    put32(out, 1);
    put32(out, first);
    // Inclusive pixel bounds, while the frame on the next line is written without the - 1.
    for (int v : {bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1}) put32(out, std::uint32_t(v));
    for (int v : {frame.left, frame.top, frame.right, frame.bottom}) put32(out, std::uint32_t(v));
    put32(out, 0x464D4520);  // " EMF"
    put32(out, 0x00010000);
    put32(out, first + std::uint32_t(w.bytes.size()));
    // The header is a record as well.
    put32(out, w.count + 1);
    // One more than the slots used, because index 0 is reserved for the file itself.
    put16(out, std::uint16_t(t.most + 1));
    put16(out, 0);
    put32(out, std::uint32_t(desc.size()));
    // The description comes straight after the fixed fields; without one its offset is 0.
    put32(out, desc.empty() ? 0 : header_size);
    put32(out, 0);  // palette entries
    put32(out, std::uint32_t(px.width)), put32(out, std::uint32_t(px.height));
    put32(out, std::uint32_t(mm.width)), put32(out, std::uint32_t(mm.height));
    put32(out, 0), put32(out, 0), put32(out, 0);  // no pixel format, no OpenGL
    // The same size in micrometres, for readers that want it finer than whole millimetres.
    put32(out, std::uint32_t(mm.width * 1000)), put32(out, std::uint32_t(mm.height * 1000));
    for (std::uint16_t u : desc) put16(out, u);
    while (out.size() % 4) out.push_back(0);
    out.insert(out.end(), w.bytes.begin(), w.bytes.end());
    return out;
}

namespace {

Size screen_pixels_size()
{
    const int w = system_metric(Metric::screen_width), h = system_metric(Metric::screen_height);
    // Falls back when no screen size is known, so device_caps never answers 0 pixels.
    return {w > 0 ? w : 1024, h > 0 ? h : 768};
}

Size millimetres_of(Size px)
{
    // 96 dots per inch, 25.4 millimetres an inch
    return {std::max(1, px.width * 254 / 960), std::max(1, px.height * 254 / 960)};
}

// Makes a context that records, starting with a black pen, a white brush and the system font
// selected. The table entry holds the recording until the context is closed.
Dc new_recording_dc(std::shared_ptr<MetaRecording> rec)
{
    // Must run before the ids of the stock objects are read below.
    ensure_stock_objects();
    DcRecord dc;
    dc.recording = std::move(rec);
    dc.pen = stock_pen(StockObject::black).id;
    dc.brush = stock_brush(StockObject::white).id;
    dc.font = stock_font(StockFont::system).id;
    const std::uint32_t id = objects().next++;
    objects().dcs.emplace(id, std::move(dc));
    return Dc{id};
}

// Shared by both close functions. Answers nothing for a context that is unknown, does not record
// or records the other kind; such a context stays open.
std::optional<std::vector<unsigned char>> close_recording(Dc dc, bool enhanced, std::string* svg)
{
    DcRecord* r = dc_record(dc);
    if (!r || !r->recording || r->recording->enhanced != enhanced) return std::nullopt;
    // A share of its own keeps the recording alive. The erase below destroys the record r points
    // to, so r must not be used after it.
    std::shared_ptr<MetaRecording> rec = r->recording;
    objects().dcs.erase(dc.id);
    std::vector<unsigned char> bytes = enhanced ? emf_bytes(*rec) : wmf_bytes(*rec);
    // Made from the same recording, and filled in even if writing the file fails afterwards.
    if (svg) *svg = svg_text(*rec);
    // An empty path means the bytes are only returned. If the write fails the caller gets nothing,
    // and the context is already gone, so closing it again does not help.
    if (!rec->path.empty() &&
        !write_file_atomically(rec->path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                               0644))
        return std::nullopt;
    return bytes;
}

}  // namespace
}  // namespace detail

using namespace detail;

// The file is written when the context is closed, not here.
Dc create_metafile_dc(const std::string& path)
{
    auto rec = std::make_shared<MetaRecording>();
    rec->path = path;
    return new_recording_dc(std::move(rec));
}

Dc create_enh_metafile_dc(Dc reference, const Rect* frame, const std::string& path, std::string_view description)
{
    auto rec = std::make_shared<MetaRecording>();
    rec->enhanced = true;
    rec->path = path;
    // The frame is copied, so the caller's need not live on. Without one, emf_bytes works it out
    // from the drawing when the context is closed.
    if (frame) {
        rec->has_frame = true;
        rec->frame = *frame;
    }
    rec->description.assign(description.begin(), description.end());
    // Measured now, so the reference need not exist any more when the context is closed.
    rec->reference_pixels = {device_caps(reference, DeviceCap::horz_res), device_caps(reference, DeviceCap::vert_res)};
    rec->reference_mm = {device_caps(reference, DeviceCap::horz_size), device_caps(reference, DeviceCap::vert_size)};
    return new_recording_dc(std::move(rec));
}

std::optional<std::vector<unsigned char>> close_metafile(Dc dc) { return close_recording(dc, false, nullptr); }

// svg may be null; otherwise it receives the same drawing as SVG text.
std::optional<std::vector<unsigned char>> close_enh_metafile(Dc dc, std::string* svg)
{
    return close_recording(dc, true, svg);
}

// Answers for the screen whatever context is given, so pixels and millimetres always fit together.
// An unknown cap gives 0.
int device_caps(Dc, DeviceCap cap)
{
    const Size px = screen_pixels_size();
    const Size mm = millimetres_of(px);
    switch (cap) {
    case DeviceCap::horz_size: return mm.width;
    case DeviceCap::vert_size: return mm.height;
    case DeviceCap::horz_res: return px.width;
    case DeviceCap::vert_res: return px.height;
    }
    return 0;
}

}  // namespace plat
