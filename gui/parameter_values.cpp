/*
 * Converts between text and the typed storage behind a parameter row; the row's type decides how
 * its untyped storage pointer is cast, so the two must agree. Setting goes through
 * KaSetParameterFromText, which stores the value and then calls the row's handler. Reading goes
 * through KaParameterValueText for fields and KaParameterLine for the log. KagCommitFieldText
 * joins both directions for an edited field and tells the user when the stored number differs from
 * the typed one.
 */
#include "gui/parameter_values.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/choice_storage.h"
#include "engine/core/figure_marks.h"
#include "engine/core/hooks.h"
#include "engine/core/message_format.h"
#include "engine/core/messages.h"
#include "engine/core/output_log.h"
#include "engine/core/report.h"
#include "gui/binding_table.h"

namespace {

// Callers get pointers into these two strings, good until the next call of the same function. Copy
// a value text before asking for another.
std::string gValueText;
std::string gLineText;

const char* Safe(const char* text) { return text ? text : ""; }

}  // namespace

// Reads a sign and digits and stops at the first other character: "12abc" gives 12, while "abc",
// "" and null give 0.
long long KaLeadingInteger(const char* text)
{
    const char* p = Safe(text);
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        // Further digits are dropped once the value nears the limit, which prevents overflow. The
        // result is then inexact but still far outside int, so the callers' range checks catch it.
        if (value < LLONG_MAX / 100) value = value * 10 + (*p - '0');
    }
    return negative ? -value : value;
}

// Words such as "inf" or "nan" and hexadecimal forms are not numbers here,
// so no setting can become infinite or undefined.
double KaLeadingReal(const char* text, bool& outOfRange)
{
    outOfRange = false;
    const char* p = Safe(text);
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    std::string number;
    if (*p == '+' || *p == '-') number.push_back(*p++);
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "." and "-"
    // give 0.
    int digits = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++digits) number.push_back(*p);
    if (*p == '.') {
        number.push_back(*p++);
        for (; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++digits) number.push_back(*p);
    }
    if (digits == 0) return 0.0;
    if (*p == 'e' || *p == 'E') {
        // The exponent is looked at ahead and taken only when a digit follows: "3e+2" is 300, but
        // "3e+" is read as 3.
        const char* q = p + 1;
        std::string exponent = "e";
        if (*q == '+' || *q == '-') exponent.push_back(*q++);
        if (std::isdigit(static_cast<unsigned char>(*q))) {
            for (; std::isdigit(static_cast<unsigned char>(*q)); ++q) exponent.push_back(*q);
            number += exponent;
        }
    }
    // Sees nothing but the characters gathered above. A well-formed number can still be too large:
    // "1e999" becomes infinite here and is returned as 0 with outOfRange set.
    const double value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value)) {
        outOfRange = true;
        return 0.0;
    }
    return value;
}

namespace {

void RangeExceeded() { ShowInfoMessage("Maximum range exceeded: treating as zero"); }

// A fixed English text with the parameter's name and the given text.
std::string NamedText(const char* format, const char* name, const std::string& text)
{
    // The format's own "%s" marks are counted too, so the sum always has room for the filled-in
    // text.
    std::vector<char> buffer(std::strlen(format) + std::strlen(Safe(name)) + text.size() + 1);
    std::snprintf(buffer.data(), buffer.size(), format, Safe(name), text.c_str());
    return buffer.data();
}

// Null covers a missing row, a type without options and a list not yet supplied; the callers below
// treat all three as zero options.
const std::vector<std::string>* OptionsOf(const KaParameter* row)
{
    if (!row || !row->storage) return nullptr;
    if (row->type == kKaList) return static_cast<const ListStorage*>(row->storage)->names;
    if (row->type == kKaChoice) return static_cast<const ChoiceStorage*>(row->storage)->labels;
    return nullptr;
}

}  // namespace

