#include "engine/core/progress.h"

#include <cstdio>

#include "engine/core/hooks.h"
#include "engine/core/pumps.h"
#include "engine/core/report.h"
#include "engine/core/tick_clock.h"

int gProgressShown = 0;
std::uint32_t gProgressStartTicks = 0;
std::uint32_t gProgressElapsedMs = 0;
std::uint32_t gProgressLimitMs = 0;
int gTimeReadoutMode = 0;
int gTimeReadoutSeconds = 0;
int gProgressStage = 0;
int gProgressStageCount = 0;
int gProgressSubStage = 0;
int gProgressSubStageCount = 0;

void UpdateTimeReadout(int force)
{
    if (gTimeReadoutMode == 2) {
        std::uint32_t t = gProgressElapsedMs;
        if (gProgressLimitMs > 0)
            t = gProgressElapsedMs >= gProgressLimitMs ? 0 : gProgressLimitMs - gProgressElapsedMs + 999;
        const int s = static_cast<int>(t / 1000);
        if (!force && s == gTimeReadoutSeconds) return;
        gTimeReadoutSeconds = s;
    }
    gEngineHooks.readoutDraw(FormatElapsedTime(), gTimeReadoutMode == 2);
}

void ProgressStart(int seconds)
{
    gProgressShown = 0;
    if (!gInteractive) return;
    gEngineHooks.progressClear();
    gProgressLimitMs = seconds > 0 ? static_cast<std::uint32_t>(seconds) * 1000u : 0u;
    gProgressStartTicks = KagTickCount();
    gProgressElapsedMs = 0;
    gStopFlag = 0;
    gTimeReadoutMode = 2;
    UpdateTimeReadout(1);
}

namespace {

// Starts the clock of an operation that shows progress without having started
// it (a pattern file's reader), so that its time is timed from here.
void StartClockIfIdle()
{
    if (!gInteractive || gTimeReadoutMode == 2) return;
    gProgressLimitMs = 0;
    gProgressStartTicks = KagTickCount();
    gTimeReadoutMode = 2;
}

}  // namespace

void ProgressUpdate(int percent)
{
    StartClockIfIdle();
    double p = percent > 100 ? 100 : percent;
    if (gProgressStageCount != 0) {
        if (gProgressSubStageCount > 0) p = (gProgressSubStage + 0.01 * p) * 100.0 / gProgressSubStageCount;
        p = (gProgressStage + 0.01 * p) * 100.0 / gProgressStageCount;
    }
    gProgressElapsedMs = KagTickCount() - gProgressStartTicks;  // unsigned: survives a wrap
    if (gProgressLimitMs > 0) {
        if (gProgressElapsedMs > gProgressLimitMs) {
            gStopFlag = 2;
            p = 100;
        } else {
            p = static_cast<double>(gProgressElapsedMs) / gProgressLimitMs * 100.0;
        }
    }
    const int shown = static_cast<int>(p);
    gEngineHooks.progressDraw(shown);
    gProgressShown = shown;
    UpdateTimeReadout(0);
    // operations that do not pump (run all, file reads) still show their progress
    PumpShowScreen();
}

namespace {
// The operation's clock and limit, cleared once it has ended or been reset.
void ForgetProgressClock()
{
    gProgressLimitMs = 0;
    gProgressElapsedMs = 0;
    gProgressStartTicks = 0;
}
}  // namespace

void ProgressEnd()
{
    gProgressShown = 0;
    if (!gInteractive) return;
    // Only a running clock has a start: ended again, or never started, the
    // readout keeps the last operation's time (0:00:00 when there was none).
    if (gTimeReadoutMode == 2) gTimeReadoutSeconds = static_cast<int>((KagTickCount() - gProgressStartTicks) / 1000u);
    ForgetProgressClock();
    gTimeReadoutMode = 1;
    // The state is ended before anything is painted, so that a paint that
    // fails leaves no operation running.
    gEngineHooks.progressClear();
    UpdateTimeReadout(1);
}

void ProgressEndQuietly() noexcept
{
    try {
        ProgressEnd();
    } catch (...) {
        // The paint found memory short: the state is ended all the same.
    }
}

void ProgressSkipWait(std::uint32_t since)
{
    if (gTimeReadoutMode != 2) return;
    gProgressStartTicks += KagTickCount() - since;  // unsigned: survives a wrap
}

void ProgressReset()
{
    gProgressShown = 0;
    if (!gInteractive) return;
    gEngineHooks.progressClear();
    ForgetProgressClock();
    gTimeReadoutSeconds = 0;
    gTimeReadoutMode = 0;
    UpdateTimeReadout(1);
}

void ProgressClearAfterCommand()
{
    if (gOperationBusy || !gInteractive || gProgressShown == 0) return;
    gEngineHooks.progressClear();
    gProgressShown = 0;
}

void ProgressSweep()
{
    ProgressStart(0);
    for (int p = 0; p <= 98; p += 2) ProgressUpdate(p);
    ProgressEnd();
}

std::string FormatElapsedTime()
{
    if (gTimeReadoutMode == 0) return std::string();
    const int s = gTimeReadoutSeconds;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return text;
}
