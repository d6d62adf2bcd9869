/*
 * Gives equal names in a list new, distinct ones within a length limit. A first pass counts each
 * name and notes which entry keeps it; a second renames the other members of each group in list
 * order, trying the number at the end of the whole name before a counter. Both steps test
 * candidates against one table of names in use, which grows with each new name.
 */
#include "files/variable_names.h"

#include <algorithm>
#include <unordered_map>

#include "platform/services/text_utf8.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first `length` bytes of a text, fewer where that would end inside a letter.
std::string Prefix(const std::string& text, std::size_t length) { return std::string(plat::utf8_prefix(text, length)); }

// The number a name ends in with the underscores before it, one kept: "_07"
// of FEATURE_07, "_1_0" of PIXEL_1_0; empty when the name ends otherwise.
std::string NumberAtTheEnd(const std::string& whole)
{
    if (whole.empty() || !IsDigit(whole.back())) return {};
    std::size_t start = whole.size();
    while (start > 0 && (IsDigit(whole[start - 1]) || whole[start - 1] == '_')) --start;
    while (start + 1 < whole.size() && whole[start] == '_' && whole[start + 1] == '_') ++start;
    return whole.substr(start);
}

}  // namespace

std::string NameApart(const std::string& cut, const std::string& whole, std::size_t longest,
                      const std::function<bool(const std::string&)>& taken, int& next)
{
    const std::string own = NumberAtTheEnd(whole);
    // A name that is all number, such as "2024", has nothing to put before it and goes on to the
    // counter.
    if (!own.empty() && own.size() < longest && own.size() < whole.size()) {
        const std::string before = whole.substr(0, whole.size() - own.size());
        const std::string candidate = Prefix(before, longest - own.size()) + own;
        if (!taken(candidate)) return candidate;
    }
    for (;; ++next) {
        const std::string number = std::to_string(next);
        const std::size_t room = longest > number.size() ? longest - number.size() : 0;
        std::string base = Prefix(cut, room);
        // The underscore takes one character of the room: PIXEL_11 with a limit of 8 and counter 1
        // gives PIXEL_1, which ends in a digit, so PIXEL_ and "_" make PIXEL__1.
        if (!base.empty() && IsDigit(base.back())) base = Prefix(cut, std::max<std::size_t>(room, 1) - 1) + "_";
        std::string candidate = base + number;
        if (!taken(candidate)) {
            ++next;
            return candidate;
        }
    }
}

void KeepNamesApart(std::vector<std::string>& names, const std::vector<std::string>& wholes,
                    const std::vector<bool>& keepers, std::size_t longest)
{
    std::unordered_map<std::string, int> uses;
    std::unordered_map<std::string, std::size_t> keeper;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // These counts are not lowered when a member is renamed, so a group without a keeper has
        // all its members renamed and its shared name stays taken.
        ++uses[names[k]];
        if (keepers[k]) keeper.emplace(names[k], k);
    }
    std::unordered_map<std::string, int> next;  // the next counter to try per group
    const auto taken = [&uses](const std::string& name) { return uses.count(name) > 0; };
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (uses[names[k]] < 2) continue;
        const auto own = keeper.find(names[k]);
        if (own != keeper.end() && own->second == k) continue;
        int& n = next.emplace(names[k], 1).first->second;
        std::string apart = NameApart(names[k], wholes[k], longest, taken, n);
        // Recorded at once, so that later entries cannot be given the same name.
        uses.emplace(apart, 1);
        names[k] = std::move(apart);
    }
}
