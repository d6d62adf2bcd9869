#pragma once
// Keeping variable names apart: where a name another variable already has
// is made shorter (the import's cut to 8 capitals, a copy's name without its
// last character), the new name ends in a number read as a number, never as
// part of a name.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// A name no other variable has for one whose shortened name `cut` (at most
// `longest` characters) is taken; `whole` is the name before it was
// shortened and `taken` says whether a name is in use. Where the whole name
// ends in a number that tells it from the others, that number (with the
// underscore before it) ends the new name: "feature_07" cut to FEATURE_
// becomes FEATU_07, "pixel_1_0" PIXE_1_0. Otherwise the first free counter
// from `next` on ends it (MEAN_CO1), set off by an underscore where it would
// follow a digit (PIXEL__1, never PIXEL_11, which reads as another name);
// `next` is left past the counter used.
std::string NameApart(const std::string& cut, const std::string& whole, std::size_t longest,
                      const std::function<bool(const std::string&)>& taken, int& next);

// Keeps apart the names that a cut to `longest` characters made equal:
// names[k] is the cut of wholes[k]. Each of a group of equal names gets a
// name of its own (NameApart), but for the one whose `keepers` mark says it
// is the group's own (a name given as it stands), which keeps it. Names are
// cut between letters, never inside a UTF-8 letter.
void KeepNamesApart(std::vector<std::string>& names, const std::vector<std::string>& wholes,
                    const std::vector<bool>& keepers, std::size_t longest);
