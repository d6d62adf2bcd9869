/*
 * Opens the help file at a topic or its contents. KagContextHelp chooses what a request should
 * show and hands it to ShowHelp, which puts up a box when the call fails.
 */
#include "gui/help_calls.h"

#include <filesystem>
#include <string>

#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "gui/control_factory.h"
#include "gui/mdi_calls.h"
#include "gui/shell_globals.h"
#include "gui/window_list.h"
#include "platform/dialogs/message_box.h"
#include "platform/services/help_file.h"

std::string gHelpFile = "qnn.hlp";

namespace {
constexpr int kMsgHelpFileRefused = 4204;
}

void KagSetHelpFileName(const std::string& programDir)
{
    gHelpFile = programDir.empty() ? std::string("qnn.hlp") : programDir + "/qnn.hlp";
}

void ShowHelp(plat::HelpCommand command, long data)
{
    std::error_code ec;
    // These overloads report errors in ec instead of throwing; if the current folder cannot be
    // read, before stays empty and nothing is restored.
    const std::filesystem::path before = std::filesystem::current_path(ec);
    if (!gProgramDir.empty()) std::filesystem::current_path(gProgramDir, ec);
    const bool shown = plat::help_call(gHelpFile, command, data);
    if (!before.empty()) std::filesystem::current_path(before, ec);
    if (shown) return;
    if (plat::help_file_refused(gHelpFile)) ShowErrorMsg(kMsgHelpFileRefused, {gHelpFile, plat::kHelpFileMegabytes});
    else plat::message_box(gMainWindow, MsgText(160), GetAppTitle(), 0);
}

int KagContextHelp(plat::Window window, const plat::HelpInfo& info, bool frameProcedure)
{
    if (info.context != plat::HelpContext::window) return 0;
    const bool frameOrClient = frameProcedure && (window == gMdiClient || info.item == gMdiClient ||
                                                  (window == gMainWindow && info.item == gMainWindow));
    KagParameter* record = KagRecordById(info.control_id);
    // The frame and the client skip this fallback, so without a control record they reach the
    // contents below.
    if (!record && !frameOrClient) record = KagRecordOfTopWindow(window);
    if (record) {
        // A topic of -1 ends the request with 0, even for the frame, without trying the contents.
        if (record->helpTopic == -1) return 0;
        ShowHelp(plat::HelpCommand::Context, record->helpTopic);
        return 1;
    }
    if (!frameOrClient) return 0;
    ShowHelp(plat::HelpCommand::Contents);
    return 1;
}
