#pragma once
// The command that asks where to write the current network as an ONNX model
// and writes it there.
struct KaParameter;

// Handler of "file_export_onnx": asks for the file in a save dialog
// (proposing the name the C source gets: the pattern set's base name and
// the network set's current entry), adds ".onnx" to a name without an
// extension and exports the network. 0.
int OnnxExportFile(KaParameter* row);
