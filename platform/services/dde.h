#pragma once
// DDE is initialised as a client and then left alone: the program never holds
// a conversation, so both calls do nothing else and report success.

namespace plat {

bool dde_initialize();
bool dde_uninitialize();

}  // namespace plat
