/*
 * Translates network type codes into keywords and display names and keywords back into codes, and
 * stores the current network's type.
 */
#include "engine/network/net_types.h"

#include <cstring>

#include "engine/core/display_names.h"
#include "engine/network/network.h"

int gCurrentNetworkType = 0;

const char* const gNetTypeKeywords[kNetTypeCount] = {
    "MLP", "RBF", "Kohonen", "Linear", "Probabilistic", "Regression", "Simple recurrent",
};

const char* NetTypeKeyword(int type)
{
    if (type < 0 || type >= kNetTypeCount) return "";
    return gNetTypeKeywords[type];
}

const char* NetTypeDisplayName(int type)
{
    if (type < 0 || type >= static_cast<int>(gNetTypeDisplayNames.size())) return "";
    return gNetTypeDisplayNames[type].c_str();
}

// Null text and an unknown word both give code 0, the same result as a real "MLP".
int NetTypeFromKeyword(const char* text)
{
    if (!text) return kNetMlp;
    for (int t = 0; t < kNetTypeCount; ++t)
        if (std::strcmp(gNetTypeKeywords[t], text) == 0) return t;
    return kNetMlp;
}
