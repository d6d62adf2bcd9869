// The parts of the pattern-set operations that reach the current network and
// the pattern window.
#include "analysis/analysis_services.h"
#include "design/design_services.h"
#include "engine/lead_marks.h"
#include "engine/network.h"
#include "engine/pattern_ops.h"
#include "files/document_texts.h"
#include "files/pattern_count_fields.h"
#include "gui/kag_parameter.h"
#include "views/matrix_model.h"

int PatCurrentLead() { return gCurrentNetwork ? gCurrentNetwork->io.Lead() : 0; }

void PatIgnoreTimeSeriesLead()
{
    if (!gCurrentPatternSet || !gCurrentNetwork) return;
    const int lead = PatCurrentLead();
    if (lead == 0) return;
    PatIgnoreLeadCases(lead);
    if (!gSuppressRedraw) PatRefreshPatternMatrix(-1);
    ClampRunOnePattern();
}

void PatForgetLeadMarks()
{
    if (gCurrentPatternSet) LeadMarksClear(*gCurrentPatternSet);
}

void PatRefreshPatternMatrix(int columns)
{
    if (columns >= 0) gPatternMatrixModel.columns = columns;
    // The matrix picks the focused cell's edit up again when it repaints.
    MatrixRefresh(KagFindParameter("pattern_matrix"));
}

void PatCopyCountFields(const PatternSet& set)
{
    gPatternNoTraining = set.training;
    gPatternNoVerification = set.verification;
    gPatternNoTest = set.test;
}