void KagSelectActionOption(KaParameter* row, const char* text)
{
    auto* list = static_cast<ListStorage*>(row->storage);
    const int index = KagOptionIndex(row, text);
    // KagOptionIndex answers with the count when nothing matches, and with 0 when there are no
    // options. One comparison catches both: 3 >= 3 for an unknown name among three, 0 >= 0 for an
    // empty list.
    if (index >= KagOptionCount(row)) {
        ShowWarningMessage(NamedText("Action [%s]: unrecognised option [%s] ignored", row->name, Safe(text)).c_str());
        return;
    }
    // The index is stored before the callback runs, so `select` already finds the new choice in
    // place. Either may be absent.
    if (list->index) *list->index = index;
    if (list->select) list->select(index);
}

void KaParseSwitch(KaParameter* row, const char* text)
{
    // Case is ignored, so "ON" and "Yes" work. Any other word leaves the switch as it was, and the
    // message quotes it in lower case.
    std::string lower = Safe(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int* value = static_cast<int*>(row->storage);
    if (lower == "on" || lower == "true" || lower == "yes") *value = 1;
    else if (lower == "off" || lower == "false" || lower == "no") *value = 0;
    else ShowInfoMessage(NamedText("Switch [%s] given value [%s]; use \"on\" or \"off\"", row->name, lower).c_str());
}

void KaParseChoice(KaParameter* row, const char* text)
{
    auto* choice = static_cast<ChoiceStorage*>(row->storage);
    // Tested apart from the lookup so that a choice without labels gets its own message instead of
    // blaming the given text.
    if (!choice->labels) {
        ShowInfoMessage(
            ("Choice [" + std::string(Safe(row->name)) + "] has no available options; ignoring attempt to set")
                .c_str());
        return;
    }
    const int index = KagOptionIndex(row, text);
    if (index >= KagOptionCount(row)) {
        ShowInfoMessage(NamedText("Choice [%s] given invalid value [%s] (ignored)", row->name, Safe(text)).c_str());
        return;
    }
    choice->value = index;
}

void KaSetParameterFromText(KaParameter* row, const char* text)
{
    if (!row) return;
    if (row->storage) {
        switch (row->type) {
        case kKaInteger: {
            const long long value = KaLeadingInteger(text);
            // Outside these limits the value becomes zero, whereas kKaIntegerNoRange takes the
            // nearest int: 3000000000 is stored as 0 here and as 2147483647 there.
            if (value < -2147483646LL || value > INT_MAX) {
                RangeExceeded();
                *static_cast<int*>(row->storage) = 0;
            } else {
                *static_cast<int*>(row->storage) = static_cast<int>(value);
            }
            break;
        }
        case kKaIntegerNoRange: {
            const long long value = KaLeadingInteger(text);
            *static_cast<int*>(row->storage) = static_cast<int>(value < INT_MIN   ? INT_MIN
                                                                : value > INT_MAX ? INT_MAX
                                                                                  : value);
            break;
        }
        case kKaDouble: {
            bool outOfRange = false;
            const double value = KaLeadingReal(text, outOfRange);
            // KaLeadingReal has already returned 0 in this case, so the store below needs no
            // branch of its own.
            if (outOfRange) RangeExceeded();
            *static_cast<double*>(row->storage) = value;
            break;
        }
        case kKaString: *static_cast<std::string*>(row->storage) = Safe(text); break;
        case kKaList: KagSelectActionOption(row, text); break;
        case kKaSwitch: KaParseSwitch(row, text); break;
        case kKaChoice: KaParseChoice(row, text); break;
        default: break;
        }
    }
    // Runs even when the text was refused or the row has no storage, so a handler cannot take its
    // call as proof of a new value. It may also change the stored value, which ReportMovedValue
    // later detects.
    if (row->handler) row->handler(row);
}

const char* KaParameterValueText(const KaParameter* row)
{
    gValueText.clear();
    if (!row || !row->storage) return gValueText.c_str();
    char buffer[64];
    switch (row->type) {
    case kKaInteger:
    case kKaIntegerNoRange:
        std::snprintf(buffer, sizeof buffer, "%d", *static_cast<const int*>(row->storage));
        gValueText = buffer;
        break;
    case kKaDouble: {
        // Four significant digits, so 0.123456 shows as "0.1235"; the padding to nine columns is
        // trimmed below. Because the field shows a rounded number, committing an untouched field
        // must not write it back, which KagCommitFieldText ensures.
        std::snprintf(buffer, sizeof buffer, "%-9.4g", *static_cast<const double*>(row->storage));
        gValueText = buffer;
        while (!gValueText.empty() && gValueText.back() == ' ') gValueText.pop_back();
        break;
    }
    case kKaString: gValueText = *static_cast<const std::string*>(row->storage); break;
    case kKaList: gValueText = Safe(KagGetOptionName(row)); break;
    case kKaSwitch: gValueText = *static_cast<const int*>(row->storage) ? "on" : "off"; break;
    case kKaChoice: gValueText = Safe(KagGetChoiceText(row)); break;
    default: break;
    }
    return gValueText.c_str();
}

const char* KaParameterLine(const KaParameter* row)
{
    gLineText.clear();
    if (!row || !row->storage) return gLineText.c_str();
    std::vector<char> buffer;
    auto line = [&](const char* format, const char* value) {
        // The 40 spare characters cover the padding of a short name to 30 columns, the two spaces,
        // the newline and the terminator.
        buffer.assign(std::strlen(row->name) + std::strlen(value) + 40, '\0');
        std::snprintf(buffer.data(), buffer.size(), format, row->name, value);
        gLineText = buffer.data();
    };
    char number[64];
    switch (row->type) {
    case kKaInteger:
    case kKaIntegerNoRange:
        std::snprintf(number, sizeof number, "%d", *static_cast<const int*>(row->storage));
        line("%30s  %s\n", number);
        break;
    case kKaDouble:
        // Up to six significant digits here, so a log line can show more of a number than its
        // field does.
        std::snprintf(number, sizeof number, "%g", *static_cast<const double*>(row->storage));
        line("%30s  %s\n", number);
        break;
    case kKaString: {
        const std::string& text = *static_cast<const std::string*>(row->storage);
        // An empty string ends the line right after the name, without trailing blanks.
        if (text.empty()) line("%30s%s\n", "");
        else line("%30s  %s\n", text.c_str());
        break;
    }
    case kKaList: line("%30s  %s\n", Safe(KagGetOptionName(row))); break;
    case kKaSwitch: line("%30s %s\n", *static_cast<const int*>(row->storage) ? "on" : "off"); break;
    case kKaChoice: line("%30s  %s\n", Safe(KagGetChoiceText(row))); break;
    default: break;
    }
    return gLineText.c_str();
}

void KaPrintParameter(const KaParameter* row) { WriteOutputLog(KaParameterLine(row)); }

int KagGetParameterInt(const KaParameter* row)
{
    // Zero also stands for a missing row, a real or a string, so callers cannot tell these from a
    // stored 0.
    if (!row || !row->storage) return 0;
    if (row->type == kKaList) {
        const auto* list = static_cast<const ListStorage*>(row->storage);
        return list->index ? *list->index : 0;
    }
    if (row->type == kKaChoice) return static_cast<const ChoiceStorage*>(row->storage)->value;
    if (row->type == kKaInteger || row->type == kKaIntegerNoRange || row->type == kKaSwitch)
        return *static_cast<const int*>(row->storage);
    return 0;
}

int KagCurrentOptionIndex(const KaParameter* row)
{
    return row && (row->type == kKaList || row->type == kKaChoice) ? KagGetParameterInt(row) : 0;
}

const char* KagOptionText(const KaParameter* row, int index)
{
    const auto* options = OptionsOf(row);
    // A stored index may lie outside the current options, for example after the list got shorter;
    // null is returned instead of reading past the end.
    if (!options || index < 0 || index >= static_cast<int>(options->size())) return nullptr;
    return (*options)[static_cast<std::size_t>(index)].c_str();
}

const char* KagGetOptionName(const KaParameter* row)
{
    return row && row->type == kKaList ? KagOptionText(row, KagCurrentOptionIndex(row)) : nullptr;
}

const char* KagGetChoiceText(const KaParameter* row)
{
    return row && row->type == kKaChoice ? KagOptionText(row, KagCurrentOptionIndex(row)) : nullptr;
}

int KagOptionCount(const KaParameter* row)
{
    const auto* options = OptionsOf(row);
    return options ? static_cast<int>(options->size()) : 0;
}

// Matches exactly, including case, and the first of two equal names wins. Compare the result with
// KagOptionCount before using it as an index.
int KagOptionIndex(const KaParameter* row, const char* text)
{
    const auto* options = OptionsOf(row);
    if (!options) return 0;
    const std::string wanted = Safe(text);
    for (std::size_t i = 0; i < options->size(); ++i)
        if ((*options)[i] == wanted) return static_cast<int>(i);
    return static_cast<int>(options->size());
}

const std::string& KagShowValueText(KagParameter* record)
{
    const KaParameter* row = record->binding;
    // A figure of a network that is no longer current is not shown.
    const bool forgotten = row && row->type == kKaDouble && FigureForgotten(row->storage);
    // Remembers what the field displays; KagCommitFieldText compares against this text to see
    // whether the user changed anything.
    record->shownText = row && !forgotten ? KaParameterValueText(row) : "";
    return record->shownText;
}

namespace {

// The number typed, when the text begins with one.
bool TypedNumber(const std::string& text, double& value)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '+' || *p == '-') ++p;
    // Accepts "-.5" and "7 units" but not "abc". The test is needed because KaLeadingReal gives 0
    // for "abc" as well, which would look like a typed zero.
    if (*p == '.') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    bool outOfRange = false;
    value = KaLeadingReal(text.c_str(), outOfRange);
    return !outOfRange;
}

