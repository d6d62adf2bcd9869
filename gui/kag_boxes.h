#pragma once
// Status line, message boxes and questions. While the frame does not exist
// yet, they go to the message sink (gui/message_sink.h).
#include <string>
#include <vector>

// Set while an edited field's text is committed on focus loss: boxes then go
// to the status line.
extern int gFieldValidation;
// Captions of the error, warning, stop and fatal boxes, and the status-line
// prefixes of errors, warnings and stops; filled from the message file by the
// option lists, empty until then.
extern std::vector<std::string> gMessageBoxCaptions;
extern std::vector<std::string> gStatusPrefixes;

// Shows prefix and text in the status bar, cut and padded to 100 characters.
void KagStatusMessage(const char* prefix, const char* text);
void KagErrorBox(const char* text);
void KagWarningBox(const char* text);
void KagStopBox(const char* text);
// A system-modal stop box; the process then ends with exit code 1.
[[noreturn]] void KagFatalBox(const char* text);
// 3 yes, 2 no, 1 cancel. A null caption gives the default title.
int AskYesNoCancel(const char* caption, const char* text);
// 3 OK, 1 cancel.
int AskOkCancel(const char* caption, const char* text);
