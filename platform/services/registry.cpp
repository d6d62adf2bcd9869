#include "platform/services/registry.h"

#include "platform/services/atomic_file.h"
#include "platform/services/environment.h"
#include "platform/services/paths.h"
#include "platform/services/registry_format.h"

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr const char* kStoreName = "registry";

// The folder that holds the store at its default place; empty when the
// environment names the store itself or there is no home folder.
std::string default_store_folder() {
    std::string config = env_value("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') {
        std::string home = env_value("HOME");
        if (home.empty()) {
            const passwd* user = ::getpwuid(::getuid());
            if (user && user->pw_dir) home = user->pw_dir;
        }
        if (home.empty()) return {};
        config = home + "/.config";
    }
    return config + "/sorvex";
}

bool make_folder(const std::string& folder) {
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The configuration folders are made on the first write; a store named by the
// environment must lie in a folder that exists.
bool ensure_store_folder() {
    if (!env_value("SORVEX_REGISTRY").empty()) return true;
    const std::string folder = default_store_folder();
    if (folder.empty()) return false;
    const std::string parent = folder.substr(0, folder.rfind('/'));
    return make_folder(parent) && make_folder(folder);
}

bool load_store(RegistryLines& lines) {
    lines.clear();
    const std::string path = registry_store_path();
    if (path.empty()) return false;
    std::string text;
    bool missing = false;
    if (!read_whole_file(path, text, missing)) return missing;
    lines = registry_parse(text);
    return true;
}

bool is_below(std::string_view inner, std::string_view key) {
    return inner.size() > key.size() && inner[key.size()] == '\\' &&
           registry_same_key(inner.substr(0, key.size()), key);
}

// Index of the key's first line, or the number of lines when it has none.
std::size_t find_key(const RegistryLines& lines, RegistryRoot root, std::string_view key) {
    std::size_t i = 0;
    while (i < lines.size() &&
           !(lines[i].is_key && lines[i].root == root && registry_same_key(lines[i].key, key)))
        ++i;
    return i;
}

void append_key(RegistryLines& lines, RegistryRoot root, std::string_view key) {
    RegistryLine line;
    line.is_key = true;
    line.root = root;
    line.key.assign(key);
    lines.push_back(std::move(line));
}

bool key_exists(const RegistryLines& lines, RegistryRoot root, std::string_view key) {
    for (const RegistryLine& line : lines)
        if (line.is_key && line.root == root &&
            (registry_same_key(line.key, key) || is_below(line.key, key)))
            return true;
    return false;
}

// Drops the copies of line keep that follow it (a hand-edited store may have them).
void drop_later_copies(RegistryLines& lines, std::size_t keep) {
    const RegistryRoot root = lines[keep].root;
    const std::string key = lines[keep].key;
    for (std::size_t i = lines.size(); i-- > keep + 1;)
        if (lines[i].is_key && lines[i].root == root && registry_same_key(lines[i].key, key))
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
}

bool save_store(const RegistryLines& lines) {
    return ensure_store_folder() &&
           write_file_atomically(registry_store_path(), registry_format(lines));
}

}  // namespace

std::string registry_store_path() {
    // A relative name is taken from the folder that was current when the name
    // was first seen, so the store stays where it is when the program changes
    // its folder (the start-up folder is restored after the settings are read).
    static std::string named, absolute;
    const std::string path = env_value("SORVEX_REGISTRY");
    if (!path.empty()) {
        if (path != named) {
            named = path;
            absolute = path;
            make_absolute(absolute);
        }
        return absolute;
    }
    const std::string folder = default_store_folder();
    return folder.empty() ? std::string() : folder + "/" + kStoreName;
}

bool registry_read_default(RegistryRoot root, std::string_view key, std::string& value) {
    value.clear();
    RegistryLines lines;
    if (!registry_valid_key(key) || !load_store(lines) || !key_exists(lines, root, key))
        return false;
    const std::size_t i = find_key(lines, root, key);
    if (i < lines.size() && lines[i].has_value) value = lines[i].value;
    return true;
}

std::string registry_read_string(RegistryRoot root, std::string_view key) {
    std::string value;
    registry_read_default(root, key, value);
    return value;
}

bool registry_create_key(RegistryRoot root, std::string_view key) {
    RegistryLines lines;
    if (!registry_valid_key(key) || !load_store(lines)) return false;
    if (key_exists(lines, root, key)) return true;
    append_key(lines, root, key);
    return save_store(lines);
}

bool registry_write_string(RegistryRoot root, std::string_view key, std::string_view value) {
    RegistryLines lines;
    if (!registry_valid_key(key) || !load_store(lines)) return false;
    const std::size_t i = find_key(lines, root, key);
    if (i == lines.size()) append_key(lines, root, key);
    lines[i].has_value = true;
    lines[i].value.assign(value);
    drop_later_copies(lines, i);
    return save_store(lines);
}

}  // namespace plat
