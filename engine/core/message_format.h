#pragma once
// Filling a message's conversions with the arguments its caller passes, only
// when they match.
#include <initializer_list>
#include <string>
#include <variant>

#include "engine/core/message_table.h"

// One argument of a formatted message.
using MsgArg = std::variant<int, long, double, const char*, std::string>;

// Fills the text's printf conversions with the arguments when every
// conversion matches the argument in its place (%d/%i/%u/%x/%c with an
// integer, %f/%e/%g (l allowed) with a double or an integer, %s with a text)
// and the counts agree; otherwise returns the text as it stands. "%%" is a
// percent sign when the text is formatted.
std::string MsgFormatText(const char* text, std::initializer_list<MsgArg> args);
inline std::string MsgFormat(int number, std::initializer_list<MsgArg> args)
{
    return MsgFormatText(MsgText(number), args);
}
