/*
 * Passes messages to one replaceable function, falling back to standard error, where the answer 1
 * means cancel.
 */
#include "gui/message_sink.h"

#include <cstdio>

#include "engine/report.h"

namespace {

MessageSink& CurrentSink()
{
    // Built on first use, so a sink can be installed even while other files' statics are being
    // initialised.
    static MessageSink sink;
    return sink;
}

int DefaultSink(const ShownMessage& m)
{
    if (m.kind == MessageKind::Status) std::fprintf(stderr, "%s\n", m.text.c_str());
    else std::fprintf(stderr, "[%s] %s\n", m.caption.c_str(), m.text.c_str());
    return 1;
}

} // namespace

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
