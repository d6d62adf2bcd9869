/*
 * Stop state shared by pumps and progress; zero lets runs proceed.
 */
#include "engine/core/stop_flag.h"

int gStopFlag = 0;
int gAndBudgetStop = 0;
