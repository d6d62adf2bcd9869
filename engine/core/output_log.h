#pragma once
// The output log: a text sink with its own header line. No command opens it;
// while it is closed nothing is written. Texts are written as they are,
// never used as a format.
#include <cstdio>

extern std::FILE* gOutputLog;

void WriteOutputLog(const char* text);
// "# Sorvex v2.1 <kind>" and an empty line.
void WriteOutputLogHeader(const char* kind);
// A debugging aid: appends the text and a line end to "debug.txt" in the
// current folder (created afresh on the first call of a run). Returns 0.
int DebugLogLine(const char* text);
