#pragma once
// The message pane of the automatic design ("kry_messages"): the progress
// lines of input selection and of the wizard's search, its summary and its
// final report.
#include <string>

// The text of "kry_messages": the lines of the last search.
extern std::string gKryMessagesText;
void KryClearMessages();
void KryAddMessage(const std::string& text);
// KryAddMessage of the text with its escapes decoded; nothing when it does
// not decode.
void KryAddEscapedMessage(const std::string& text);
