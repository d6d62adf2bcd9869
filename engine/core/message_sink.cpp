/*
 * Passes boxes, questions and status texts through DeliverToSink, which attaches the current
 * gShownMessageNumber and calls the installed sink, or writes to standard error when there is
 * none. The functions in front of it choose the caption and turn null texts into empty ones. The
 * two question forms also narrow the answer, and since the default sink returns 1, a question
 * nobody can answer counts as cancelled.
 */
#include "engine/core/message_sink.h"

#include <cstdio>

int gShownMessageNumber = 0;
std::vector<std::string> gMessageBoxCaptions;
std::vector<std::string> gStatusPrefixes;

namespace {

MessageSink& CurrentSink()
{
    // Built on first use, so a sink can be installed even during another file's static
    // initialisation.
    static MessageSink sink;
    return sink;
}

int DefaultSink(const ShownMessage& m)
{
    if (m.kind == MessageKind::Status) std::fprintf(stderr, "%s\n", m.text.c_str());
    else std::fprintf(stderr, "[%s] %s\n", m.caption.c_str(), m.text.c_str());
    return 1;
}

// Box captions before the message file gave them.
const char* const kDefaultCaptions[] = {"Error", "Warning", "Stopped", "Fatal error"};

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

std::size_t CaptionIndex(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return 0;
    case MessageKind::Warning: return 1;
    case MessageKind::Fatal: return 3;
    // Stop has no case of its own: it shares index 2 with the kinds not named above.
    default: return 2;
    }
}

}  // namespace

MessageSink SetMessageSink(MessageSink sink)
{
    MessageSink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

int DeliverToSink(MessageKind kind, const std::string& caption, const std::string& text)
{
    const ShownMessage m{kind, caption, text, gShownMessageNumber};
    return CurrentSink() ? CurrentSink()(m) : DefaultSink(m);
}

std::string MessageBoxCaption(std::size_t index)
{
    // The fallback works per index: with two captions loaded, index 3 still gives "Fatal error".
    if (index < gMessageBoxCaptions.size()) return gMessageBoxCaptions[index];
    return index < 4 ? kDefaultCaptions[index] : "";
}

std::string StatusPrefix(std::size_t index)
{
    return index < gStatusPrefixes.size() ? gStatusPrefixes[index] : std::string();
}

void SinkStatusMessage(const char* prefix, const char* text)
{
    // The cut comes after joining, so a 20-byte prefix leaves 80 bytes for the text.
    DeliverToSink(MessageKind::Status, MessageBoxCaption(2), (Text(prefix) + Text(text)).substr(0, 100));
}

int SinkBox(MessageKind kind, const char* text)
{
    return DeliverToSink(kind, MessageBoxCaption(CaptionIndex(kind)), Text(text));
}

int SinkAskYesNoCancel(const char* caption, const char* text)
{
    const int answer = DeliverToSink(MessageKind::YesNoCancel, Text(caption), Text(text));
    return answer == 3 || answer == 2 ? answer : 1;
}

int SinkAskOkCancel(const char* caption, const char* text)
{
    // A 2 (no) is no answer to this question and becomes 1.
    return DeliverToSink(MessageKind::OkCancel, Text(caption), Text(text)) == 3 ? 3 : 1;
}
