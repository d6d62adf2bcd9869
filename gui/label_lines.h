#pragma once
// How a label's text falls into lines: one line when it fits the label's
// width, else broken at blanks, so that a long prompt reads whole in a label
// made high enough for it. The painter and the layout check share it.
#include <string>
#include <vector>

#include "platform/handles.h"

// One line of a label: where it begins in the text and how many characters
// it shows (the blanks it was broken at belong to neither line).
struct KagLabelLine {
    std::size_t start = 0, length = 0;
};

// The lines of the text in the given width, measured in the font selected
// into the context. A word wider than the width keeps a line of its own.
std::vector<KagLabelLine> KagLabelLines(plat::Dc dc, const std::string& text, int width);
