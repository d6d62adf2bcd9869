/*
 * Translates between network type numbers and keywords by table position; a number out of range
 * gives an empty string, and null or unmatched text gives kNetTypeUnknown.
 */
#include "engine/net_types.h"

#include <cstring>

int gCurrentNetworkType = 0;

const char* const gNetTypeKeywords[kNetTypeCount] = {
    "MLP", "RBF", "Kohonen", "Linear", "Probabilistic", "Regression", "Simple recurrent",
};

const char* NetTypeKeyword(int type)
{
    if (type < 0 || type >= kNetTypeCount) return "";
    return gNetTypeKeywords[type];
}

int NetTypeFromKeyword(const char* text)
{
    if (!text) return kNetTypeUnknown;
    for (int t = 0; t < kNetTypeCount; ++t)
        if (std::strcmp(gNetTypeKeywords[t], text) == 0) return t;
    return kNetTypeUnknown;
}
