/*
 * Holds the wizard's settings and variable choices as globals, records the settings' starting
 * values, and manages the temporary network set with its file. Creating a set first closes the
 * previous one, then allocates, settles the file name and writes the empty set. Closing deletes
 * the file only if this code made up its name, so a file supplied by the start-up outlives any
 * number of searches.
 */
#include "design/kry_settings.h"

#include <cstdio>

#include "design/design_settings.h"
#include "documents/netbank_manage.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/report.h"
#include "engine/core/temp_files.h"
#include "files/netbank_file.h"

// These definitions have to stay above kStartValues: objects in one source file are initialised
// from top to bottom, and that record is built from their values.
ChoiceStorage gKryTs;
int gKryTsSteps = 0;
int gKryFeatureSelect = 1;
int gKryMlp3 = 1, gKryMlp4 = 0, gKryRbf = 1, gKryLinear = 0, gKryBayesian = 0;
int gKryNetsize = 1;
int gKryMlp3Hidden = 0, gKryMlp4Hidden1 = 0, gKryMlp4Hidden2 = 0, gKryRbfHidden = 0;
// The null member is the list of option texts, which KryLoadOptionTexts connects later.
ChoiceStorage gKrySearchType{1, nullptr};
int gKryHours = 0, gKryMinutes = 30;
ChoiceStorage gKryWinners{1, nullptr};
int gKryMaximumNetworks = 10;

std::string gKryBanner;
ChoiceStorage gKryVersion;
ChoiceStorage gKryVerify{1, nullptr};
int gKryTpats = 0, gKryVpats = 0, gKryXpats = 0;
int gKryIgnoreMissing = 1;
int gKryRunall = 1, gKryStats = 1, gKrySensitivity = 0, gKryRoc = 0, gKryTsProj = 0;
ChoiceStorage gKryNetbankFull;
double gKryAccept2 = 0.95, gKryReject2 = 0.05;
double gKryAcceptN = 0.0, gKryRejectN = 1.0;
ChoiceStorage gKryTwoclass;
std::string gKryInputSelectionText;
std::string gKryMultipleOutputSelectionText;

// Not part of kStartValues: their length depends on the pattern set, and KryInitVariableState
// sizes and fills them at each launch.
std::vector<int> gKryInputFlags;
std::vector<int> gKryOutputFlags;
int gKryOutputVar = 1;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(DesignStartValues(), gKryAccept2, gKryAcceptN, gKryBanner, gKryBayesian,
                                      gKryFeatureSelect, gKryHours, gKryIgnoreMissing, gKryInputSelectionText,
                                      gKryLinear, gKryMaximumNetworks, gKryMinutes, gKryMlp3, gKryMlp3Hidden, gKryMlp4,
                                      gKryMlp4Hidden1, gKryMlp4Hidden2, gKryMultipleOutputSelectionText,
                                      gKryNetbankFull.value, gKryNetsize, gKryRbf, gKryRbfHidden, gKryReject2,
                                      gKryRejectN, gKryRoc, gKryRunall, gKrySearchType.value, gKrySensitivity,
                                      gKryStats, gKryTpats, gKryTs.value, gKryTsProj, gKryTsSteps, gKryTwoclass.value,
                                      gKryVerify.value, gKryVersion.value, gKryVpats, gKryWinners.value, gKryXpats,
                                      gKryOutputVar);

std::unique_ptr<NetbankIndex> gKryTempNetbank;

namespace {
// The start-up makes the temporary set's file and removes it at the end;
// without a start-up (a test, a tool) the set names a file of its own,
// which it removes again when it closes.
bool gKryOwnTempFile = false;
}  // namespace

int KryCreateTempNetbank()
{
    // Must come before the name is read. It clears a self-made name, so an empty name again means
    // that the set needs its own file; a leftover name would pass for the start-up's and its file
    // would never be removed.
    KryCloseTempNetbank();
    gKryTempNetbank = NetbankIndexAlloc(gKryMaximumNetworks < 1 ? 1 : gKryMaximumNetworks);
    std::string name = gKryTempNetbankFile;
    const bool own = name.empty();
    // The name is still a local copy here, so a failure leaves the global name and the ownership
    // flag as they were.
    if (!gKryTempNetbank || (own && !MakeTempFileName(name, ".bnt"))) {
        gKryTempNetbank.reset();
        ShowErrorMsg(20);
        return 0;
    }
    // Name and ownership are stored before the write, so that the close after a failed write also
    // removes the set's own file.
    gKryTempNetbankFile = name;
    gKryOwnTempFile = own;
    // "kry_winners" 0 replaces only the worst network, and only by a better
    // one; 1 uses the set's replacement heuristic.
    gKryTempNetbank->whenFull = gKryWinners.value ? kReplaceLeastUseful : kReplaceWorst;
    gKryTempNetbank->informWhenFull = 0;
    gKryTempNetbank->appendOffset = NetbankWriteFile(*gKryTempNetbank, gKryTempNetbankFile, "");
    // The write's result doubles as the append offset; 0 or less counts as a failure.
    if (gKryTempNetbank->appendOffset <= 0) {
        KryCloseTempNetbank();
        ShowErrorMsg(20);
        return 0;
    }
    return 1;
}

void KryCloseTempNetbank()
{
    gKryTempNetbank.reset();
    // A name from the start-up is kept for the next set, and its file stays in place.
    if (!gKryOwnTempFile) return;
    if (!gKryTempNetbankFile.empty()) std::remove(gKryTempNetbankFile.c_str());
    gKryTempNetbankFile.clear();
    gKryOwnTempFile = false;
}

int KryOutputNominalCount()
{
    const PatternSet* set = gCurrentPatternSet.get();
    // The output number may not fit the current pattern set; it then counts as having no nominal
    // values. The set itself numbers variables from 0, hence the minus 1 below.
    if (!set || gKryOutputVar < 1 || gKryOutputVar > set->variables) return 0;
    return set->NominalCount(gKryOutputVar - 1);
}
