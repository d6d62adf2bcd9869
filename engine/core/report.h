#pragma once
// Reporting: every numbered message is shown through these. Information
// goes to the status line, errors, warnings and fatal conditions to boxes; all
// stay silent while gInteractive is 0, and every error marks the running
// command as failed through gErrorOccurred.
#include <initializer_list>
#include <string>

#include "engine/core/message_format.h"
#include "engine/core/message_sink.h"

// 0 while the automatic designers train candidates silently.
extern int gInteractive;
// While set, errors go to the status line instead of a box.
extern int gSuppressErrorBoxes;
// Set by every error report, shown or not.
extern int gErrorOccurred;
// The number of the message being shown (gShownMessageNumber) is with the
// message sink that hands it on: the numbered reporters below set it.

void ShowInfoMessage(const char* text);
void ShowErrorMessage(const char* text);
void ShowWarningMessage(const char* text);
void ShowFatalMessage(const char* text);
// A box, not the status line, for news the user must see that is not a
// failure (the running command has not failed: gErrorOccurred stays).
void ShowInformationBox(const char* text);
// A fatal box whatever gInteractive says; the process then ends with code 1.
[[noreturn]] void ShowMessageAlways(const char* text);
void ReportError(const char* text);
void ReportInfo(const char* text);

// The same by message number, with the message's conversions filled from the
// arguments (see MsgFormatText).
void ShowInfoMsg(int number, std::initializer_list<MsgArg> args = {});
void ShowErrorMsg(int number, std::initializer_list<MsgArg> args = {});
void ShowWarningMsg(int number, std::initializer_list<MsgArg> args = {});
void ShowFatalMsg(int number, std::initializer_list<MsgArg> args = {});
void ShowInformationBoxMsg(int number, std::initializer_list<MsgArg> args = {});

// Message 144 as an error for a file that cannot be written, with its name
// and the system's reason: by default why the last save through the
// platform's atomic stream failed.
void ShowFileNotWritten(const std::string& path);
void ShowFileNotWritten(const std::string& path, const std::string& reason);

// Shows message 20 as a fatal box: the report of running out of memory.
void ReportOutOfMemory();

// Callback stubs that the genetic-algorithm engine and math-error hooks
// install by default.
int StubClearPair(void* member, double* result);
int StubReturnZero();

// The record a math-error callback receives: the fault kind, the function's
// name, its arguments and the result the callback supplies.
struct MathFaultRecord {
    int type = 0;
    const char* name = nullptr;
    double arg1 = 0.0;
    double arg2 = 0.0;
    double retval = 0.0;
};
// Set once message 128 has been shown by StubReportFault in this run.
extern int gMathFaultReported;
// Reports message 128 as an error on its first call only; every call stores
// 0.0 as the record's result. Returns 1.
int StubReportFault(MathFaultRecord* record);
