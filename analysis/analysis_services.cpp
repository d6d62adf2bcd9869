#include "analysis/analysis_services.h"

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
