/*
 * Chooses between the 32-pixel icon resource and the icon theme's picture for the desktop's scale,
 * then draws it; KagDrawProgramIcon takes its size from KagProgramIconSize.
 */
#include "gui/program_icons.h"

#include <string>

#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "views/draw_helpers.h"

namespace {

// The icon theme's picture of a size, as a name below the icons folder.
std::string ThemePicture(const char* name, int size)
{
    const std::string n = std::to_string(size), theme = std::string(name) == "AAsorvex" ? "sorvex" : name;
    return "hicolor/" + n + "x" + n + "/apps/" + theme;
}

}  // namespace

int KagProgramIconSize()
{
    const int size = plat::scaled(32);
    if (size == 32) return 32;
    // Only the program's own picture is probed, and the answer decides the size for other names
    // too. When scaled(32) is 48, the probe is "hicolor/48x48/apps/sorvex".
    const plat::Icon larger = DrawLoadIcon(ThemePicture("AAsorvex", size).c_str());
    return larger && plat::icon_size(larger).width == size ? size : 32;
}

void KagDrawProgramIcon(plat::Window w, const char* name, int x, int y)
{
    const int size = KagProgramIconSize();
    if (size == 32) DrawIconResource(w, name, x, y);
    else DrawIconResource(w, ThemePicture(name, size).c_str(), x, y);
}
