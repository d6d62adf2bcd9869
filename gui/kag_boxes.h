#pragma once
// Status line, message boxes and questions. On a screen they are boxes owned
// by the frame and the status bar's line; with no screen open they go to the
// message sink (engine/core/message_sink.h), which is how tests and tools see them.
#include <string>
#include <vector>

#include "engine/core/message_sink.h"

// Set while an edited field's text is committed on focus loss: boxes then go
// to the status line.
extern int gFieldValidation;

// Shows prefix and text in the status bar, cut and padded to 100 characters.
void KagStatusMessage(const char* prefix, const char* text);
void KagErrorBox(const char* text);
void KagWarningBox(const char* text);
void KagStopBox(const char* text);
// Captioned with the program's title, with the information icon.
void KagInformationBox(const char* text);
// A system-modal stop box; the process then ends with exit code 1.
[[noreturn]] void KagFatalBox(const char* text);
// 3 yes, 2 no, 1 cancel. A null caption gives the default title.
int AskYesNoCancel(const char* caption, const char* text);
// 3 OK, 1 cancel.
int AskOkCancel(const char* caption, const char* text);
// The same answers handed to the callback; both return 1.
int AskOkCancelCallback(const char* caption, const char* text, void (*callback)(int answer));
int AskYesNoCancelCallback(const char* caption, const char* text, void (*callback)(int answer));
