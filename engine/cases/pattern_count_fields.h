#pragma once
// The five count fields of the pattern window. They mirror the inputs,
// outputs and subset counts of the current pattern set; whatever changes a
// count copies it back here, and the fields show it at the next refresh.
extern int gPatternNoInputs;
extern int gPatternNoOutputs;
extern int gPatternNoTraining;
extern int gPatternNoVerification;
extern int gPatternNoTest;
