/*
 * Keeps the training history as comma-separated text, where an entry is a name, its number of
 * epochs and perhaps a letter, as in "A100,B20s". Runs are appended or merged into the last entry,
 * and marking the best epoch cuts the text back to the run that contains it. Both look only at the
 * segment that starts at gHistorySegmentStart.
 */
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/messages.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"

std::string gTrainingHistory;
int gHistorySegmentStart = 0;
int gRunStartEpoch = 0;

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::size_t SegmentStart()
{
    const std::size_t start = gHistorySegmentStart < 0 ? 0 : static_cast<std::size_t>(gHistorySegmentStart);
    // Clearing, replacing or cutting the text does not adjust the recorded start, so it may lie
    // past the end.
    return start > gTrainingHistory.size() ? gTrainingHistory.size() : start;
}

long NumberAt(std::size_t p) { return std::strtol(gTrainingHistory.c_str() + p, nullptr, 10); }

}  // namespace

void TrnHistoryAppend(const char* entry, int separate)
{
    if (separate && !gTrainingHistory.empty()) gTrainingHistory += ',';
    gTrainingHistory += entry;
}

// Another 50 epochs of A turn "A100" into "A150". An entry with a suffix ends in a letter and is
// not merged: "A100s" becomes "A100s,A50".
void TrnHistoryAppendRun(const char* name)
{
    long prev = 0;
    int separate = 1;
    const std::string& text = gTrainingHistory;
    if (!text.empty() && IsDigit(text.back())) {
        const std::size_t start = SegmentStart();
        const std::size_t comma = text.rfind(',');
        // The segment start may lie on the comma put in before its first entry, hence >= and not
        // >.
        const std::size_t entry = comma != std::string::npos && comma >= start ? comma + 1 : start;
        // The entry's name is everything before its first digit; only the
        // same whole name merges (a name that merely begins another does not).
        std::size_t digit = entry;
        while (digit < text.size() && !IsDigit(text[digit])) ++digit;
        if (text.compare(entry, digit - entry, name) == 0 && digit < text.size()) {
            prev = NumberAt(digit);
            gTrainingHistory.resize(entry);
            separate = 0;
        }
    }
    const long n = prev + (gEpochCount - gRunStartEpoch);
    const char* suffix = gConvergedFlag ? "c" : gStoppedByTest ? "s" : gStoppedByFault ? "f" : "";
    TrnHistoryAppend((std::string(name) + std::to_string(n) + suffix).c_str(), separate);
}

// Adds up the epochs of the segment until the sum reaches gBestEpoch, then cuts that entry at its
// number and drops what follows. For "A100,B50" and a best epoch of 120 the sum is 150 and last is
// 50, so 120 + 50 - 150 = 20 and the text becomes "A100,B20b".
void TrnHistoryMarkBest()
{
    long last = 0, sum = 0;
    bool found = false;
    std::size_t p = SegmentStart();
    while (p < gTrainingHistory.size()) {
        while (p < gTrainingHistory.size() && !IsDigit(gTrainingHistory[p])) ++p;
        if (p >= gTrainingHistory.size()) break;
        last = NumberAt(p);
        sum += last;
        if (sum >= gBestEpoch) {
            gTrainingHistory.resize(p);
            found = true;
            break;
        }
        p = gTrainingHistory.find(',', p);
    }
    const std::string mark = std::to_string(found ? gBestEpoch + last - sum : gBestEpoch) + "b";
    // A best point outside the recorded runs gets an entry of its own
    // instead of running into the digits of the last one.
    TrnHistoryAppend(mark.c_str(), found ? 0 : 1);
}

void TrnHistoryClear() { gTrainingHistory.clear(); }

void TrnHistorySet(const char* text)
{
    TrnHistoryClear();
    if (text) gTrainingHistory = text;
}

// Keeps the first entry of the whole text and replaces the rest: "A100,B50" restarted with "C"
// gives "A100,C".
void TrnHistoryRestart(const char* entry)
{
    const std::size_t comma = gTrainingHistory.find(',');
    if (comma != std::string::npos) gTrainingHistory.resize(comma);
    TrnHistoryAppend(entry, 1);
}
