#pragma once
// A number shown in a read-only field: with as many of its usual significant
// digits as the field's width holds, so that its exponent is never cut off.
#include <string>

// The number in the field's usual form when it fits width pixels in the
// control font; else with fewer significant digits, down to one.
std::string KagFittedNumberText(double value, int width);
