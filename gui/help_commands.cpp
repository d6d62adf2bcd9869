#include "gui/help_commands.h"

#include <filesystem>

#include "engine/messages.h"
#include "gui/shell_globals.h"
#include "gui/shell_window.h"
#include "platform/dialogs/help_window.h"
#include "platform/dialogs/message_box.h"

std::string gHelpFile = "qnn.hlp";

void KagSetHelpFileName(const std::string& programDir)
{
    gHelpFile = programDir.empty() ? std::string("qnn.hlp") : programDir + "/qnn.hlp";
}

void ShowHelp(plat::HelpCommand command, long data)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path before = fs::current_path(ec);
    if (!gProgramDir.empty()) fs::current_path(gProgramDir, ec);
    plat::help_window_connect(gFrameWindow);
    const bool shown = plat::help_call(gHelpFile, command, data);
    if (!before.empty()) fs::current_path(before, ec);
    if (!shown) plat::message_box(gFrameWindow, MsgText(160), GetAppTitle(), plat::box_ok);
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
