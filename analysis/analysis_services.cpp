/*
 * Holds the run-one case number and the response surface's axes, ranges and step counts, and
 * registers their start values in the analysis layer's shared list, so that one reset puts them
 * back together.
 */
#include "analysis/analysis_services.h"

#include "analysis/analysis_settings.h"

int gRunonePattern = 1;

int gResponseOutput = 1;
int gResponseLayer = 1;
int gResponseX = 1;
int gResponseY = 2;
double gResponseXmin = 0.0;
double gResponseXmax = 1.0;
double gResponseYmin = 0.0;
double gResponseYmax = 1.0;
int gResponseXsteps = 10;
int gResponseYsteps = 10;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gResponseLayer, gResponseOutput, gResponseX, gResponseXmax,
                                      gResponseXmin, gResponseXsteps, gResponseY, gResponseYmax, gResponseYmin,
                                      gResponseYsteps, gRunonePattern);
