#pragma once
// The name of the pattern file that the pattern-set commands chose last:
// every reader and writer of pattern files takes its name from here.
#include <string>

extern std::string gPatternFilePath;
