/*
 * Leads the user through numbered wizard pages and then runs the network search. Launching fills
 * the variable flags from the current pattern set and pushes page 1; Next and Back close the
 * window, move along a stack of visited pages and call KryShowPage, which prepares a page, opens
 * it and then adjusts its controls. Finish checks and prepares the data, runs the search and shows
 * the results. The flags, the page stack and the settings are globals, so the order of these steps
 * matters.
 */
#include "design/kry_wizard.h"

#include <cstdio>
#include <new>

#include "design/kry_results.h"
#include "design/kry_search.h"
#include "design/kry_settings.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/core/string_helpers.h"
#include "gui/window_list.h"
#include "platform/window.h"

int gKryCurrentPage = 1;
// Only the first gKryPageDepth entries are valid; Back lowers the depth and leaves old entries
// behind, which the next push overwrites.
std::vector<int> gKryPageStack;
int gKryPageDepth = 0;
// Variable numbers from 0, unlike gKryOutputVar, which counts from 1. Only the first
// gKryCandidateCount entries are in use.
std::vector<int> gKryCandidateVars;
int gKryCandidateCount = 0;
int gKryUsableCases = 0, gKryMissingCases = 0;
// 1 until the multiple-output page has taken over the pattern set's output flags once; later
// visits keep the user's choice.
int gKryFirstOutputVisit = 1;

