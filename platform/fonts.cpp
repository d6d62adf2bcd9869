// Fonts from the fixed font files of the build's font folder at 96 dots per
// inch, so that every machine measures text alike. Only when such a file
// cannot be read is fontconfig asked for the font it offers in its place
// (text that measures a little otherwise is better than none).
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/detail/objects.h"
#include "platform/fonts.h"
#include "platform/services/environment.h"
#include "platform/services/programs.h"
#include "platform/services/text_utf8.h"

namespace plat::detail {

namespace {

std::string font_dir()
{
    const std::string given = env_value("SORVEX_FONT_DIR");
    return given.empty() ? std::string(SORVEX_FONT_DIR) : given;
}

// Sans regular, sans bold, mono regular, mono bold.
const char* const kFontNames[4] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                   "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"};
// What fontconfig is asked for in their place.
const char* const kFontPatterns[4] = {"Liberation Sans:style=Regular", "Liberation Sans:style=Bold",
                                      "Liberation Mono:style=Regular", "Liberation Mono:style=Bold"};

// The file fc-match names for the pattern (run as an argument vector, its
// answer read through a pipe); empty when there is none.
std::string fontconfig_file(const char* pattern)
{
    int ends[2];
    // Close-on-exec keeps the pipe's own descriptors out of the started program; its output is
    // passed through output_fd.
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    ProgramStart how;
    how.output_fd = ends[1];
    pid_t pid = 0;
    const bool started = start_program({"fc-match", "--format=%{file}", pattern}, how, &pid);
    ::close(ends[1]);
    std::string file;
    if (started) {
        char buffer[512];
        ssize_t got;
        // The read ends when no write end is left open, which is why this process closes its own
        // first. A read interrupted by a signal is tried again.
        while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0) file.append(buffer, std::size_t(got));
        int status = -1;
        // Output from a run that failed is dropped, as it may be partial or no file name at all.
        if (!wait_program(pid, status) || status != 0) file.clear();
    }
    ::close(ends[0]);
    return file;
}

// The cairo face draws from the FreeType face, so ft must stay open as long as cairo is in use.
struct LoadedFace {
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;
};

// Faces live for the whole run (cairo keeps using them), loaded on first use.
LoadedFace* face(bool mono, bool bold)
{
    static FT_Library library = nullptr;
    static LoadedFace faces[4];
    static bool tried[4] = {};
    // Follows the order of kFontNames and kFontPatterns: mono bold is 2 + 1 = 3.
    int i = (mono ? 2 : 0) + (bold ? 1 : 0);
    if (tried[i]) return faces[i].ft ? &faces[i] : nullptr;
    // Set before loading, so a failure is remembered: the face is not tried again, fc-match is not
    // run again and the message is printed once.
    tried[i] = true;
    if (!library && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return nullptr;
    }
    const std::string path = font_dir() + "/" + kFontNames[i];
    if (FT_New_Face(library, path.c_str(), 0, &faces[i].ft) != 0) {
        faces[i].ft = nullptr;
        const std::string other = fontconfig_file(kFontPatterns[i]);
        if (other.empty() || FT_New_Face(library, other.c_str(), 0, &faces[i].ft) != 0) {
            faces[i].ft = nullptr;
            std::fprintf(stderr, "Sorvex: cannot read the font file %s, and fontconfig offers none in its place\n",
                         path.c_str());
            return nullptr;
        }
        std::fprintf(stderr, "Sorvex: cannot read the font file %s; using %s\n", path.c_str(), other.c_str());
    }
    faces[i].cairo = cairo_ft_font_face_create_for_ft_face(faces[i].ft, 0);
    return &faces[i];
}

bool is_mono(const std::string& face_name) { return face_name.rfind("Courier", 0) == 0; }

int round_int(double v) { return int(std::lround(v)); }

}  // namespace

int text_width(cairo_scaled_font_t* f, const std::string& text)
{
    // A null font, as make_scaled_font answers on failure, measures as 0.
    if (!f || text.empty()) return 0;
    cairo_text_extents_t e;
    cairo_scaled_font_text_extents(f, utf8_from_bytes(text).c_str(), &e);
    // The advance, not the inked width, so spaces at the end count.
    return round_int(e.x_advance);
}

// Fills m and answers a new scaled font, which the caller must destroy, or null when no face could
// be loaded or cairo refuses the font. m is untouched in the first case and partly filled in the
// second.
cairo_scaled_font_t* make_scaled_font(const FontSpec& spec, TextMetrics& m)
{
    bool mono = is_mono(spec.face);
    LoadedFace* lf = face(mono, spec.weight >= 600);
    if (!lf) return nullptr;
    FT_Face ft = lf->ft;
    double upem = ft->units_per_EM;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    // Without an OS/2 table the face's own ascender and descender serve; FreeType gives the
    // descender as negative, hence the sign.
    double win_ascent = os2 ? os2->usWinAscent : ft->ascender;
    double win_descent = os2 ? os2->usWinDescent : -ft->descender;
    // A negative height is the em size itself, a positive one the whole cell, ascent plus descent.
    // With 1000 units per em, ascent 900 and descent 200, height 22 gives an em of 22 * 1000 /
    // 1100 = 20, and -20 gives the same. Height 0 takes an em of 12.
    double em = spec.height < 0   ? -spec.height
                : spec.height > 0 ? spec.height * upem / (win_ascent + win_descent)
                                  : 12.0;
    m.ascent = round_int(win_ascent * em / upem);
    m.descent = round_int(win_descent * em / upem);
    // Summed from the rounded parts so that they always add up. In the example above, ascent 18
    // and descent 4 make 22, and the internal leading is 22 - 20 = 2.
    m.height = m.ascent + m.descent;
    m.internal_leading = m.height - round_int(em);
    // The line gap counts only as far as the win cell has not already used it up: a gap of 100, a
    // win cell of 1100 and an hhea height of 1050 leave 50. Without an hhea table it stays 0.
    double gap = 0;
    if (hhea)
        gap = std::max(0.0, double(hhea->Line_Gap) - ((win_ascent + win_descent) - (hhea->Ascender - hhea->Descender)));
    m.external_leading = round_int(gap * em / upem);

    cairo_matrix_t font_matrix, ctm;
    cairo_matrix_init_scale(&font_matrix, em, em);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    // Metric hinting rounds the advances to whole pixels, so text widths add up from whole steps.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_scaled_font_t* f = cairo_scaled_font_create(lf->cairo, &font_matrix, &ctm, options);
    // cairo keeps its own copy of the options, so they can go at once.
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(f) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(f);
        return nullptr;
    }
    int letters = text_width(f, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Halves the width of the 52 letters per 26, rounding up from a half: 340 / 26 is 13, and (13
    // + 1) / 2 gives 7.
    m.average_width = (letters / 26 + 1) / 2;
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(f, &fe);
    m.max_width = int(std::ceil(fe.max_x_advance));
    return f;
}

}  // namespace plat::detail

namespace plat {

// Lists paths without opening them, so a fontconfig replacement does not show here.
std::vector<std::string> font_files()
{
    std::vector<std::string> files;
    for (const char* name : detail::kFontNames) files.push_back(detail::font_dir() + "/" + name);
    return files;
}

// Asking loads the face, and the result is kept for later drawing.
bool fonts_readable() { return detail::face(false, false) != nullptr; }

}  // namespace plat
