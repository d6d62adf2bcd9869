#pragma once
// The Help menu: the help file's contents, glossary and help on help.
#include "gui/binding_table.h"
#include "gui/help_calls.h"

constexpr long kGlossaryTopic = 88;

int HelpContents(KaParameter* row);
int HelpGlossary(KaParameter* row);
int HelpOnHelp(KaParameter* row);
