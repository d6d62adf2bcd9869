/*
 * Asks an OK/Cancel question of up to six lines and returns 1 for OK, else 0. LongVarAsk copies
 * the lines into shared state; with no frame they go to the message sink as one text, otherwise
 * the panel opens and a modal loop runs. Meanwhile OnLongvarMessage paints the lines, OK sets
 * gAccepted, and either button raises gLeaveMessageLoop to end the loop.
 */
#include "gui/long_var_panel.h"

#include <array>
#include <string>

#include "engine/core/message_sink.h"
#include "engine/core/messages.h"
#include "gui/event_road.h"
#include "gui/gui_settings.h"
#include "gui/shell_texts.h"
#include "gui/window_list.h"
#include "platform/dialogs/modal.h"
#include "platform/message.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/shell_window.h"

int gLongVarSuppress = 0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(GuiStartValues(), gLongVarSuppress);

namespace {

constexpr const char* kPanel = ":Long Var";
std::array<std::string, 6> gLines;
std::array<bool, 6> gLinePresent{};
int gAccepted = 0;

// No frame to own the panel: one OK/Cancel question with the present lines.
int AskThroughSink()
{
    std::string text;
    for (std::size_t i = 0; i < gLines.size(); ++i) {
        if (!gLinePresent[i]) continue;
        if (!text.empty()) text += '\n';
        text += gLines[i];
    }
    const std::string caption = gLongVarTexts.empty() ? std::string() : gLongVarTexts[0];
    return DeliverToSink(MessageKind::OkCancel, caption, text) == 3 ? 1 : 0;
}

void ClosePanel()
{
    if (plat::Window w = KagWindowHandleByName(kPanel)) KagCloseWindow(w);
}

}  // namespace

// Asks with four consecutive messages, so 2012 takes 2012 to 2015; the last two entries of lines
// stay null and count as absent. The array texts owns the strings that lines points into, and must
// last until LongVarAsk has copied them.
int LongVarAskMessages(int first)
{
    std::array<std::string, 4> texts;
    const char* lines[6] = {};
    for (int i = 0; i < 4; ++i) {
        texts[std::size_t(i)] = MsgText(first + i);
        lines[i] = texts[std::size_t(i)].c_str();
    }
    return LongVarAsk(lines, &gBadNomDisplay, 90, 0, 800);
}

int LongVarAsk(const char* const lines[6], int* showAgain, int helpTopic, int optionsButton, int messageWidth)
{
    // The flag is the inverse of *showAgain: 0 there gives 1 here, and a null pointer gives 0.
    gLongVarSuppress = showAgain && !*showAgain ? 1 : 0;
    for (std::size_t i = 0; i < gLines.size(); ++i) {
        gLinePresent[i] = lines && lines[i];
        gLines[i] = gLinePresent[i] ? lines[i] : "";
    }
    gAccepted = 0;
    if (!KagFrameExists()) return AskThroughSink();
    for (const char* name : {"longvar_ok", "longvar_cancel", "longvar_options", "longvar_suppress", "longvar_message"})
        if (KagParameter* r = KagFindParameter(name)) r->helpTopic = helpTopic;
    if (KagParameter* message = KagFindParameter("longvar_message")) message->width = messageWidth;
    KagOpenWindowByName(kPanel);
    const plat::Window panel = KagWindowHandleByName(kPanel);
    // A panel that did not open counts as Cancel, and *showAgain keeps its value.
    if (!panel) return 0;
    if (KagParameter* options = KagFindParameter("longvar_options"); options && options->control && !optionsButton)
        plat::show_window(options->control, plat::Show::hide);
    // The panel's own loop: every message takes the same road as in the main
    // loop, until OK or Cancel ends it or the panel is closed another way (its
    // close box). A loop that gives up (the program is ending) is a Cancel.
    gLeaveMessageLoop = 0;
    plat::run_modal_loop(
        panel, [] { return gLeaveMessageLoop != 0; },
        [](const plat::Message& m) {
            KagProcessMessage(m);
            return true;
        });
    // Cleared again so that a later loop testing the same flag does not end at once.
    gLeaveMessageLoop = 0;
    // A button's handler may have closed the panel already; ClosePanel looks it up by name and
    // does nothing when it is gone. This call covers a loop that ended another way.
    ClosePanel();
    // Written back after Cancel too, not just after OK.
    if (showAgain) *showAgain = gLongVarSuppress ? 0 : 1;
    return gAccepted;
}

int OnLongvarOk(KaParameter*)
{
    gAccepted = 1;
    gLeaveMessageLoop = 1;
    ClosePanel();
    return 0;
}

int OnLongvarCancel(KaParameter*)
{
    gLeaveMessageLoop = 1;
    ClosePanel();
    return 0;
}

int OnLongvarMessage(KaParameter*)
{
    KagParameter* record = KagFindParameter("longvar_message");
    if (!record || !record->control) return 0;
    DrawWarningIcon(record->control, 0, 0, 10);
    for (std::size_t i = 0; i < gLines.size(); ++i)
        if (gLinePresent[i]) DrawPlainText(record->control, 60, 14 * int(i), gLines[i].c_str(), 0);
    return 0;
}

int LongVarAskImport() { return LongVarAskMessages(2012); }
int LongVarAskImport2() { return LongVarAskMessages(2016); }
int LongVarAskExport() { return LongVarAskMessages(2020); }
int LongVarAskExport2() { return LongVarAskMessages(2024); }
