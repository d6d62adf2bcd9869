/*
 * Builds the shared start-value list on first call, because other files' static initialisers
 * register into it.
 */
#include "analysis/analysis_settings.h"

StartValuesOfLayer& AnalysisStartValues()
{
    static StartValuesOfLayer lists;
    return lists;
}

void AnalysisResetSettings() { AnalysisStartValues().Restore(); }
