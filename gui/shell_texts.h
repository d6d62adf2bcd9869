#pragma once
// Texts and settings of the shell's built-in windows and registry switches.
#include <string>
#include <vector>

#include "engine/choice_storage.h"

// Hand-over route to the statistics package: 0 direct, 1 data file.
extern ChoiceStorage gQuantiveraExport;
// The long-variable-name panel: caption, OK, cancel, options, suppress.
extern std::vector<std::string> gLongVarTexts;
// The About window: menu path, caption and close-button prompt.
extern std::string gAboutMenuPath;
extern std::string gAboutCaption;
extern std::string gAboutButtonText;
