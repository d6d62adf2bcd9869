#pragma once
// The C-source code generator: writes the current network as a C99 file that
// runs it inside another program, merged from the pieces of the template
// file with the network's sizes, constants and names.
#include <ctime>
#include <string>

#include "files/codegen_merge.h"

// The C file being written.
extern std::string gCodegenFileName;
// The prefix of every name in the generated code.
extern std::string gCodegenBaseName;
// Storage of the switch "codegen_harness": 1 (the start value) also writes
// the test harness, a main() that runs the network on cases typed in.
extern int gCodegenHarness;

// The source of the local date and time stamped into the generated file;
// tests install a fixed clock.
using CodegenClock = std::tm (*)();
extern CodegenClock gCodegenClock;
std::tm CodegenLocalTime();
// A broken-down time in the C library's asctime form, line feed included:
// "Mon Dec 14 11:28:37 2026\n".
std::string CodegenAsctime(const std::tm& time);

// Takes the name chosen in the save dialog: appends ".c" when the file's own
// name (its folders aside) holds no point but perhaps as its last character,
// and makes the prefix from that name, cut at its first point after the
// first character and made into a C identifier.
void CodegenSetFileName(const std::string& chosen);
// Any text made into a C identifier: every character that is not a letter,
// a digit or "_" becomes "_", and "_" goes before a leading digit.
std::string CodegenIdentifier(const std::string& text);

// Writes gCodegenFileName for the current network. Returns 1; 0 after an
// error box (no network, file name or prefix; a simple recurrent network;
// no template; the file cannot be created or written). The file is put in
// place only once the template loaded and every piece was merged and
// written, so a failure leaves an old file of that name as it was.
int GenerateNetworkCode();

// The callbacks of the merge.
// 0: the thresholds, 1: the weights, layer after layer; 2: the class labels
// of the map units when the first output variable is converted Kohonen.
void CodegenMergeWeights(CodegenOutput& out, int number);
// 0: the missing-value substitutes of the input variable being merged.
void CodegenMergeVector(CodegenOutput& out, int number);
// The variable being merged and the index of its first unit within one step.
extern int gCodegenVariable;
extern int gCodegenFirstUnit;

// A double as the generated code writes it: "%.40g", or HUGE_VAL, -HUGE_VAL
// or NAN for what no decimal text stands for.
std::string CodegenNumber(double value);
