// Turns the editable sources of the program's pictures and accelerator
// tables into the data the program uses:
//
//   resource_tool --icons <folder> <picture files...>
//       writes every icon as <folder>/<name>.png; a button face also as
//       <name>2.png (pressed) and <name>3.png (disabled).
//   resource_tool --tables <file.cpp> <accelerator file> <picture files...>
//       writes the cursors and the accelerator tables as C++ tables.
//
// A picture file holds a colour key and pictures drawn one character a pixel:
//
//   colours               # one line per character: a character and a colour
//   . none                #   "none" is transparent
//   k 000000              #   else six hexadecimal digits, red green blue
//   end
//   icon checkon 12 12    # kind (icon, button or cursor), name, width, height
//   ............          # then height rows of width characters
//   end
//   cursor HelpCursor 16 16 0 0   # a cursor also gives its hot spot
//
// A button is drawn as its face only: the tool puts it on a raised grey
// button (pressed: sunk, the face moved one pixel down and right; disabled:
// the face's dark pixels grey with a white shadow).
//
// An accelerator file holds tables of keys and command ids:
//
//   accelerators TestAcc
//   Alt+A 1               # Alt and/or Ctrl, "+", a letter or digit, the id
//   end
//
// A drawing (drawing.h) is a picture made of shapes instead, drawn at every
// size of the desktop's icon theme.
//
// Lines beginning with "#" are comments. Any mistake ends the tool with a
// message naming the file and line, so the build stops on it.
#include <cairo.h>

#include "drawing.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Picture {
    std::string kind, name;
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB, row by row
};

struct AccelRow {
    std::string table;
    char key = 0;
    bool alt = false, ctrl = false;
    int id = 0;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& why)
{
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, why.c_str());
    std::exit(1);
}

