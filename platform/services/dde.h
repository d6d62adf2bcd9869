#pragma once
// DDE is initialised as a client and then left alone: the program never holds
// a conversation, so both calls do nothing but note the state and report
// success.

namespace plat {

bool dde_initialize();
bool dde_uninitialize();
// Whether the client is initialised (between the two calls).
bool dde_initialized();

}  // namespace plat
