#pragma once
// The response surface's exports: its grid as a text file and the save
// command of its canvas.

// The grid as a text file (message 187 without a surface); 1 or 0.
int SurfaceWriteText(const char* path);
// Asks for a file and saves the grid as a data file or text; 1 or 0.
int SurfaceSaveAs();
