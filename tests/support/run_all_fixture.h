#pragma once
// The pattern set of the run-all fixture (scripts/make-run-all-fixture) and
// its expected figures, read the same way by every test that checks them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cases/pattern_set.h"

namespace run_all_fixture {

inline double Field(const std::string& text) { return text == "?" ? kMissingValue : std::stod(text); }

// Subset code, then P1 P2 S1 S2 S3 Y1 Y2 CLS per case.
inline void LoadCases(std::vector<std::vector<double>>& rows, std::vector<int>& subsets)
{
    std::ifstream in(std::string(SORVEX_FIXTURES) + "/run_all/cases.csv");
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string f;
        std::getline(fields, f, ',');
        subsets.push_back(std::stoi(f));
        std::vector<double> row;
        while (std::getline(fields, f, ',')) row.push_back(Field(f));
        ASSERT_EQ(row.size(), 8u);
        rows.push_back(row);
    }
}

// One line of expected.txt: its tag ("reg", "conf", "rate"), subset, index
// (output or class; none for "rate") and figures.
struct Expected {
    std::string tag;
    int subset = 0;
    int index = 0;
    std::vector<double> figures;
};

inline std::vector<Expected> LoadExpected()
{
    std::vector<Expected> all;
    std::ifstream in(std::string(SORVEX_FIXTURES) + "/run_all/expected.txt");
    EXPECT_TRUE(in);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        Expected e;
        f >> e.tag >> e.subset;
        if (e.tag != "rate") f >> e.index;
        double x = 0.0;
        while (f >> x) e.figures.push_back(x);
        all.push_back(e);
    }
    return all;
}

}  // namespace run_all_fixture
