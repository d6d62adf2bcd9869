#include "analysis/analysis_services.h"

int gRunonePattern = 1;


std::vector<std::vector<double>> gResponseSurface;
int gResponseSurfaceRows = 0;
int gResponseSurfaceColumns = 0;
double gResponseSurfaceXmin = 0.0;
double gResponseSurfaceXmax = 1.0;
double gResponseSurfaceYmin = 0.0;
double gResponseSurfaceYmax = 1.0;
int gResponseSurfaceX = 1;
int gResponseSurfaceY = 2;
double gResponseZmin = 0.0;
double gResponseZmax = 0.0001;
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
