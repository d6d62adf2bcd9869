#pragma once
// The input-selection command ("inputga_run") and the application of its
// mask ("inputga_mask_apply"), with the settings they read.
#include "engine/core/io_record.h"
#include "engine/training/training_params.h"  // the population, generation and rate settings

extern int gGaElitism;     // "ga_elitism" [1]
extern int gGaExistingTv;  // "ga_existing_tv" [0]
// The conversion record built for a run.
extern IoRecord gInputSelEvalNet;

// 1 when a search ran, 0 after a refusal or a failed set-up. The mask holds
// the best subset found, all bits clear when none was.
struct KaParameter;
int InputSelRun(KaParameter* row);
int InputSelRunSearch();
// Clears the input flag of every input the mask leaves out; refuses (with a
// message) no pattern set, no mask, and a mask that keeps no input. 0.
int InputSelApplyMask(KaParameter* row);
void InputSelCleanup();
// After the mask was applied: the count fields, the pattern matrix and
// every control show the new inputs.
void InputSelMaskApplied();
