#include "files/variable_names.h"

#include <algorithm>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
    if (!own.empty() && own.size() < longest && own.size() < whole.size()) {
        const std::string before = whole.substr(0, whole.size() - own.size());
        const std::string candidate = before.substr(0, longest - own.size()) + own;
        if (!taken(candidate)) return candidate;
    }
    for (;; ++next) {
        const std::string number = std::to_string(next);
        const std::size_t room = longest > number.size() ? longest - number.size() : 0;
        std::string base = cut.substr(0, room);
        if (!base.empty() && IsDigit(base.back())) base = cut.substr(0, std::max<std::size_t>(room, 1) - 1) + "_";
        std::string candidate = base + number;
        if (!taken(candidate)) {
            ++next;
            return candidate;
        }
    }
}
