/*
 * Clamps the unit-labelling settings in place, so a value outside its range becomes the nearest
 * one allowed and no message is shown.
 */
#include "analysis/unit_labelling_fields.h"

#include <algorithm>

#include "engine/training/radial_labelling.h"

int OnClassKnearestK(KaParameter*)
{
    gClassKnearestK = std::max(gClassKnearestK, 1);
    return 0;
}

int OnClassKnearestL(KaParameter*)
{
    gClassKnearestL = std::max(gClassKnearestL, 0);
    return 0;
}

int OnClassWinfreqLprop(KaParameter*)
{
    gClassWinfreqLprop = std::clamp(gClassWinfreqLprop, 0.0, 1.0);
    return 0;
}
