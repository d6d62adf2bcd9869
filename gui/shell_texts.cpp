#include "gui/shell_texts.h"

ChoiceStorage gQuantiveraExport;
std::vector<std::string> gLongVarTexts;
std::string gAboutMenuPath;
std::string gAboutCaption;
std::string gAboutButtonText;
