#pragma once
// The registry stand-in: a tree of keys under two roots, each key holding at
// most one unnamed (default) string value, kept in one small text file. Key
// paths are written as the system writes them, with backslashes
// ("Software\Sorvex\LongVarMess"); names match without regard to ASCII case.
// A key exists when it was created or has a created key below it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/registry_root.h"

namespace plat {

// The store file: $SORVEX_REGISTRY when set and not empty (a relative name
// taken from the folder current when it is first seen), else "registry" in
// the "sorvex" folder of $XDG_CONFIG_HOME (when absolute) or of ~/.config.
// Empty when there is no home folder.
std::string registry_store_path();

// The key's unnamed value into value. False, with value empty, when the key
// does not exist, the path is not a valid key path or the store cannot be
// read; a key without a value gives true and an empty text.
bool registry_read_default(RegistryRoot root, std::string_view key, std::string& value);

// The key's unnamed value; empty when it is missing or cannot be read.
std::string registry_read_string(RegistryRoot root, std::string_view key);

// Creates the key when it does not exist yet. True when it exists afterwards.
bool registry_create_key(RegistryRoot root, std::string_view key);

// Creates the key when needed and sets its unnamed value. False, leaving the
// store as it was, when the path is invalid or the store cannot be read or
// written. A write waits for the store's lock (another program's write) at
// most kRegistryWriteWaitMs. A valid setting that could not be written is
// kept and goes into the store with the next write there that gets through
// (until then reads give what the store holds).
bool registry_write_string(RegistryRoot root, std::string_view key, std::string_view value);
inline constexpr int kRegistryWriteWaitMs = 2000;

// Writes the settings kept from failed writes to the store, waiting at most
// wait_ms for it, and answers the keys of those still not stored (none when
// nothing was kept or all went in).
std::vector<std::string> registry_write_pending(int wait_ms);
// Drops the kept settings (a new session in the same process, in tests).
void registry_forget_pending();

// Reading settings reads the store only when it is not known yet or its file
// changed since (a write of this program or of another); every write reads,
// changes and replaces it under an advisory lock on the store, so programs
// writing at once take turns and lose no setting. How often the store was
// read so far, for tests of the above.
long registry_store_loads();

// A store that is no regular file (a folder, device or pipe) or is larger
// than this is never read nor replaced: every setting then reads as missing.
inline constexpr int kRegistryStoreMegabytes = 4;
// Whether the last reading of the store refused it so.
bool registry_store_refused();

}  // namespace plat
