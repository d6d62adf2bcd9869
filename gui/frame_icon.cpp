#include "gui/frame_icon.h"

#include <vector>

#include "platform/frame_icon.h"

namespace {

// The sizes the build draws; the desktop picks the nearest for each place.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace

std::string KagThemeIconPath(const std::string& programDir, int size)
{
    const std::string n = std::to_string(size);
    return programDir + "/icons/hicolor/" + n + "x" + n + "/apps/sorvex.png";
}

void KagSetFrameIcon(const std::string& programDir)
{
    std::vector<plat::IconPicture> pictures;
    for (int size : kIconSizes) {
        plat::IconPicture p;
        if (plat::read_icon_picture(KagThemeIconPath(programDir, size), p)) pictures.push_back(std::move(p));
    }
    plat::set_frame_icon(pictures);
}