void ReportMovedValue(const KaParameter* row, const std::string& text)
{
    if (!row->storage) return;
    double typed = 0.0, stored = 0.0;
    if (row->type == kKaInteger || row->type == kKaIntegerNoRange) {
        // Compares the whole part alone, so "2.7" stored as 2 is not reported as moved.
        const long long whole = KaLeadingInteger(text.c_str());
        double ignored = 0.0;
        if (!TypedNumber(text, ignored)) return;
        typed = double(whole);
        stored = *static_cast<const int*>(row->storage);
    } else if (row->type == kKaDouble) {
        if (!TypedNumber(text, typed)) return;
        stored = *static_cast<const double*>(row->storage);
    } else {
        return;
    }
    // Typing "150" into a setting whose handler limits it to 100 gets past this line, since 150
    // differs from 100, and the message names both.
    if (typed == stored) return;
    std::string was = text;
    while (!was.empty() && (was.back() == ' ' || was.back() == '\t')) was.pop_back();
    while (!was.empty() && (was.front() == ' ' || was.front() == '\t')) was.erase(0, 1);
    ShowInfoMessage(MsgFormat(4441, {was, std::string(KaParameterValueText(row))}).c_str());
}

// What a handler shows while a field's text is committed (a box, a question or
// a status text) is counted on its way to the screen: a handler that says why
// it moved a value keeps its own words.
EngineHooks gHooksOutsideCommit{};
int gCommitDepth = 0;
int gShownInCommit = 0;

