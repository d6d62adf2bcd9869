/*
 * Keeps one flag, set by initialising and cleared by uninitialising; repeated calls are not
 * counted.
 */
#include "platform/services/dde.h"

namespace plat {
namespace {

bool initialized = false;

}  // namespace

bool dde_initialize()
{
    initialized = true;
    return true;
}

bool dde_uninitialize()
{
    initialized = false;
    return true;
}

bool dde_initialized() { return initialized; }

}  // namespace plat
