#pragma once
// A top-level window of a class made for it, whose procedure the test gives:
// what the program's loop does with the messages the test posts it.
#include <gtest/gtest.h>

#include "platform/message.h"
#include "platform/window.h"

// Registers the class with the procedure and makes its window; the test
// destroys the window and unregisters the class when done.
inline void MakeProcedureWindow(const char* className, plat::WindowProc procedure, plat::Window& window)
{
    plat::WindowClass windowClass;
    windowClass.name = className;
    windowClass.procedure = procedure;
    ASSERT_TRUE(plat::register_class(windowClass));
    plat::WindowSpec spec;
    spec.class_name = className;
    spec.style = plat::style_overlapped_window;
    window = plat::create_window(spec);
    ASSERT_TRUE(window);
}
