#pragma once
// Reading the settings the system keeps in the registry.
#include <string>

#include "platform/services/registry.h"

// Empties the buffer, then reads the key's unnamed value under the root into
// it, whole however long; it stays empty when the key or value is missing.
void RegReadString(const char* keyPath, std::string& buffer, plat::RegistryRoot root);
// Enable predicate of "tool_module": whether the statistics package is
// installed ("QUANTIVERA\IniDir" under the classes root). Read on the first
// call only; once it was found missing the answer stays 0.
int QvaPackageInstalled();
