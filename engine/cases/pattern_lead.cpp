// The parts of the pattern-set operations that reach the current network and
// the pattern window.
#include <algorithm>

#include "engine/cases/lead_marks.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_ops.h"
#include "engine/core/hooks.h"
#include "engine/network/network.h"

int PatCurrentLead() { return gCurrentNetwork ? gCurrentNetwork->io.Lead() : 0; }

void PatIgnoreTimeSeriesLead()
{
    if (!gCurrentPatternSet || !gCurrentNetwork) return;
    const int lead = PatCurrentLead();
    // A lead that fell to 0 still gives back the cases the old lead ignored:
    // the network can use them all now.
    if (lead == 0 && !LeadMarksOf(*gCurrentPatternSet)) return;
    PatIgnoreLeadCases(lead);
    NotifyChanged(EngineChange::Cases);
}

void PatForgetLeadMarks()
{
    if (gCurrentPatternSet) LeadMarksClear(*gCurrentPatternSet);
}

void PatCopyCountFields(const PatternSet& set)
{
    gPatternNoTraining = set.training;
    gPatternNoVerification = set.verification;
    gPatternNoTest = set.test;
}

void PatIgnoreLeadCases(int n)
{
    PatternSet& set = *gCurrentPatternSet;
    LeadMarksRestore(set, [&](int c) {
        set.subsetCodes[c] = kSubsetTraining;
        ++set.training;
    });
    const int count = std::min(n, set.cases);
    for (int c = 0; c < count; ++c) {
        if (set.subsetCodes[c] == kSubsetIgnored) continue;
        AddToSubset(set, set.subsetCodes[c], -1);
        set.subsetCodes[c] = kSubsetIgnored;
        LeadMarksSet(set, c);
    }
    PatCopyCountFields(set);
}
