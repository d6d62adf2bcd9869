#pragma once
// Input selection: finds a subset of the current pattern set's input
// variables that predicts the outputs well, scoring each subset with a fast
// kernel estimator instead of training networks.
#include <cstdint>
#include <string>
#include <vector>

#include "design/ga_genome.h"
#include "design/kry_messages.h"

// The error given to a subset whose estimate is undefined: an evaluation
// case no reference case reaches (every weight skipped), or no evaluation
// case at all. Far above the error of any estimate over scaled data, and
// finite, so the normalisation stays defined.
inline constexpr double kInputSelWorstError = 1.0e6;

// Appends "%04d %8.5lf" of step and error (cut or padded with '0' to 12
// characters), two blanks and one character per variable ('-' not an input,
// else the mask bit; "..." after variable 60) to the messages text.
void InputSelPrintProgress(std::int64_t step, double error);
// The line InputSelPrintProgress would add, without "\r\n".
std::string InputSelProgressLine(std::int64_t step, double error);
// After a generation that was not stopped: the best member's genome becomes
// the mask and a progress line is written.
void InputSelTakeBestOfGeneration();
// The polishing pass after the genetic algorithm: each input flipped in turn,
// kept when the error falls (or stays equal when the input was removed).
void InputSelFinalReport();

// The progress lines go to the message pane (kry_messages.h).
