#include "design/design_services.h"

#include "design/design_settings.h"

std::vector<std::uint8_t> gInputSelMask;
std::vector<std::string> gInputgaMaskWords;
ChoiceStorage gFeatureAlgorithm;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(DesignStartValues(), gFeatureAlgorithm.value);

std::vector<std::string> gKryRatingWords;
std::vector<std::string> gKryTypeNames;

int GaBitGet(const std::vector<std::uint8_t>& bits, int p)
{
    if (p < 0 || static_cast<std::size_t>(p / 8) >= bits.size()) return 0;
    return (bits[static_cast<std::size_t>(p / 8)] >> (7 - p % 8)) & 1;  // first bit = most significant
}
