#include "gui/about_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/messages.h"
#include "engine/core/string_helpers.h"
#include "gui/kag_parameter.h"
#include "gui/program_icons.h"
#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/window.h"
#include "views/draw_helpers.h"

namespace {

void Ruled(plat::Window w, int x1, int x2, int y)
{
    DrawGreyLine(w, x1, y, x2, y);
    DrawWhiteLine(w, x1, y + 1, x2, y + 1);
}

std::string Decoded(int message)
{
    std::string text;
    SetEscapedString(text, MsgText(message));
    return text;
}

// A key row of the message file: the key, a tab, what it does.
struct KeyRow {
    std::string key, action;
};

KeyRow KeyRowOf(int message)
{
    const std::string text = Decoded(message);
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos) return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

// The panel's measures at 96 dots per inch, at the desktop's scale.
int Margin() { return plat::scaled(5); }
int TextColumn() { return plat::scaled(45); }  // right of the icons
int Top() { return plat::scaled(10); }

}  // namespace

// The panel is laid out from its fonts' sizes, so that its rows neither
// overlap nor leave gaps at any screen scale: the icons beside the title
// block, one rule, the features beside the file kinds, then the keys as a
// table whose second column starts at one tab stop past the widest key.
int OnZzzAbout(KaParameter*)
{
    KagParameter* record = KagFindParameter("zzz_about");
    if (!record || !record->control) return 0;
    const plat::Window w = record->control;
    const int plain = DrawPlainTextSize("Ag", 0).height, small = DrawSmallTextSize("Ag").height;
    const int margin = Margin(), column = TextColumn(), iconSize = KagProgramIconSize();
    const int right = std::max(column, plat::get_client_rect(w).width() - margin);

    KagDrawProgramIcon(w, "dravicor", margin, Top());
    KagDrawProgramIcon(w, "AAsorvex", margin, Top() + iconSize);
    int y = Top();
    DrawPlainText(w, column, y, MsgText(1031), 1);
    y += plain + 2;
    DrawPlainText(w, column, y, MsgText(1032), 0);
    for (int message : {1033, 1034}) {
        y += plain + 2;
        DrawPlainText(w, column, y, Decoded(message).c_str(), 0);
    }
    y = std::max(y + plain, Top() + 2 * iconSize) + plat::scaled(6);
    Ruled(w, column, right, y);

    y += plat::scaled(8);
    int widestFeature = 0;
    for (int k = 0; k < 8; ++k) widestFeature = std::max(widestFeature, DrawPlainTextSize(MsgText(1000 + k), 0).width);
    const int kinds = std::max(plat::scaled(215), column + widestFeature + plat::scaled(24));
    for (int k = 0; k < 4; ++k)
        DrawSmallText(w, kinds, y + k * (small + 1), MsgText(1039 + k), plat::align_left, plat::align_top);
    for (int k = 0; k < 8; ++k) DrawPlainText(w, column, y + k * (plain + 1), MsgText(1000 + k), 0);
    y += 8 * (plain + 1) + plat::scaled(10);

    DrawPlainText(w, margin, y, MsgText(1008), 1);
    y += plain + 2;
    std::vector<KeyRow> rows;
    int widestKey = 0;
    for (int message = 1009; message <= 1025; ++message) {
        rows.push_back(KeyRowOf(message));
        widestKey = std::max(widestKey, DrawSmallTextSize(rows.back().key.c_str()).width);
    }
    const int tabStop = margin + widestKey + 2 * margin;
    for (const KeyRow& row : rows) {
        DrawSmallText(w, margin, y, row.key.c_str(), plat::align_left, plat::align_top);
        DrawSmallText(w, tabStop, y, row.action.c_str(), plat::align_left, plat::align_top);
        y += small + 1;
    }
    DrawSmallText(w, margin, y + plat::scaled(4), MsgText(1026), plat::align_left, plat::align_top);
    return 0;
}

int OnCloseButton(KaParameter*) { return KagCloseCommand(); }
