#pragma once
// Where message boxes, questions and status texts go while no window can show
// them (engine tools, tests, the program before its frame exists). Tests
// install a sink to see every message by number and text and to answer
// questions by script; without one, texts are written to standard error and
// questions are answered with cancel.
#include <functional>
#include <string>
#include <vector>

// Information: a box for news that is no failure (a run that can go no
// further), captioned with the program's title.
enum class MessageKind { Status, Error, Warning, Stop, Fatal, YesNoCancel, OkCancel, Plain, Information };

struct ShownMessage {
    MessageKind kind;
    std::string caption;
    std::string text;
    int number;  // the message number, 0 when the text was shown without one
};

// The number of the message being shown through the numbered reporters
// (engine/core/report.h), 0 for a text shown by the plain ones; the sink
// hands it on with the text, so the views and tests can tell which message
// a text is.
extern int gShownMessageNumber;

// Answers: 3 yes or OK, 2 no, 1 cancel. Ignored for kinds that are not questions.
using MessageSink = std::function<int(const ShownMessage&)>;

// Installs a sink (an empty function restores the default) and returns the old one.
MessageSink SetMessageSink(MessageSink sink);
// Hands a message to the sink; returns its answer.
int DeliverToSink(MessageKind kind, const std::string& caption, const std::string& text);

// Captions of the error, warning, stop and fatal boxes, and the status-line
// prefixes of errors, warnings and stops; filled from the message file by the
// option lists, empty until then.
extern std::vector<std::string> gMessageBoxCaptions;
extern std::vector<std::string> gStatusPrefixes;
// Caption 0-3 (error, warning, stop, fatal); fixed English ones until the
// message file gave them.
std::string MessageBoxCaption(std::size_t index);
// Prefix 0-2 (error, warning, stop), empty until the message file gave them.
std::string StatusPrefix(std::size_t index);

// The forms the messages take without a window. A status text alone shows
// as a box captioned like a stop box, cut to the status line's 100
// characters; a box keeps its caption; a question's answer is normalised to
// those it can give (anything else is cancel).
void SinkStatusMessage(const char* prefix, const char* text);
int SinkBox(MessageKind kind, const char* text);
int SinkAskYesNoCancel(const char* caption, const char* text);
int SinkAskOkCancel(const char* caption, const char* text);
