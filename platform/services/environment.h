#pragma once
#include <string>

namespace plat {

// The value of an environment variable; empty when it is not set.
std::string env_value(const char* name);

}  // namespace plat
