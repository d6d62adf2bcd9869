#pragma once
// The message catalogue: every user-visible text, looked up by number from the
// message file "qnn.msg" (the table, engine/core/message_table.h), and a
// formatter that fills a text's conversions only when they match the
// arguments its caller passes (engine/core/message_format.h). Here: loading
// the file, whose failures are reported as errors.
#include <string>

#include "engine/core/message_format.h"
#include "engine/core/message_table.h"

// Loads "qnn.msg" from the program folder (gProgramDir) or, when that is
// empty, the current folder. Returns 1 when loaded, 0 when start-up must end.
int MsgLoadFile();
// Loads the catalogue from the given path; the same rules and reports.
int MsgLoadFileFrom(const std::string& path);
