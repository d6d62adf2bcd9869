/*
 * Log texts go through WriteOutputLog, which drops them while gOutputLog is null; DebugLogLine is
 * independent of it and opens and closes its own file on each call.
 */
#include "engine/core/output_log.h"

#include <string>

std::FILE* gOutputLog = nullptr;

void WriteOutputLog(const char* text)
{
    if (gOutputLog && text) std::fputs(text, gOutputLog);
}

void WriteOutputLogHeader(const char* kind)
{
    const std::string line = std::string("# Sorvex v2.1 ") + (kind ? kind : "") + "\n\n";
    WriteOutputLog(line.c_str());
}

int DebugLogLine(const char* text)
{
    static bool created = false;
    std::FILE* file = std::fopen("debug.txt", created ? "a+" : "w+");
    if (!file) return 0;
    // Set only after a successful open, so after a failed first call the next one still starts the
    // file afresh.
    created = true;
    std::fputs(text ? text : "", file);
    std::fputc('\n', file);
    std::fclose(file);
    return 0;
}
