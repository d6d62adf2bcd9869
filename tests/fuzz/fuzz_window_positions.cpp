// Any bytes as a window-position file: the reader must take or refuse it
// without a fault, keep every place within its limits, and what it took must
// save and read back alike.
#include <cstdint>
#include <string>

#include "gui/window_positions.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool Within(int v, int low, int high) { return v >= low && v <= high; }

// Holds for an empty list too. Positions may be negative down to the limit, but a width or height
// below 0 fails.
bool PlacesSound()
{
    for (const KagWindowPlace& p : gWindowPlaces)
        if (!Within(p.x, -kPlacePositionLimit, kPlacePositionLimit) ||
            !Within(p.y, -kPlacePositionLimit, kPlacePositionLimit) || !Within(p.width, 0, kPlaceSizeLimit) ||
            !Within(p.height, 0, kPlaceSizeLimit))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = fuzz::ScratchFile("positions-in");
    static const std::string saved = fuzz::ScratchFile("positions-out");
    fuzz::SilenceMessages();
    fuzz::WriteInput(input, data, size);
    // The places and the main rectangle are globals that outlive one input, so they are emptied
    // here to keep an earlier input's values from passing for something this file held.
    gWindowPlaces.clear();
    gMainWindowRect = {};
    if (!ReadWindowPositions(input)) return 0;
    fuzz::Require(PlacesSound());
    // These must be copies, since the second read refills the same globals they are compared with.
    const std::vector<KagWindowPlace> places = gWindowPlaces;
    const KagFrameRect main = gMainWindowRect;
    const int autostore = gWinposAutostore;

    // The save is given no path, so its target has to be set here before the call.
    gPositionFile = saved;
    fuzz::Require(SaveWindowPositions(0) == 1);
    // Emptied again so that a match below can only come from the saved file, not from what the
    // first read left.
    gWindowPlaces.clear();
    gMainWindowRect = {};
    fuzz::Require(ReadWindowPositions(saved) == 1);
    fuzz::Require(gWinposAutostore == autostore && gMainWindowRect.x == main.x && gMainWindowRect.y == main.y &&
                  gMainWindowRect.width == main.width && gMainWindowRect.height == main.height);
    // Equal sizes keep the index into gWindowPlaces in range below. Places are compared by
    // position, so the save must also keep their order.
    fuzz::Require(gWindowPlaces.size() == places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const KagWindowPlace& a = gWindowPlaces[i];
        const KagWindowPlace& b = places[i];
        fuzz::Require(a.name == b.name && a.kind == b.kind && a.x == b.x && a.y == b.y && a.width == b.width &&
                      a.height == b.height);
    }
    return 0;
}
