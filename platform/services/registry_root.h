#pragma once
// The two roots of the registry stand-in's tree. The store's calls
// (registry.h) and its text form (registry_format.h) both name them, so they
// stand apart from either.

namespace plat {

enum class RegistryRoot { ClassesRoot, CurrentUser };

}  // namespace plat
