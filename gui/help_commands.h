#pragma once
// The Help menu: the help viewer's contents, glossary and help on help, and
// the help call that the context help (F1) shares.
#include <string>

#include "gui/binding_table.h"
#include "platform/services/help.h"

// Full name of the help file "qnn.hlp" in the program folder (the bare name
// when the folder is unknown); set at start-up.
extern std::string gHelpFile;

constexpr long kGlossaryTopic = 88;

// Names the help file after the program folder.
void KagSetHelpFileName(const std::string& programDir);
// Shows the help file's topic for the command from the program folder, and
// leaves the current folder as it found it. When the viewer cannot be
// started, message 160 is shown in a box captioned with the application title.
void ShowHelp(plat::HelpCommand command, long data);

int HelpContents(KaParameter* row);
int HelpGlossary(KaParameter* row);
int HelpOnHelp(KaParameter* row);
