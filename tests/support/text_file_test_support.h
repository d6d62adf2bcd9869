#pragma once
// Helpers of the text-file tests: the value a number has after a trip
// through its 6-digit text, files without their carriage returns, and the
// fixtures folder.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/io_test_support.h"

namespace textfile {

// What "%lg" keeps of a double.
inline double Printed(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%lg", value);
    return std::strtod(text, nullptr);
}

inline std::string WithoutCarriageReturns(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '\r') out.push_back(c);
    return out;
}

inline std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

inline std::string Fixture(const std::string& name) { return std::string(SORVEX_FIXTURES) + "/text_files/" + name; }

}  // namespace textfile