namespace {

// The option texts of the seven choices, each a list its choice points at.
struct OptionList {
    ChoiceStorage* choice;
    // Text i is message 3000 + offset + i, so offset 130 with count 4 reads messages 3130 to 3133.
    int offset;
    int count;
    std::vector<std::string> texts;
};
OptionList gOptionLists[] = {
    {&gKryTs, 100, 2, {}},         {&gKryVersion, 110, 2, {}}, {&gKryVerify, 120, 2, {}},
    {&gKrySearchType, 130, 4, {}}, {&gKryWinners, 140, 2, {}}, {&gKryNetbankFull, 150, 2, {}},
    {&gKryTwoclass, 160, 2, {}},
};

// Serves both as the window name to open and as the location that ties a parameter record to its
// page.
std::string PageName(int page)
{
    char name[32];
    std::snprintf(name, sizeof name, ":NetWizard%d", page);
    return name;
}

// The records of one parameter, first to last.
template <class F>
void ForEachRecord(const char* name, F&& f)
{
    for (auto& r : gKagParameters)
        if (r->binding && r->binding->name && std::string(r->binding->name) == name) f(r.get());
}

// One parameter can have records on several pages; those whose page is not open have no control
// window and are passed over.
KagParameter* FirstWithControl(const char* name)
{
    KagParameter* found = nullptr;
    ForEachRecord(name, [&](KagParameter* r) {
        if (!found && plat::is_window(r->control)) found = r;
    });
    return found;
}

KagParameter* LastRecord(const char* name)
{
    KagParameter* last = nullptr;
    ForEachRecord(name, [&](KagParameter* r) { last = r; });
    return last;
}

// Accepts a null record or one without a window, so callers can pass on a lookup result unchecked.
void Enable(KagParameter* r, bool on)
{
    if (r && plat::is_window(r->control)) plat::enable_window(r->control, on);
}

void Hide(KagParameter* r)
{
    if (r && plat::is_window(r->control)) plat::show_window(r->control, plat::Show::hide);
}

void EnableOnPage(const char* name, int page, bool on)
{
    const std::string location = PageName(page);
    ForEachRecord(name, [&](KagParameter* r) {
        if (r->location == location) Enable(r, on);
    });
}

void Push(int page)
{
    if (static_cast<int>(gKryPageStack.size()) <= gKryPageDepth) gKryPageStack.resize(gKryPageDepth + 1);
    gKryPageStack[gKryPageDepth++] = page;
    gKryCurrentPage = page;
}

void PlaceProjectionSwitch()
{
    KagParameter* roc = KagFindParameter("kry_roc");
    KagParameter* projection = KagFindParameter("kry_ts_proj");
    if (!roc || !projection) return;
    // Both switches show only for a time series with a two-valued output, and then need separate
    // places. Otherwise the projection switch takes the ROC switch's place, which page 14 hides
    // when the output is not two-valued.
    projection->bottom = roc->bottom + (gKryTs.value && KryOutputNominalCount() == 2 ? 22 : 0);
}

// Runs before the page's window opens, so that its controls start from the values set here.
void EntryAction(int page)
{
    const PatternSet* set = gCurrentPatternSet.get();
    switch (page) {
    case 1:
        // A single variable can only be predicted from itself, so the problem must be a time
        // series.
        if (set && set->variables == 1) gKryTs.value = 1;
        break;
    case 4:
        for (std::size_t v = 0; v < gKryOutputFlags.size(); ++v) gKryOutputFlags[v] = int(v) + 1 == gKryOutputVar;
        break;
    case 5:
        if (gKryFirstOutputVisit && set) {
            for (std::size_t v = 0; v < gKryOutputFlags.size() && v < set->outputFlags.size(); ++v)
                gKryOutputFlags[v] = set->outputFlags[v] ? 1 : 0;
            // Adds the variable chosen as single output, which the pattern set may not have
            // marked.
            if (gKryOutputVar >= 1 && gKryOutputVar <= int(gKryOutputFlags.size()))
                gKryOutputFlags[gKryOutputVar - 1] = 1;
            gKryFirstOutputVisit = 0;
        }
        KryFormatOutputSelectionText();
        break;
    case 11: KryDefaultHiddenSizes(); break;
    case 12: PlaceProjectionSwitch(); break;
    default: break;
    }
}

// Works on control windows, so it has to run after the page has been opened.
void PageButtons(int page)
{
    if (page == 1) Enable(KagFindParameter("kry_back"), false);
    // Finish stays disabled up to page 5, because page 6 is where the outputs are checked and the
    // candidate inputs built.
    if (page <= 5) Enable(FirstWithControl("kry_finish"), false);
    if (page == 11) {
        EnableOnPage("kry_mlp3_hidden", 11, gKryMlp3 != 0);
        EnableOnPage("kry_mlp4_hidden1", 11, gKryMlp4 != 0);
        EnableOnPage("kry_mlp4_hidden2", 11, gKryMlp4 != 0);
        EnableOnPage("kry_rbf_hidden", 11, gKryRbf != 0);
    }
    if (page == 14) {
        // Relies on page 14's Next button being the last record of that name.
        Enable(LastRecord("kry_next"), false);
        if (KryOutputNominalCount() != 2) Hide(KagFindParameter("kry_roc"));
        if (!gKryTs.value) Hide(KagFindParameter("kry_ts_proj"));
    }
}

void OpenMessagePane()
{
    KagParameter* pane = KagFindParameter("kry_messages");
    if (!pane) return;
    KagOpenWindowByName(pane->location.c_str());
}

}  // namespace

// ---- option texts ----------------------------------------------------------

void KryLoadOptionTexts()
{
    for (OptionList& list : gOptionLists) {
        list.texts.clear();
        // The choice keeps a pointer to this vector, so the entries of gOptionLists must stay
        // where they are.
        list.choice->labels = &list.texts;
        try {
            for (int i = 0; i < list.count; ++i) {
                std::string text;
                // A failed copy is thrown so that it shares the handler with a failed push_back.
                // That list stays short, and loading goes on with the next one.
                if (!SetEscapedString(text, MsgText(3000 + list.offset + i))) throw std::bad_alloc();
                list.texts.push_back(text);
            }
        } catch (const std::bad_alloc&) {
            ShowErrorMsg(20);
        }
    }
}

