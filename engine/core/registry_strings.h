#pragma once
// Whole string values of the registry (platform/services/registry.h), read
// only when they can be used as they stand.
#include <cstddef>
#include <string>

#include "platform/services/registry.h"

// Longest value taken from the registry; a longer one is refused (read as
// empty) rather than used in part.
constexpr std::size_t kRegistryValueLimit = 32767;

// Empties the buffer, then reads the key's unnamed value under the root into
// it, whole however long; it stays empty when the key or value is missing,
// longer than kRegistryValueLimit or holding a NUL (a value cut short or run
// on past its end is never used).
void RegReadString(const char* keyPath, std::string& buffer, plat::RegistryRoot root);
// Creates the key when needed and sets its unnamed value; failures are silent.
void RegWriteString(const char* keyPath, const char* text, plat::RegistryRoot root);
// The key's unnamed value into the buffer (empty unless read); answers 0 when
// the key opened, 2 when it does not exist or its value is refused as above.
int RegReadDefaultValue(plat::RegistryRoot root, const char* keyPath, std::string& buffer);
