#pragma once
// The command that asks where to write the current network as C source and
// writes it there.
struct KaParameter;

// Handler of "codegen_file": closes its window, asks for the file name in a
// save dialog (proposing the pattern set's base name and the network set's
// current entry) and generates the code. 0.
int CodegenFile(KaParameter* row);
