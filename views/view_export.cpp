#include "views/view_export.h"

std::string gGraphTextFileName;
std::string gScatterTextFileName;
std::string gBarChartTextFileName;
