// Tests that need a real X server run their body again in a process of their
// own under xvfb-run, marked by an environment variable.
#pragma once

#include <string>

namespace xvfb_child {

// Whether this process is the one under the X server (the variable is set).
bool inside(const char* marker);
// Whether xvfb-run can be started here.
bool available();
// Runs this test program again under xvfb-run with the marker set and only the
// tests of filter; its output goes to the log next to the build's programs.
// Answers the exit status (0: the tests passed) and the log's path.
int run(const char* marker, const std::string& filter, const std::string& log_name, std::string& log_path);

}  // namespace xvfb_child
