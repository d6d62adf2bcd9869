#pragma once
// Texts and settings of the shell's built-in windows and registry switches.
#include <string>
#include <vector>

#include "engine/core/choice_storage.h"
// The hand-over route to the statistics package, gQuantiveraExport, is
// with the senders.
#include "views/qva_send_views.h"

// The long-variable-name panel: caption, OK, cancel, options, suppress.
extern std::vector<std::string> gLongVarTexts;
// The About window: menu path, caption and close-button prompt.
extern std::string gAboutMenuPath;
extern std::string gAboutCaption;
extern std::string gAboutButtonText;
