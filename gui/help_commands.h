#pragma once
// The Help menu: the help file's contents, glossary and help on help.
#include <string>

#include "gui/binding_table.h"
#include "gui/help_calls.h"

constexpr long kGlossaryTopic = 88;

// Names the help file after the program folder.
void KagSetHelpFileName(const std::string& programDir);

int HelpContents(KaParameter* row);
int HelpGlossary(KaParameter* row);
int HelpOnHelp(KaParameter* row);
