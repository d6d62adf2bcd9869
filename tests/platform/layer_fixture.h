// A fresh headless layer for every test, and a window class whose procedure
// writes what it hears into a log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/message.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace layer_test {

struct Heard {
    plat::Window window;
    unsigned message;
    plat::WParam wparam;
    plat::LParam lparam;
};

// What the logging procedure has heard, and what a test wants it to do.
std::vector<Heard>& heard();
// Called first for every message; a result other than -2 is answered without default processing.
std::function<plat::Result(plat::Window, unsigned, plat::WParam, plat::LParam)>& hook();
std::vector<Heard> heard_of(unsigned message);
plat::Result logging_proc(plat::Window w, unsigned m, plat::WParam wp, plat::LParam lp);

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Registers "Log" (logging, white background) once per test, and "LogDbl" with double clicks.
    plat::Window top(int x, int y, int w, int h,
                     std::uint32_t style = plat::style_overlapped_window | plat::style_visible,
                     plat::Window owner = {});
    plat::Window child(plat::Window parent, int x, int y, int w, int h, int id = 0,
                       std::uint32_t style = plat::style_child | plat::style_visible, const char* cls = "Log");
};

}  // namespace layer_test
