#include "gui/kag_boxes.h"

#include <cstdlib>

#include "gui/message_sink.h"

int gFieldValidation = 0;
std::vector<std::string> gMessageBoxCaptions;
std::vector<std::string> gStatusPrefixes;

namespace {

std::string Caption(std::size_t index)
{
    if (index < gMessageBoxCaptions.size()) return gMessageBoxCaptions[index];
    return "Error";
}

std::string Prefix(std::size_t index)
{
    return index < gStatusPrefixes.size() ? gStatusPrefixes[index] : std::string();
}

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// The status bar shows at most 100 characters (the bar pads them with blanks).
std::string StatusLine(const char* prefix, const char* text)
{
    std::string line = Text(prefix) + Text(text);
    if (line.size() > 100) line.resize(100);
    return line;
}

// A box that goes to the status line while a field is being committed.
void BoxOrStatus(MessageKind kind, std::size_t index, const char* text)
{
    if (gFieldValidation) {
        KagStatusMessage(Prefix(index).c_str(), text);
        return;
    }
    DeliverToSink(kind, Caption(index), Text(text));
}

} // namespace

void KagStatusMessage(const char* prefix, const char* text)
{
    // With no status bar the text is shown in a plain box captioned like a stop box.
    DeliverToSink(MessageKind::Status, Caption(2), StatusLine(prefix, text));
}

void KagErrorBox(const char* text) { BoxOrStatus(MessageKind::Error, 0, text); }
void KagWarningBox(const char* text) { BoxOrStatus(MessageKind::Warning, 1, text); }
void KagStopBox(const char* text) { BoxOrStatus(MessageKind::Stop, 2, text); }

void KagFatalBox(const char* text)
{
    DeliverToSink(MessageKind::Fatal, Caption(3), Text(text));
    std::exit(1);
}

int AskYesNoCancel(const char* caption, const char* text)
{
    // Any answer other than yes or no (a box closed without one) is cancel.
    const int answer = DeliverToSink(MessageKind::YesNoCancel, Text(caption), Text(text));
    return answer == 3 || answer == 2 ? answer : 1;
}

int AskOkCancel(const char* caption, const char* text)
{
    const int answer = DeliverToSink(MessageKind::OkCancel, Text(caption), Text(text));
    return answer == 3 ? 3 : 1;
}
