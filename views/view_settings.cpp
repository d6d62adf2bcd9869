#include "views/view_settings.h"

#include "views/views_settings.h"

ChoiceStorage gClipboardRowExport;
ChoiceStorage gClipboardColumnExport;
ChoiceStorage gClipboardRowImport;
ChoiceStorage gClipboardColumnImport;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(ViewsStartValues(), gClipboardColumnExport.value, gClipboardColumnImport.value,
                                      gClipboardRowExport.value, gClipboardRowImport.value);

std::string gSaveFilters;
std::vector<std::string> gViewToolTips;
std::vector<std::string> gViewToolDescriptions;
