#pragma once
// The stop state of the running long operation, which the message pumps set
// when the user stops and the progress sets when the time limit is reached:
// 0 running, 1 stopped by the user, 2 time limit reached.
extern int gStopFlag;
// Set to 0 when a user stop ended a run; the automatic designer tells a user
// stop from a used-up trial budget by it.
extern int gAndBudgetStop;
