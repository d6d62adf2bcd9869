#include "gui/about_panel.h"

#include <string>

#include "engine/core/messages.h"
#include "engine/core/string_helpers.h"
#include "gui/kag_parameter.h"
#include "platform/dc.h"
#include "views/draw_helpers.h"

namespace {

void Ruled(plat::Window w, int x1, int x2, int y)
{
    DrawGreyLine(w, x1, y, x2, y);
    DrawWhiteLine(w, x1, y + 1, x2, y + 1);
}

void Escaped(plat::Window w, int x, int y, int message)
{
    std::string text;
    SetEscapedString(text, MsgText(message));
    DrawPlainText(w, x, y, text.c_str(), 0);
}

}  // namespace

int OnZzzAbout(KaParameter*)
{
    KagParameter* record = KagFindParameter("zzz_about");
    if (!record || !record->control) return 0;
    const plat::Window w = record->control;
    DrawIconResource(w, "dravicor", 5, 10);
    DrawIconResource(w, "AAsorvex", 5, 42);
    DrawPlainText(w, 45, 10, MsgText(1031), 1);
    DrawPlainText(w, 45, 26, MsgText(1032), 0);
    Escaped(w, 45, 42, 1033);
    Escaped(w, 45, 58, 1034);
    // The panel is as tall as the default frame's MDI client allows: the two
    // rules stand close together, and the keys are listed 12 pixels apart.
    Ruled(w, 45, 315, 80);
    Ruled(w, 45, 315, 96);
    static const int kCreditRows[] = {100, 112, 126, 138, 152, 168, 182, 196};
    for (int k = 0; k < 8; ++k) DrawPlainText(w, 45, kCreditRows[k], MsgText(1000 + k), 0);
    for (int k = 0; k < 4; ++k)
        DrawSmallText(w, 215, 100 + 12 * k, MsgText(1039 + k), plat::align_left, plat::align_top);
    Ruled(w, 10, 315, 220);
    DrawPlainText(w, 5, 235, MsgText(1008), 0);
    for (int k = 0; k < 18; ++k)
        DrawSmallText(w, 5, 251 + 12 * k, MsgText(1009 + k), plat::align_left, plat::align_top);
    return 0;
}

int OnCloseButton(KaParameter*) { return KagCloseCommand(); }
