// SORVEX_SCALE set for as long as the object lives, then put back as it was
// however the test ends: the screen a test opens meanwhile takes its scale.
#pragma once

#include <cstdlib>
#include <string>

class ScaleSetting {
public:
    explicit ScaleSetting(const char* value)
    {
        if (const char* was = std::getenv("SORVEX_SCALE")) had_ = true, was_ = was;
        setenv("SORVEX_SCALE", value, 1);
    }
    ~ScaleSetting()
    {
        if (had_) setenv("SORVEX_SCALE", was_.c_str(), 1);
        else unsetenv("SORVEX_SCALE");
    }
    ScaleSetting(const ScaleSetting&) = delete;
    ScaleSetting& operator=(const ScaleSetting&) = delete;

private:
    bool had_ = false;
    std::string was_;
};