std::vector<std::string> ReadLines(const std::string& file)
{
    std::ifstream in(file);
    if (!in) Fail(file, 0, "cannot be read");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool Skip(const std::string& line) { return line.empty() || line[0] == '#'; }

void ReadPictures(const std::string& file, std::vector<Picture>& out, std::vector<Drawing>& drawings)
{
    const std::vector<std::string> lines = ReadLines(file);
    std::map<char, std::uint32_t> key;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = int(i) + 1;
        if (Skip(lines[i])) continue;
        std::istringstream words(lines[i]);
        std::string word;
        words >> word;
        if (word == "colours") {
            for (++i; i < lines.size() && lines[i] != "end"; ++i) {
                if (Skip(lines[i])) continue;
                std::istringstream entry(lines[i]);
                std::string ch, colour;
                entry >> ch >> colour;
                if (ch.size() != 1) Fail(file, int(i) + 1, "a colour is named by one character");
                if (colour == "none") key[ch[0]] = 0;
                else if (colour.size() == 6 && colour.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
                    key[ch[0]] = 0xff000000u | std::uint32_t(std::stoul(colour, nullptr, 16));
                else Fail(file, int(i) + 1, "a colour is \"none\" or six hexadecimal digits");
            }
            if (i == lines.size()) Fail(file, at, "colours without end");
            continue;
        }
        if (word == "drawing") {
            Drawing d;
            if (std::string why = ReadDrawingHead(lines[i], d); !why.empty()) Fail(file, at, why);
            for (++i; i < lines.size() && lines[i] != "end"; ++i)
                if (!Skip(lines[i]))
                    if (std::string why = ReadDrawingShape(lines[i], d); !why.empty()) Fail(file, int(i) + 1, why);
            if (i == lines.size()) Fail(file, at, "drawing " + d.name + " without end");
            for (const Drawing& e : drawings)
                if (e.name == d.name || e.themeName == d.themeName) Fail(file, at, "drawing " + d.name + " is made twice");
            drawings.push_back(std::move(d));
            continue;
        }
        if (word != "icon" && word != "button" && word != "cursor") Fail(file, at, "unknown line: " + lines[i]);
        Picture p;
        p.kind = word;
        words >> p.name >> p.width >> p.height;
        if (p.kind == "cursor") words >> p.hotX >> p.hotY;
        if (!words || p.name.empty() || p.width < 1 || p.height < 1 || p.width > 64 || p.height > 64)
            Fail(file, at, "a picture needs a name and a size from 1 to 64");
        if (p.hotX < 0 || p.hotY < 0 || p.hotX >= p.width || p.hotY >= p.height) Fail(file, at, "hot spot outside");
        for (int y = 0; y < p.height; ++y) {
            ++i;
            if (i >= lines.size()) Fail(file, at, "picture " + p.name + " has too few rows");
            const std::string& row = lines[i];
            if (int(row.size()) != p.width) Fail(file, int(i) + 1, "row is not " + std::to_string(p.width) + " wide");
            for (char c : row) {
                auto it = key.find(c);
                if (it == key.end()) Fail(file, int(i) + 1, std::string("colour '") + c + "' is not in the key");
                p.argb.push_back(it->second);
            }
        }
        ++i;
        if (i >= lines.size() || lines[i] != "end")
            Fail(file, int(i) + 1, "picture " + p.name + " must end with \"end\"");
        for (const Picture& q : out)
            if (q.name == p.name) Fail(file, at, "picture " + p.name + " is drawn twice");
        out.push_back(std::move(p));
    }
}

void ReadAccelerators(const std::string& file, std::vector<AccelRow>& out)
{
    const std::vector<std::string> lines = ReadLines(file);
    std::string table;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = int(i) + 1;
        if (Skip(lines[i])) continue;
        std::istringstream words(lines[i]);
        std::string first;
        words >> first;
        if (first == "accelerators") {
            if (!table.empty()) Fail(file, at, "table " + table + " has no end");
            words >> table;
            if (table.empty()) Fail(file, at, "a table needs a name");
            continue;
        }
        if (first == "end") {
            if (table.empty()) Fail(file, at, "end without a table");
            table.clear();
            continue;
        }
        if (table.empty()) Fail(file, at, "a key outside a table");
        AccelRow row;
        row.table = table;
        std::string keys = first;
        for (std::size_t plus; (plus = keys.find('+')) != std::string::npos; keys.erase(0, plus + 1)) {
            const std::string modifier = keys.substr(0, plus);
            if (modifier == "Alt") row.alt = true;
            else if (modifier == "Ctrl") row.ctrl = true;
            else Fail(file, at, "unknown modifier " + modifier);
        }
        if (keys.size() != 1 || !std::isalnum(static_cast<unsigned char>(keys[0])))
            Fail(file, at, "the key is one letter or digit");
        row.key = char(std::toupper(static_cast<unsigned char>(keys[0])));
        if (!(words >> row.id) || row.id < 1) Fail(file, at, "the command id is a number from 1");
        if (!row.alt && !row.ctrl) Fail(file, at, "a key needs Alt or Ctrl");
        out.push_back(row);
    }
    if (!table.empty()) Fail(file, int(lines.size()), "table " + table + " has no end");
}

constexpr std::uint32_t kFace = 0xffc0c0c0, kWhite = 0xffffffff, kGrey = 0xff808080, kBlack = 0xff000000;

bool Dark(std::uint32_t p)
{
    if ((p >> 24) == 0) return false;
    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    return r + g + b < 3 * 160;
}

// The button around a face: raised (lit from above left) or sunk.
std::vector<std::uint32_t> Button(const Picture& p, int look)
{
    const int W = p.width, H = p.height;
    std::vector<std::uint32_t> out(std::size_t(W * H), kFace);
    auto put = [&](int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < W && y < H) out[std::size_t(y * W + x)] = c;
    };
    const int shift = look == 2 ? 1 : 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint32_t c = p.argb[std::size_t(y * W + x)];
            if ((c >> 24) == 0) continue;
            if (look == 3) {
                if (Dark(c)) {
                    put(x + 1, y + 1, kWhite);
                }
            } else {
                put(x + shift, y + shift, c);
            }
        }
    if (look == 3)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Dark(p.argb[std::size_t(y * W + x)])) put(x, y, kGrey);
    const std::uint32_t lit = look == 2 ? kBlack : kWhite, shade = look == 2 ? kWhite : kBlack;
    for (int x = 0; x < W; ++x) put(x, 0, lit), put(x, H - 1, shade);
    for (int y = 0; y < H; ++y) put(0, y, lit), put(W - 1, y, shade);
    if (look != 2)
        for (int x = 1; x < W - 1; ++x) put(x, H - 2, kGrey);
    if (look != 2)
        for (int y = 1; y < H - 1; ++y) put(W - 2, y, kGrey);
    return out;
}