void KryFreeWizard()
{
    // Swapping with an empty vector gives the memory back, which clear() need not do. The choices'
    // label pointers stay valid and now see empty lists.
    for (OptionList& list : gOptionLists) std::vector<std::string>().swap(list.texts);
    for (auto* a : {&gKryInputFlags, &gKryOutputFlags, &gKryCandidateVars, &gKryPageStack}) std::vector<int>().swap(*a);
    gKryCandidateCount = 0;
    gKryPageDepth = 0;
    gKryBanner.clear();
}

// ---- launch and pages ------------------------------------------------------

void KryInitVariableState()
{
    // Needs a current pattern set, and running out of memory leaves as an exception; KryLaunch
    // takes care of both.
    const PatternSet& set = *gCurrentPatternSet;
    const std::size_t n = static_cast<std::size_t>(set.variables);
    gKryInputFlags.assign(n, 0);
    gKryOutputFlags.assign(n, 0);
    gKryCandidateVars.assign(n, 0);
    gKryCandidateCount = 0;
    for (std::size_t v = 0; v < n; ++v) {
        gKryInputFlags[v] = v < set.inputFlags.size() && set.inputFlags[v] ? 1 : 0;
        gKryOutputFlags[v] = v < set.outputFlags.size() && set.outputFlags[v] ? 1 : 0;
    }
    // A set without outputs gets its last variable as output.
    if (set.outputs == 0 && n > 0) gKryOutputFlags[n - 1] = 1;
    // The first flagged variable wins: with outputs 3 and 5 of five variables this ends as 3.
    gKryOutputVar = static_cast<int>(n);
    for (std::size_t v = 0; v < n; ++v)
        if (gKryOutputFlags[v]) {
            gKryOutputVar = static_cast<int>(v) + 1;
            break;
        }
    gKryFirstOutputVisit = 1;
}

int KryLaunch(KaParameter*)
{
    if (!gCurrentPatternSet) {
        ShowErrorMsg(2);
        return 0;
    }
    try {
        KryInitVariableState();
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return 0;
    }
    gKryMlp3Hidden = gKryMlp4Hidden1 = gKryMlp4Hidden2 = gKryRbfHidden = 0;
    gKryPageDepth = 0;
    Push(1);
    KryShowPage();
    return 0;
}

// Starts again from the pattern set's input flags at each call. With three variables and the third
// as output, an ordinary problem gets candidates 0 and 1 and clears flag 2; a time series gets all
// three and sets flag 2, since an output's earlier values can help to predict it.
void KryBuildCandidates()
{
    const PatternSet& set = *gCurrentPatternSet;
    gKryCandidateCount = 0;
    gKryCandidateVars.assign(static_cast<std::size_t>(set.variables), 0);
    for (int v = 0; v < set.variables; ++v) {
        const int output = gKryOutputFlags[v] != 0;
        const int input = set.inputFlags[v] ? 1 : 0;
        if (gKryTs.value) {
            gKryCandidateVars[gKryCandidateCount++] = v;
            gKryInputFlags[v] = output ? 1 : input;
        } else if (!output) {
            gKryCandidateVars[gKryCandidateCount++] = v;
            gKryInputFlags[v] = input;
        } else {
            gKryInputFlags[v] = 0;
        }
    }
}

void KryShowPage()
{
    if (!gCurrentPatternSet) return;
    // Repeats only when page 6 is refused for lack of an output and the page before it is shown
    // instead.
    for (;;) {
        const int page = gKryCurrentPage;
        if (!SetEscapedString(gKryBanner, MsgText(2999 + page))) {
            ShowErrorMsg(20);
            return;
        }
        if (page == 6) {
            int outputs = 0;
            for (int f : gKryOutputFlags) outputs += f ? 1 : 0;
            if (outputs == 0) {
                // Inputs are chosen against the outputs: back to where they are chosen.
                ShowErrorMsg(325);
                if (gKryPageDepth > 1) {
                    --gKryPageDepth;
                    gKryCurrentPage = gKryPageStack[gKryPageDepth - 1];
                    continue;
                }
                // Nothing lies below on the stack, so only the message appears.
                return;
            }
            KryBuildCandidates();
            KryFormatInputSelectionText();
        } else {
            EntryAction(page);
        }
        KagOpenWindowByName(PageName(page).c_str());
        PageButtons(page);
        return;
    }
}

