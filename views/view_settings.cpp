#include "views/view_settings.h"

ChoiceStorage gClipboardRowExport;
ChoiceStorage gClipboardColumnExport;
ChoiceStorage gClipboardRowImport;
ChoiceStorage gClipboardColumnImport;
std::string gSaveFilters;
std::vector<std::string> gViewToolTips;
std::vector<std::string> gViewToolDescriptions;
