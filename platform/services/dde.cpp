#include "platform/services/dde.h"

namespace plat {

bool dde_initialize() { return true; }
bool dde_uninitialize() { return true; }

}  // namespace plat
