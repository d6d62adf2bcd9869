#pragma once
// The response surface's sampled grid, which its view draws and the
// exports write: gResponseSurfaceRows arrays (one per x step sampled) of
// gResponseSurfaceColumns values (one per y step); empty when nothing has
// been computed. The grid keeps the size and the ranges it was sampled with,
// so that later changes of the step and range fields never reach its readers.
#include <vector>

extern std::vector<std::vector<double>> gResponseSurface;
extern int gResponseSurfaceRows;
extern int gResponseSurfaceColumns;
extern double gResponseSurfaceXmin;
extern double gResponseSurfaceXmax;
extern double gResponseSurfaceYmin;
extern double gResponseSurfaceYmax;
extern int gResponseSurfaceX;  // the positions the grid varied along x and y
extern int gResponseSurfaceY;
extern double gResponseZmin;  // smallest response sampled
extern double gResponseZmax;  // largest, at least gResponseZmin + 0.0001
// 1 when a sampled grid of at least 2 x 2 is held and its table has the
// recorded size.
int ResponseSurfaceHeld();
// The x value of grid row i and the y value of grid column j.
double ResponseSurfaceX(int i);
double ResponseSurfaceY(int j);
