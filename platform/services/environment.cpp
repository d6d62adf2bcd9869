/*
 * Copies the variable's value into a string; a null name counts as unset.
 */
#include "platform/services/environment.h"

#include <cstdlib>

namespace plat {

std::string env_value(const char* name)
{
    const char* value = name ? std::getenv(name) : nullptr;
    return value ? std::string(value) : std::string();
}

}  // namespace plat
