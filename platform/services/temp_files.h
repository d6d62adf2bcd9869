#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// The system's temporary folder: $TMPDIR when set and not empty, else /tmp,
// as an absolute name without a trailing slash. False when that is not an
// existing folder.
bool temp_folder(std::string& folder);

// Creates a new, empty file of a unique name beginning with prefix in the
// temporary folder (readable and writable by the user only) and gives its
// full name. The file stays for the caller to use and delete; while it is
// there, this session holds it (see stale_files.h), so that another session
// never takes it for a leftover. False, with path empty and nothing created,
// when the folder or the file cannot be had or the prefix holds a "/".
bool make_temp_file(std::string_view prefix, std::string& path);

// Why the last make_temp_file failed: the folder it tried to use and the
// system's reason, as "FOLDER: REASON"; empty after a success.
const std::string& temp_file_fault();

// Whether path is a name make_temp_file gave this session.
bool is_temp_file_name(const std::string& path);

// A new file, open as fd and locked, has just taken the place of the file of
// that name (a save replaces a file by renaming a new one onto it): the hold
// passes to it, so that a working file stays held through every re-creation.
// fd belongs to the hold from then on (closed at once for any other name).
void hold_replaced_temp_file(const std::string& path, int fd);

// Removes from the temporary folder the files of prefix that a killed
// session left there (older than a day, held by no session), but those keep
// (given the full name) answers true for.
void remove_stale_temp_files(std::string_view prefix, bool (*keep)(const std::string& path) = nullptr);

// A file of prefix in the temporary folder that no session held when it was
// found: a session that ended without closing left it. While the object
// lives this session holds it (open and locked), so no other session takes
// it or sweeps it meanwhile.
class LeftoverFile {
public:
    LeftoverFile(std::string path, int fd, long long changed) : path_(std::move(path)), fd_(fd), changed_(changed) {}
    LeftoverFile(LeftoverFile&& other) noexcept;
    LeftoverFile& operator=(LeftoverFile&& other) noexcept;
    LeftoverFile(const LeftoverFile&) = delete;
    LeftoverFile& operator=(const LeftoverFile&) = delete;
    ~LeftoverFile();
    const std::string& path() const { return path_; }
    // When it was last changed, in seconds since 1970.
    long long changed() const { return changed_; }
    // Deletes the file (when it is still the one found) and lets it go.
    void remove();

private:
    std::string path_;
    int fd_ = -1;
    long long changed_ = 0;
};

// The files of prefix in the temporary folder that are the user's own,
// regular and held by no session, newest first, each held from now on.
std::vector<LeftoverFile> take_leftover_temp_files(std::string_view prefix);

}  // namespace plat
