#pragma once
// Text exports of the views. Defined with the view exports; the file names
// are chosen by the save-as dialogs.
#include <string>

extern std::string gGraphTextFileName;
extern std::string gScatterTextFileName;
extern std::string gBarChartTextFileName;

// Write the exported graph, scatter plot or bar chart as a text file named by
// its global (message 144 when it cannot be opened), then message 43. 0.
int SaveGraphDataCommand(int unused);
int SaveScatterDataCommand(int unused);
int SaveBarChartDataCommand(int unused);
// The response surface as a text file.
void SurfaceWriteText(const char* path);
// The response surface's title.
void FormatResponseSurfaceTitle(std::string& text);
