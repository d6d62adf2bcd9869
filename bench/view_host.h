#pragma once
// What the benchmarks of the views share: a fresh headless screen with the
// view classes registered, and a plain window to hold the view measured.
#include "gui/custom_controls.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "views/view_classes.h"

namespace bench {

inline plat::Window OpenViewHost(int width, int height)
{
    plat::testing::reset({1024, 768});
    KagRegisterCustomControls();
    KagRegisterViewClasses();
    plat::WindowSpec spec;
    spec.class_name = kStaticClass;
    spec.style = plat::style_popup | plat::style_visible;
    spec.width = width;
    spec.height = height;
    return plat::create_window(spec);
}

}  // namespace bench
