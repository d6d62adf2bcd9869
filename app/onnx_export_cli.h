#pragma once
// The ONNX export without a display:
//   sorvex --export-onnx [--float32] NETWORK_FILE OUTPUT.onnx
// NETWORK_FILE is a text network file, or SET.bnt:N for entry N (from 1) of
// a network set; --float32 writes the single-precision model. A text file
// keeps 6 significant digits, which a line on standard error says.

// -1 when argv is not an export call (its first argument is not
// "--export-onnx"); otherwise runs the export and returns the exit code:
// 0 when the model was written, 1 with the reason on standard error.
int RunOnnxExportCli(int argc, char** argv);
