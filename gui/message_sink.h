#pragma once
// Where message boxes, questions and status texts go while no window can show
// them (engine tools, tests, the program before its frame exists). Tests
// install a sink to see every message by number and text and to answer
// questions by script; without one, texts are written to standard error and
// questions are answered with cancel.
#include <functional>
#include <string>

enum class MessageKind { Status, Error, Warning, Stop, Fatal, YesNoCancel, OkCancel, Plain };

struct ShownMessage {
    MessageKind kind;
    std::string caption;
    std::string text;
    int number;  // the message number, 0 when the text was shown without one
};

// Answers: 3 yes or OK, 2 no, 1 cancel. Ignored for kinds that are not questions.
using MessageSink = std::function<int(const ShownMessage&)>;

// Installs a sink (an empty function restores the default) and returns the old one.
MessageSink SetMessageSink(MessageSink sink);
// Hands a message to the sink; returns its answer.
int DeliverToSink(MessageKind kind, const std::string& caption, const std::string& text);
