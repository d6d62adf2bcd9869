#pragma once
// Settings and texts shared by the views' exports and frames.
#include <string>
#include <vector>

#include "engine/core/choice_storage.h"

// Whether copied or pasted text has a column of row names / a row of column
// names: 0 automatic, 1 yes, 2 no.
extern ChoiceStorage gClipboardRowExport;
extern ChoiceStorage gClipboardColumnExport;
extern ChoiceStorage gClipboardRowImport;
extern ChoiceStorage gClipboardColumnImport;
// Filter list of the view save dialogs.
extern std::string gSaveFilters;
// Tips and status descriptions of the frames' three buttons: [0] statistics
// package, [1] file, [2] clipboard.
extern std::vector<std::string> gViewToolTips;
extern std::vector<std::string> gViewToolDescriptions;
