/*
 * Routes messages to the engine's hooks according to two switches, gInteractive and
 * gSuppressErrorBoxes. The numbered reporters format their text, publish the number in
 * gShownMessageNumber and then call the plain reporter of the same severity, so the switches are
 * tested in one place for both forms. The stubs at the end are default callbacks that supply
 * neutral results.
 */
#include "engine/core/report.h"

#include <cstdlib>
#include <string>

#include "engine/core/hooks.h"
#include "platform/services/atomic_file.h"

int gInteractive = 1;
int gSuppressErrorBoxes = 0;
int gErrorOccurred = 0;

void ShowInfoMessage(const char* text)
{
    if (gInteractive) gEngineHooks.status("", text);
}

void ShowErrorMessage(const char* text)
{
    // Set before the gInteractive test, so a silent run can still learn that its command failed.
    gErrorOccurred = 1;
    if (!gInteractive) return;
    // Reached only when interactive: gSuppressErrorBoxes moves an error to the status line but
    // does not silence it.
    if (gSuppressErrorBoxes) gEngineHooks.status("", text);
    else gEngineHooks.errorBox(text);
}

void ShowWarningMessage(const char* text)
{
    if (gInteractive) gEngineHooks.warningBox(text);
}

void ShowFatalMessage(const char* text)
{
    if (gInteractive) gEngineHooks.stopBox(text);
}

void ShowInformationBox(const char* text)
{
    if (gInteractive) gEngineHooks.informationBox(text);
}

void ShowMessageAlways(const char* text)
{
    // gInteractive is not consulted, since the process ends right after and this is the last
    // chance to tell the user.
    gEngineHooks.fatalBox(text);
    std::exit(1);
}

void ReportError(const char* text) { ShowErrorMessage(text); }
void ReportInfo(const char* text) { ShowInfoMessage(text); }

namespace {

// Shows a numbered message through one of the plain reporters, with the
// number visible to whoever receives it.
void ShowNumbered(void (*show)(const char*), int number, std::initializer_list<MsgArg> args)
{
    const std::string text = MsgFormat(number, args);
    // The earlier number is put back after the call, so a message shown while another is being
    // handled does not leave its own number behind.
    const int saved = gShownMessageNumber;
    gShownMessageNumber = number;
    show(text.c_str());
    gShownMessageNumber = saved;
}

}  // namespace

void ShowInfoMsg(int number, std::initializer_list<MsgArg> args) { ShowNumbered(ShowInfoMessage, number, args); }
void ShowErrorMsg(int number, std::initializer_list<MsgArg> args) { ShowNumbered(ShowErrorMessage, number, args); }

// save_fault() describes the latest failed save, so call this before another save is tried.
void ShowFileNotWritten(const std::string& path) { ShowFileNotWritten(path, plat::save_fault()); }
void ShowFileNotWritten(const std::string& path, const std::string& reason) { ShowErrorMsg(144, {path, reason}); }
void ShowWarningMsg(int number, std::initializer_list<MsgArg> args) { ShowNumbered(ShowWarningMessage, number, args); }
void ShowFatalMsg(int number, std::initializer_list<MsgArg> args) { ShowNumbered(ShowFatalMessage, number, args); }
void ShowInformationBoxMsg(int number, std::initializer_list<MsgArg> args)
{
    ShowNumbered(ShowInformationBox, number, args);
}

void ReportOutOfMemory() { ShowFatalMsg(20); }

int StubClearPair(void*, double* result)
{
    if (result) *result = 0.0;
    return 0;
}

int StubReturnZero() { return 0; }

int gMathFaultReported = 0;

int StubReportFault(MathFaultRecord* record)
{
    if (!gMathFaultReported) {
        // Raised before the message is shown, so a further fault during the display does not
        // report again.
        gMathFaultReported = 1;
        ShowErrorMsg(128);
    }
    // Done on later faults too, so every failed calculation with a record goes on with 0.0.
    if (record) record->retval = 0.0;
    return 1;
}
