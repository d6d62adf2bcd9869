/*
 * Loads each example pattern set through the global path that the text loader reads, then compares
 * the counts with a table.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/pattern_file_path.h"
#include "files/text_pattern_file.h"
#include "tests/support/io_test_support.h"

namespace {

struct ExampleSet {
    const char* file;
    // training, verification and test add up to cases: 266 + 88 + 88 = 442 for diabetes.pat. The
    // single variable of sine.pat is both input and output, so inputs + outputs can exceed
    // variables.
    int variables, inputs, outputs, cases, training, verification, test;
    int nominalOutputValues;  // 0 for a numeric output
};

// The example pattern sets open at once, with the shape their comments give.
TEST(ExamplePatterns, OpenWithTheirShapes)
{
    const ExampleSet examples[] = {
        {"iris.pat", 5, 4, 1, 150, 90, 30, 30, 3},
        {"diabetes.pat", 11, 10, 1, 442, 266, 88, 88, 0},
        {"sine.pat", 1, 1, 1, 200, 150, 50, 0, 0},
    };
    for (const ExampleSet& e : examples) {
        SCOPED_TRACE(e.file);
        iotest::ShownNumbers shown;
        gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/" + e.file;
        PatternSet set;
        ASSERT_EQ(PatLoadTextFile(set), 1);
        EXPECT_TRUE(shown.numbers.empty());
        EXPECT_EQ(set.variables, e.variables);
        EXPECT_EQ(set.inputs, e.inputs);
        EXPECT_EQ(set.outputs, e.outputs);
        EXPECT_EQ(set.cases, e.cases);
        EXPECT_EQ(set.training, e.training);
        EXPECT_EQ(set.verification, e.verification);
        EXPECT_EQ(set.test, e.test);
        // The output is the last variable; for iris.pat this asks for index 4 and expects 3.
        EXPECT_EQ(set.NominalCount(set.variables - 1), e.nominalOutputValues);
    }
}

}  // namespace
