#pragma once
// Files the program makes for a while only (a save's partial file beside its
// target, a session's working files in the temporary folder) are left behind
// when the program is killed. They are recognised by the program's own name
// pattern, a prefix and six letters or digits, and removed once they are
// older than a day and no session holds them. A session holds such a file by
// keeping it open with an advisory lock (shared or exclusive) for as long as
// it uses the file, so a live one is never taken for a leftover however old.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// The six characters that follow a prefix in a name the program makes.
inline constexpr std::size_t kUniqueNameLength = 6;

// Whether name is prefix followed by exactly six ASCII letters or digits.
bool is_made_name(std::string_view name, std::string_view prefix);

// How long a file of a made name stays before it counts as left behind.
inline constexpr long kStaleAfterSeconds = 24L * 60 * 60;

// Removes, from the folder open as folder_fd, the user's own regular files
// whose names are made names of prefix, last changed more than older_than
// seconds ago (a day unless told) and held by no session. Anything it cannot
// look at is left alone. keep, when given, is asked with the file's name
// about each such file and spares those it answers true for.
void remove_stale_files(int folder_fd, std::string_view prefix,
                        const std::function<bool(const std::string& name)>& keep = {},
                        long older_than = kStaleAfterSeconds);

}  // namespace plat
