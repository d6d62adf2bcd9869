/*
 * Keeps the one sampled response surface in globals and turns its indices back into x and y
 * values. Check ResponseSurfaceHeld first: both conversions divide by a size less one.
 */
#include "views/surface_grid.h"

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

int ResponseSurfaceHeld()
{
    if (gResponseSurfaceRows < 2 || gResponseSurfaceColumns < 2) return 0;
    if (static_cast<int>(gResponseSurface.size()) != gResponseSurfaceRows) return 0;
    for (const std::vector<double>& column : gResponseSurface)
        if (static_cast<int>(column.size()) != gResponseSurfaceColumns) return 0;
    return 1;
}

double ResponseSurfaceX(int i)
{
    // Five rows from 0 to 1 lie 0.25 apart, so row 4 falls on the maximum.
    return gResponseSurfaceXmin + i * ((gResponseSurfaceXmax - gResponseSurfaceXmin) / (gResponseSurfaceRows - 1));
}

double ResponseSurfaceY(int j)
{
    return gResponseSurfaceYmin + j * ((gResponseSurfaceYmax - gResponseSurfaceYmin) / (gResponseSurfaceColumns - 1));
}
