/*
 * Holds the shell's window texts, each empty until filled elsewhere.
 */
#include "gui/shell_texts.h"

std::vector<std::string> gLongVarTexts;
std::string gAboutMenuPath;
std::string gAboutCaption;
std::string gAboutButtonText;
