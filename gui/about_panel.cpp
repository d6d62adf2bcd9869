#include "gui/about_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/messages.h"
#include "engine/core/string_helpers.h"
#include "gui/kag_parameter.h"
#include "platform/dc.h"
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

constexpr int kMargin = 5;
constexpr int kTextColumn = 45;  // right of the icons
constexpr int kIconSize = 32;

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
    const int right = std::max(kTextColumn, plat::get_client_rect(w).width() - kMargin);

    DrawIconResource(w, "dravicor", kMargin, 10);
    DrawIconResource(w, "AAsorvex", kMargin, 10 + kIconSize);
    int y = 10;
    DrawPlainText(w, kTextColumn, y, MsgText(1031), 1);
    y += plain + 2;
    DrawPlainText(w, kTextColumn, y, MsgText(1032), 0);
    for (int message : {1033, 1034}) {
        y += plain + 2;
        DrawPlainText(w, kTextColumn, y, Decoded(message).c_str(), 0);
    }
    y = std::max(y + plain, 10 + 2 * kIconSize) + 6;
    Ruled(w, kTextColumn, right, y);

    y += 8;
    int widestFeature = 0;
    for (int k = 0; k < 8; ++k) widestFeature = std::max(widestFeature, DrawPlainTextSize(MsgText(1000 + k), 0).width);
    const int kinds = std::max(215, kTextColumn + widestFeature + 24);
    for (int k = 0; k < 4; ++k)
        DrawSmallText(w, kinds, y + k * (small + 1), MsgText(1039 + k), plat::align_left, plat::align_top);
    for (int k = 0; k < 8; ++k) DrawPlainText(w, kTextColumn, y + k * (plain + 1), MsgText(1000 + k), 0);
    y += 8 * (plain + 1) + 10;

    DrawPlainText(w, kMargin, y, MsgText(1008), 1);
    y += plain + 2;
    std::vector<KeyRow> rows;
    int widestKey = 0;
    for (int message = 1009; message <= 1025; ++message) {
        rows.push_back(KeyRowOf(message));
        widestKey = std::max(widestKey, DrawSmallTextSize(rows.back().key.c_str()).width);
    }
    const int tabStop = kMargin + widestKey + 2 * kMargin;
    for (const KeyRow& row : rows) {
        DrawSmallText(w, kMargin, y, row.key.c_str(), plat::align_left, plat::align_top);
        DrawSmallText(w, tabStop, y, row.action.c_str(), plat::align_left, plat::align_top);
        y += small + 1;
    }
    DrawSmallText(w, kMargin, y + 4, MsgText(1026), plat::align_left, plat::align_top);
    return 0;
}

int OnCloseButton(KaParameter*) { return KagCloseCommand(); }
