/*
 * Each command asks ShowHelp for one fixed page and returns 0 whether or not help opened.
 */
#include "gui/help_commands.h"

int HelpContents(KaParameter*)
{
    ShowHelp(plat::HelpCommand::Contents, 0);
    return 0;
}

int HelpGlossary(KaParameter*)
{
    ShowHelp(plat::HelpCommand::Context, kGlossaryTopic);
    return 0;
}

int HelpOnHelp(KaParameter*)
{
    ShowHelp(plat::HelpCommand::HelpOnHelp, 0);
    return 0;
}
