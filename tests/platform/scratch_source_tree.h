// A scratch source tree for the tests that read include lines: one folder
// under the temporary folder per test, named by the run's seed and the test,
// emptied before and removed after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace layer_test {

class ScratchSourceTree : public testing::Test {
protected:
    explicit ScratchSourceTree(const char* stem) : stem_(stem) {}
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() /
               (stem_ + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& rel, const std::string& text)
    {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    std::filesystem::path root;

private:
    std::string stem_;
};

}  // namespace layer_test