void CountedStatus(const char* prefix, const char* text)
{
    ++gShownInCommit;
    // Forwards through the saved table: during a commit gEngineHooks.status is this very function,
    // and calling it would recurse without end. The other counting hooks do the same.
    gHooksOutsideCommit.status(prefix, text);
}
void CountedErrorBox(const char* text)
{
    ++gShownInCommit;
    gHooksOutsideCommit.errorBox(text);
}
void CountedWarningBox(const char* text)
{
    ++gShownInCommit;
    gHooksOutsideCommit.warningBox(text);
}
void CountedStopBox(const char* text)
{
    ++gShownInCommit;
    gHooksOutsideCommit.stopBox(text);
}
void CountedInformationBox(const char* text)
{
    ++gShownInCommit;
    gHooksOutsideCommit.informationBox(text);
}
int CountedYesNoCancel(const char* caption, const char* text)
{
    ++gShownInCommit;
    // The answer goes back unchanged, so counting does not affect what the handler decides.
    return gHooksOutsideCommit.askYesNoCancel(caption, text);
}
int CountedOkCancel(const char* caption, const char* text)
{
    ++gShownInCommit;
    return gHooksOutsideCommit.askOkCancel(caption, text);
}

// Counts while it lives; a commit inside a handler's commit counts into the
// outer one.
class ShownMessageCount {
public:
    ShownMessageCount() : before_(gShownInCommit)
    {
        // Only the outermost commit swaps the hooks. A nested one would save the counting
        // functions as the originals, and they would then call themselves.
        if (gCommitDepth++ > 0) return;
        gHooksOutsideCommit = gEngineHooks;
        gEngineHooks.status = CountedStatus;
        gEngineHooks.errorBox = CountedErrorBox;
        gEngineHooks.warningBox = CountedWarningBox;
        gEngineHooks.stopBox = CountedStopBox;
        gEngineHooks.informationBox = CountedInformationBox;
        gEngineHooks.askYesNoCancel = CountedYesNoCancel;
        gEngineHooks.askOkCancel = CountedOkCancel;
    }
    ~ShownMessageCount()
    {
        // The matching half of the swap: inner commits leave the counting hooks in place for the
        // outer one. As a destructor it also restores them when a handler throws.
        if (--gCommitDepth > 0) return;
        // the setting's handlers change no hook for good, so the whole table goes back
        gEngineHooks = gHooksOutsideCommit;
    }
    ShownMessageCount(const ShownMessageCount&) = delete;
    ShownMessageCount& operator=(const ShownMessageCount&) = delete;
    // Compares with the count at construction, since the counter is not reset between commits;
    // messages of a nested commit thus count for the outer one too.
    bool AnyShown() const { return gShownInCommit != before_; }

private:
    int before_;
};

}  // namespace

