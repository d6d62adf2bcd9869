#pragma once
// A window manager may destroy its frame while the program reads the X
// window tree around its own window (it ends, or frames the window anew),
// and Xlib's default answer to the error that gives ends the program.
// While a trap lives, such errors are counted instead, and the reading can
// tell that it failed. One thread makes X requests at a time.
#include <X11/Xlib.h>

namespace plat::detail {

class XErrorTrap {
public:
    explicit XErrorTrap(Display* display) : display_(display)
    {
        XSync(display_, False);
        errors() = 0;
        previous_ = XSetErrorHandler(&count);
    }
    ~XErrorTrap()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Whether a request made since the trap was set failed.
    bool failed() const
    {
        XSync(display_, False);
        return errors() != 0;
    }

private:
    static int& errors()
    {
        static int n = 0;
        return n;
    }
    static int count(Display*, XErrorEvent*)
    {
        ++errors();
        return 0;
    }

    Display* display_;
    XErrorHandler previous_ = nullptr;
};

}  // namespace plat::detail