int KryNextPage()
{
    switch (gKryCurrentPage) {
    // Page 3 is for time series only.
    case 2: KryVerifyChanged(); return gKryTs.value ? 3 : 4;
    // Page 5 is off the normal route and is reached through KryMultipleOutput.
    case 4: return 6;
    // The basic version skips pages 7 to 11.
    case 6: return gKryVersion.value ? 7 : 12;
    case 7: {
        int outputs = 0;
        for (std::size_t v = 0; v < gKryOutputFlags.size(); ++v)
            if (gKryOutputFlags[v]) {
                ++outputs;
                // With a single output this makes it the variable whose nominal values are counted
                // next; with several, the last flagged one remains.
                gKryOutputVar = static_cast<int>(v) + 1;
            }
        const int nominal = KryOutputNominalCount();
        // One output with two nominal values leads to page 8, with three to page 9; a numeric
        // output or several outputs go straight to page 10.
        if (outputs == 1 && nominal > 0) return nominal == 2 ? 8 : 9;
        return 10;
    }
    case 8: return 10;
    default: return gKryCurrentPage < kKryPageCount ? gKryCurrentPage + 1 : kKryPageCount;
    }
}

int KryNext(KaParameter*)
{
    KagCloseCommand();
    Push(KryNextPage());
    KryShowPage();
    return 0;
}

int KryBack(KaParameter*)
{
    KagCloseCommand();
    // The first page is never popped. Going back follows the pages actually visited, so page 10
    // returns to 7, 8 or 9, whichever led there.
    if (gKryPageDepth > 1) --gKryPageDepth;
    gKryCurrentPage = gKryPageDepth > 0 ? gKryPageStack[gKryPageDepth - 1] : 1;
    KryShowPage();
    return 0;
}

int KryMultipleOutput(KaParameter*)
{
    KagCloseCommand();
    Push(5);
    KryShowPage();
    return 0;
}

int KryFinish(KaParameter*)
{
    KagCloseCommand();
    // The pattern set may have gone since the wizard was launched.
    if (!gCurrentPatternSet) {
        ShowErrorMsg(2);
        return 0;
    }
    if (!KryStartHiddenSizes()) return 0;
    // Every case left out or none assigned: nothing to train on.
    if (!KryPrepareData()) return 0;
    // Checked only after KryPrepareData, which can change how many training cases there are.
    if (gCurrentPatternSet->training < 1) {
        ShowErrorMsg(198);
        return 0;
    }
    KryDefaultTypes();
    // Opened before the search, which writes its progress lines there.
    OpenMessagePane();
    if (!KryStartSearch()) {
        // No temporary set to keep networks in: the settings go back and no
        // result is read.
        KryRestoreSearchSettings();
        return 0;
    }
    ProgressUpdate(0);
    gSuppressErrorBoxes = 1;
    KryRunSearch();
    KryFinishSearch();
    // The results' passes belong to the search, and their progress starts
    // the clock again: it stops here, showing the search's whole time, so
    // that the next operation's time starts from nothing.
    const int searchSeconds = gTimeReadoutSeconds;
    KryShowResults();
    KryShowFinalReport();
    if (gTimeReadoutMode == 2) {
        ProgressEnd();
        // A search of 90 seconds followed by 5 seconds of result passes reads 95.
        gTimeReadoutSeconds += searchSeconds;
        UpdateTimeReadout(1);
    }
    return 0;
}

void KryTsFollowPatternSet()
{
    const PatternSet* set = gCurrentPatternSet.get();
    // Sets the choice both ways, whereas entering page 1 only ever turns it on; without a pattern
    // set it becomes 0.
    gKryTs.value = set && set->variables == 1 ? 1 : 0;
}
