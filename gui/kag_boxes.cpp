#include "gui/kag_boxes.h"

#include <cstdlib>

#include "engine/core/progress.h"
#include "engine/core/tick_clock.h"
#include "gui/shell_globals.h"
#include "gui/status_bar.h"
#include "platform/dialogs/message_box.h"
#include "platform/screen.h"
#include "views/shell_window.h"

int gFieldValidation = 0;

namespace {

std::string Caption(std::size_t index) { return MessageBoxCaption(index); }
std::string Prefix(std::size_t index) { return StatusPrefix(index); }

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// The status line is exactly 100 characters: cut, or padded with blanks so
// that a shorter text overwrites the one before.
std::string StatusLine(const char* prefix, const char* text)
{
    std::string line = Text(prefix) + Text(text);
    line.resize(100, ' ');
    return line;
}

// The answer of a box on the screen, or of the sink without one.
int Show(MessageKind kind, plat::Window owner, const std::string& caption, const std::string& text, unsigned flags)
{
    if (plat::screen_is_open()) {
        const std::uint32_t asked = KagTickCount();
        const int answer = plat::message_box(owner, text, caption, flags);
        ProgressSkipWait(asked);
        return answer;
    }
    return DeliverToSink(kind, caption, text);
}

plat::Window Frame() { return KagFrameExists() ? gMainWindow : plat::Window{}; }

// A box that goes to the status line while a field is being committed.
void BoxOrStatus(MessageKind kind, std::size_t index, const char* text, unsigned flags)
{
    if (gFieldValidation) {
        KagStatusMessage(Prefix(index).c_str(), text);
        return;
    }
    Show(kind, Frame(), Caption(index), Text(text), plat::box_ok | flags);
}

}  // namespace

void KagStatusMessage(const char* prefix, const char* text)
{
    const std::string line = StatusLine(prefix, text);
    if (StatusBarExists()) {
        StatusBarSetText(line);
        return;
    }
    // Before the status bar exists the text alone shows in a plain box
    // captioned like a stop box (the sink keeps it uncut and unpadded).
    const std::string shown = (Text(prefix) + Text(text)).substr(0, 100);
    Show(MessageKind::Status, plat::Window{}, Caption(2), shown, plat::box_ok);
}

void KagErrorBox(const char* text)
{
    BoxOrStatus(MessageKind::Error, 0, text, plat::box_icon_exclamation | plat::box_task_modal);
}

void KagWarningBox(const char* text)
{
    BoxOrStatus(MessageKind::Warning, 1, text, plat::box_icon_exclamation | plat::box_task_modal);
}

void KagStopBox(const char* text)
{
    BoxOrStatus(MessageKind::Stop, 2, text, plat::box_icon_stop | plat::box_system_modal);
}

void KagInformationBox(const char* text)
{
    if (gFieldValidation) {
        KagStatusMessage("", text);
        return;
    }
    Show(MessageKind::Information, Frame(), GetAppTitle(), Text(text),
         plat::box_ok | plat::box_icon_information | plat::box_task_modal);
}

void KagFatalBox(const char* text)
{
    Show(MessageKind::Fatal, Frame(), Caption(3), Text(text),
         plat::box_ok | plat::box_icon_stop | plat::box_system_modal);
    std::exit(1);
}

int AskYesNoCancel(const char* caption, const char* text)
{
    // Any answer other than yes or no (a box closed without one) is cancel.
    const int answer = Show(MessageKind::YesNoCancel, Frame(), Text(caption), Text(text),
                            plat::box_yes_no_cancel | plat::box_icon_question);
    return answer == 3 || answer == 2 ? answer : 1;
}

int AskOkCancel(const char* caption, const char* text)
{
    const int answer =
        Show(MessageKind::OkCancel, Frame(), Text(caption), Text(text), plat::box_ok_cancel | plat::box_icon_question);
    return answer == 3 ? 3 : 1;
}

int AskOkCancelCallback(const char* caption, const char* text, void (*callback)(int answer))
{
    const int answer = AskOkCancel(caption, text);
    if (callback) callback(answer);
    return 1;
}

int AskYesNoCancelCallback(const char* caption, const char* text, void (*callback)(int answer))
{
    const int answer = AskYesNoCancel(caption, text);
    if (callback) callback(answer);
    return 1;
}
