#include "views/shell_window.h"

#include "platform/controls/controls.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/screen.h"
#include "platform/window.h"

plat::Window gMainWindow;
plat::Window gTooltipWindow;
plat::Font gDialogFont;
int gCharWidth = 0;
int gLineHeight = 0;
int gStatusBarHeight = 0;

void KagCreateDialogFont()
{
    if (gDialogFont && plat::font_metrics(gDialogFont).height > 0)
        return;  // a stale font (after a screen reset) is made again
    // 8 points at the screen's dots per inch, rounded to the nearest pixel.
    const int height = (8 * plat::dots_per_inch() + 36) / 72;
    gDialogFont = plat::create_font({"Helv", -height, 400});
    const plat::TextMetrics m = plat::font_metrics(gDialogFont);
    gCharWidth = m.average_width;
    gLineHeight = m.height + m.external_leading + 1;
    // The status bar: a line of text in its sunken fields, whose edges and
    // margins are the design's pixels at the desktop's scale (11 at 96 dots).
    const int band = plat::scaled(1);
    gStatusBarHeight = plat::scaled(5) + band + gLineHeight + 2 * band + plat::scaled(3);
}

bool KagFrameExists() { return plat::screen_is_open() && plat::is_window(gMainWindow); }

void KagAddTooltip(plat::Window control, plat::Window parent)
{
    if (gTooltipWindow) plat::tooltip::add_tool(gTooltipWindow, {control, parent});
}
