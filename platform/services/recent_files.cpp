/*
 * Adds a file to the desktop's list by editing the list's XML as text, without a parser.
 * note_recent_file reads the whole list, looks for the file's URI, and either lets update_bookmark
 * refresh the entry or inserts one from new_bookmark before the closing tag; then the folder is
 * made if needed and the list is written back. The edits happen on a copy in memory, so a step
 * that fails before the write leaves the file on disk as it was.
 */
#include "platform/services/recent_files.h"

#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/services/atomic_file.h"
#include "platform/services/environment.h"
#include "platform/services/paths.h"
#include "platform/services/regular_file.h"

namespace plat {
namespace {

// A list larger than this is no list of recent files: it is left alone.
constexpr std::uint64_t kListBytes = 32u << 20;

const char* const kApplication = "sorvex";

const char* const kEmptyList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n"
    "</xbel>\n";

std::string data_home()
{
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory specification asks, and the
    // home folder is used.
    const std::string data = env_value("XDG_DATA_HOME");
    if (!data.empty() && data.front() == '/') return data;
    const std::string home = env_value("HOME");
    return home.empty() ? std::string() : home + "/.local/share";
}

// file:// and the name, every byte but the unreserved ones and "/" escaped.
std::string file_uri(const std::string& path)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file://";
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes from 0x80 up. A blank (0x20) becomes
    // %20; the result has no "&", "<" or quote left and can go into the XML as it is.
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// Enough for attribute values in double quotes, which is where the result goes; an apostrophe may
// stand there as it is.
std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

std::string now_stamp()
{
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Gives a complete line with its indent and newline, so that update_bookmark can insert it or put
// it in place of an old line.
std::string our_application(const std::string& stamp, long count)
{
    return "          <bookmark:application name=\"" + std::string(kApplication) + "\" exec=\"&apos;" + kApplication +
           " %u&apos;\" modified=\"" + stamp + "\" count=\"" + std::to_string(count) + "\"/>\n";
}

std::string new_bookmark(const std::string& uri, const std::string& mime_type, const std::string& stamp)
{
    return "  <bookmark href=\"" + uri + "\" added=\"" + stamp + "\" modified=\"" + stamp + "\" visited=\"" + stamp +
           "\">\n    <info>\n      <metadata owner=\"http://freedesktop.org\">\n        <mime:mime-type type=\"" +
           escaped(mime_type) + "\"/>\n        <bookmark:applications>\n" + our_application(stamp, 1) +
           "        </bookmark:applications>\n      </metadata>\n    </info>\n  </bookmark>\n";
}

// Sets the attribute's value within text[from, to); false when it is not there.
bool set_attribute(std::string& text, std::size_t from, std::size_t to, const std::string& name,
                   const std::string& value)
{
    // The blank in front keeps the name from matching the tail of a longer one.
    const std::size_t at = text.find(" " + name + "=\"", from);
    if (at == std::string::npos || at >= to) return false;
    // The 3 counts the blank, "=" and the opening quote: for "modified" the value starts 11
    // characters after at.
    const std::size_t start = at + name.size() + 3, end = text.find('"', start);
    if (end == std::string::npos || end >= to) return false;
    text.replace(start, end - start, value);
    return true;
}

// The bookmark of the file already in the list, brought up to now: its
// times, and this program's count of uses.
bool update_bookmark(std::string& list, std::size_t href, const std::string& stamp)
{
    const std::size_t open = list.rfind("<bookmark ", href);
    std::size_t tagEnd = list.find('>', href), close = list.find("</bookmark>", href);
    if (open == std::string::npos || tagEnd == std::string::npos || close == std::string::npos) return false;
    const std::size_t before = list.size();
    for (const char* name : {"modified", "visited"}) set_attribute(list, open, tagEnd, name, stamp);
    // New stamps may differ in length from the old ones. If both old stamps had 27 characters,
    // with microseconds, each shrinks to 20 and close moves back by 14; the unsigned difference
    // wraps and the sum still comes out right.
    close += list.size() - before;
    const std::size_t ours = list.find("<bookmark:application name=\"" + std::string(kApplication) + "\"", open);
    // A match beyond close belongs to a later file's bookmark.
    if (ours != std::string::npos && ours < close) {
        const std::size_t end = list.find("/>", ours);
        if (end == std::string::npos || end > close) return false;
        long count = 0;
        // The 8 skips the blank, "count", "=" and the quote, and strtol stops at the closing
        // quote: a count of 4 is written back as 5, a missing one as 1.
        if (const std::size_t c = list.find(" count=\"", ours); c != std::string::npos && c < end)
            count = std::strtol(list.c_str() + c + 8, nullptr, 10);
        const std::size_t lineStart = list.rfind('\n', ours) + 1, lineEnd = list.find('\n', end);
        list.replace(lineStart, (lineEnd == std::string::npos ? end + 2 : lineEnd + 1) - lineStart,
                     our_application(stamp, count + 1));
        return true;
    }
    const std::size_t apps = list.find("</bookmark:applications>", open);
    if (apps == std::string::npos || apps > close) return true;  // no place for programs: the times suffice
    list.insert(list.rfind('\n', apps) + 1, our_application(stamp, 1));
    return true;
}

}  // namespace

std::string recent_files_path()
{
    const std::string data = data_home();
    return data.empty() ? std::string() : data + "/recently-used.xbel";
}

bool note_recent_file(const std::string& path, const std::string& mime_type)
{
    const std::string list_path = recent_files_path();
    if (list_path.empty() || path.empty() || path.front() != '/') return false;
    std::string list;
    const RegularFileStatus status = read_regular_file(list_path, kListBytes, list);
    if (status == RegularFileStatus::missing) list = kEmptyList;
    else if (status != RegularFileStatus::opened) return false;
    // Anything but such a list is not ours to rewrite.
    const std::size_t end = list.rfind("</xbel>");
    if (list.find("<xbel") == std::string::npos || end == std::string::npos) return false;
    const std::string stamp = now_stamp(), uri = file_uri(path);
    // The closing quote is part of the search, so "/tmp/a" does not match the entry of "/tmp/ab".
    if (const std::size_t href = list.find(" href=\"" + uri + "\""); href != std::string::npos) {
        if (!update_bookmark(list, href, stamp)) return false;
    } else {
        // The position in end is still right here, since nothing has changed the list since it was
        // found.
        list.insert(end, new_bookmark(uri, mime_type, stamp));
    }
    if (!make_private_folders(list_path.substr(0, list_path.rfind('/')))) return false;
    return write_file_atomically(list_path, list, 0600);
}

}  // namespace plat
