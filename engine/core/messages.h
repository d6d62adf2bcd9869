#pragma once
// The message catalogue: every user-visible text, looked up by number from the
// message file "qnn.msg", and a formatter that fills a text's conversions only
// when they match the arguments its caller passes.
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

struct MessageEntry {
    int number;
    std::string text;
};

inline constexpr int kMaxMessages = 1024;

// The loaded table, in file order; empty until MsgLoadFile succeeded.
extern std::vector<MessageEntry> gMessages;
extern int gMessageCount;
extern bool gMessagesLoaded;

// Loads "qnn.msg" from the program folder (gProgramDir) or, when that is
// empty, the current folder. Returns 1 when loaded, 0 when start-up must end.
int MsgLoadFile();
// Loads the catalogue from the given path; the same rules and reports.
int MsgLoadFileFrom(const std::string& path);
// The text of a message. Points into the table; a missing number (or a table
// not loaded) gives a placeholder naming the number.
const char* MsgText(int number);
// Releases the table.
void MsgFreeFile();
// Replaces the stored text of a message (the option lists cut texts in place).
std::string* MsgTextSlot(int number);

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
