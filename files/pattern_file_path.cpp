/*
 * Holds the single definition behind the extern declaration; empty until assigned.
 */
#include "files/pattern_file_path.h"

std::string gPatternFilePath;