void WritePng(const std::string& path, int W, int H, const std::vector<std::uint32_t>& argb)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint32_t p = argb[std::size_t(y * W + x)];
            // Every pixel is either opaque or transparent: no premultiplying needed.
            reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x] = (p >> 24) ? p : 0;
        }
    cairo_surface_mark_dirty(s);
    const cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS) Fail(path, 0, "cannot be written");
}

int WriteIcons(const std::string& folder, const std::vector<Picture>& pictures, const std::vector<Drawing>& drawings)
{
    for (const Drawing& d : drawings)
        if (std::string failed = WriteDrawing(folder, d); !failed.empty()) Fail(failed, 0, "cannot be written");
    for (const Picture& p : pictures) {
        if (p.kind == "cursor") continue;
        const std::string base = folder + "/" + p.name;
        if (p.kind == "icon") {
            WritePng(base + ".png", p.width, p.height, p.argb);
            continue;
        }
        WritePng(base + ".png", p.width, p.height, Button(p, 1));
        WritePng(base + "2.png", p.width, p.height, Button(p, 2));
        WritePng(base + "3.png", p.width, p.height, Button(p, 3));
    }
    return 0;
}

int WriteTables(const std::string& path, const std::vector<AccelRow>& accels, const std::vector<Picture>& pictures)
{
    std::ostringstream out;
    out << "// Made by resource_tool from resources/accelerators.txt and resources/pictures; edit those.\n"
           "#include \"gui/resources.h\"\n\nnamespace {\n\n";
    int n = 0;
    for (const Picture& p : pictures) {
        if (p.kind != "cursor") continue;
        out << "const std::uint32_t kCursor" << n++ << "[] = {";
        for (std::size_t i = 0; i < p.argb.size(); ++i) {
            if (i % 8 == 0) out << "\n   ";
            char hex[16];
            std::snprintf(hex, sizeof hex, " 0x%08x,", unsigned(p.argb[i]));
            out << hex;
        }
        out << "\n};\n";
    }
    out << "\n}  // namespace\n\nconst KagCursorPicture gCursorPictures[] = {\n";
    n = 0;
    for (const Picture& p : pictures)
        if (p.kind == "cursor")
            out << "    {\"" << p.name << "\", " << p.width << ", " << p.height << ", " << p.hotX << ", " << p.hotY
                << ", kCursor" << n++ << "},\n";
    out << "    {nullptr, 0, 0, 0, 0, nullptr},\n};\n\nconst KagAcceleratorRow gAcceleratorRows[] = {\n";
    for (const AccelRow& a : accels)
        out << "    {\"" << a.table << "\", '" << a.key << "', " << (a.alt ? 1 : 0) << ", " << (a.ctrl ? 1 : 0) << ", "
            << a.id << "},\n";
    out << "    {nullptr, 0, 0, 0, 0},\n};\n";
    // Rewritten only when it changed, so an edit of an icon alone recompiles nothing.
    std::ifstream old(path);
    std::stringstream had;
    had << old.rdbuf();
    if (old && had.str() == out.str()) return 0;
    std::ofstream file(path);
    file << out.str();
    if (!file.flush()) Fail(path, 0, "cannot be written");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: resource_tool --icons <folder> <pictures...> | --tables <file.cpp> <accelerators> <pictures...>\n");
        return 2;
    }
    const std::string mode = argv[1], target = argv[2];
    int first = 3;
    std::vector<AccelRow> accels;
    if (mode == "--tables") {
        if (argc < 4) return 2;
        ReadAccelerators(argv[3], accels);
        first = 4;
    } else if (mode != "--icons") {
        return 2;
    }
    std::vector<Picture> pictures;
    std::vector<Drawing> drawings;
    for (int i = first; i < argc; ++i) ReadPictures(argv[i], pictures, drawings);
    return mode == "--icons" ? WriteIcons(target, pictures, drawings) : WriteTables(target, accels, pictures);
}