// Returns 1 when the text was handed to the setting, even if the setting refused it, and 0 when
// nothing was attempted.
int KagCommitFieldText(KagParameter* record, const std::string& text)
{
    if (!record || !record->binding) return 0;
    // Skips the handler for an unedited field and keeps the stored digits that the rounded display
    // leaves out.
    if (text == record->shownText) return 0;
    if (text.size() > kFieldTextMax) {
        ShowErrorMsg(409, {static_cast<int>(kFieldTextMax)});
        return 0;
    }
    // Cleared so that the flag afterwards tells about this commit alone; the earlier state is
    // merged back at the end, so an older error is not lost.
    const int errorsBefore = gErrorOccurred;
    gErrorOccurred = 0;
    bool handlerSpoke = false;
    {
        const ShownMessageCount shown;
        KaSetParameterFromText(record->binding, text.c_str());
        // Must be read inside the block, while the counter object exists; when the block ends the
        // outermost commit has its normal hooks back.
        handlerSpoke = shown.AnyShown();
    }
    // Holds the typed text, not the stored value, so committing the same text again does nothing
    // until shownText is refreshed.
    record->shownText = text;
    // a value moved into its range says so, unless the setting already said something
    if (!gErrorOccurred && !handlerSpoke) ReportMovedValue(record->binding, text);
    gErrorOccurred = gErrorOccurred || errorsBefore;
    return 1;
}
