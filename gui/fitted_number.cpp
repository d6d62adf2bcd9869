/*
 * Formats the number with %.*g, measures each try in gDialogFont on a memory device context, and
 * drops a digit until the text fits.
 */
#include "gui/fitted_number.h"

#include <cstdio>

#include "platform/dc.h"
#include "platform/gdi.h"
#include "views/shell_window.h"

namespace {

constexpr int kUsualDigits = 4;  // the digits every number field shows

std::string WithDigits(double value, int digits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

}  // namespace

std::string KagFittedNumberText(double value, int width)
{
    plat::Dc dc = plat::create_memory_dc();
    plat::Font old = plat::select_font(dc, gDialogFont);
    std::string text;
    // 1234567 gives 1.235e+06, then 1.23e+06, 1.2e+06 and 1e+06; the last is returned even when it
    // is still too wide.
    for (int digits = kUsualDigits; digits >= 1; --digits) {
        text = WithDigits(value, digits);
        if (plat::text_extent(dc, text).width <= width) break;
    }
    plat::select_font(dc, old);
    plat::delete_dc(dc);
    return text;
}
