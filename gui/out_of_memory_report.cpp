/*
 * Shows the out-of-memory message from a fixed buffer filled beforehand, and falls back to a raw
 * write when the box fails. The text must be prepared once messages can be read; until then the
 * buffer holds "20".
 */
#include "gui/out_of_memory_report.h"

#include <unistd.h>

#include <cstring>

#include "engine/core/message_table.h"
#include "engine/core/report.h"
#include "platform/memory_report.h"

namespace {

constexpr int kMsgOutOfMemory = 20;
char gText[512] = "20";
bool gReporting = false;

void WriteToStandardError() noexcept
{
    static constexpr char kPrefix[] = "sorvex: ";
    // write is used rather than stdio, which may allocate its buffer.
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    n = ::write(STDERR_FILENO, gText, std::strlen(gText));
    n = ::write(STDERR_FILENO, "\n", 1);
}

}  // namespace

void KagPrepareOutOfMemoryText()
{
    const char* text = MsgText(kMsgOutOfMemory);
    if (text && *text) {
        std::strncpy(gText, text, sizeof gText - 1);
        gText[sizeof gText - 1] = '\0';
    }
    // Just large enough: 8 characters of prefix, at most 511 of text and the terminator make 520.
    char lastWords[sizeof gText + 8] = "sorvex: ";
    std::strncat(lastWords, gText, sizeof lastWords - std::strlen(lastWords) - 1);
    plat::set_out_of_memory_last_words(lastWords);
}

void KagReportOutOfMemory() noexcept
{
    // Reached when showing the box itself reports exhausted memory; trying another box could
    // recurse without end.
    if (gReporting) {
        WriteToStandardError();
        plat::out_of_memory_report_failed();
        return;
    }
    gReporting = true;
    plat::out_of_memory_report_begins();
    const int shown = gShownMessageNumber;
    gShownMessageNumber = kMsgOutOfMemory;
    try {
        ShowErrorMessage(gText);
    } catch (...) {
        WriteToStandardError();
    }
    gShownMessageNumber = shown;
    gReporting = false;
}
