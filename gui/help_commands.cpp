#include "gui/help_commands.h"

void KagSetHelpFileName(const std::string& programDir)
{
    gHelpFile = programDir.empty() ? std::string("qnn.hlp") : programDir + "/qnn.hlp";
}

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
