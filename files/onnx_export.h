#pragma once
// The ONNX export: writes a network with its conversion as an ONNX model
// that a runtime runs with the same results as a run here, built with the
// ONNX project's own record classes and checked by its checker before
// anything is written. No window: the messages go where every report goes.
#include <string>

struct Network;

// The keys of the model's metadata (metadata_props); each value is text,
// lists one entry a line.
inline constexpr const char* kOnnxKeyNetworkType = "sorvex.network_type";
inline constexpr const char* kOnnxKeyShape = "sorvex.shape";
inline constexpr const char* kOnnxKeyInputNames = "sorvex.input_names";
inline constexpr const char* kOnnxKeyOutputNames = "sorvex.output_names";
// Followed by the variable's 1-based number among the inputs or the outputs.
inline constexpr const char* kOnnxKeyInputValues = "sorvex.input_values.";
inline constexpr const char* kOnnxKeyOutputValues = "sorvex.output_values.";
inline constexpr const char* kOnnxKeySteps = "sorvex.steps";
inline constexpr const char* kOnnxKeyLookahead = "sorvex.lookahead";
inline constexpr const char* kOnnxKeyAccept = "sorvex.accept";
inline constexpr const char* kOnnxKeyReject = "sorvex.reject";
// "confidence" or "error": whether a class's unit is high or low.
inline constexpr const char* kOnnxKeyClassifyBy = "sorvex.classification";
// A Kohonen map's unit names, one a line (empty for a unit without one).
inline constexpr const char* kOnnxKeyUnitNames = "sorvex.unit_names";

// The exact model computes in double as the engine does; the single-
// precision one in float throughout, for the runtimes that take no double.
enum class OnnxPrecision { kDouble, kSingle };

// Writes `net` to `path` as an ONNX model, in one atomic save. Returns 1;
// 0 after a numbered error message, with nothing written, for no network,
// a simple recurrent network, a network without a conversion record or whose
// layers do not match it, weights or thresholds that are not finite, a model
// the checker refuses, and a file that cannot be written (an old one stays).
int OnnxExportNetwork(const Network* net, const std::string& path, OnnxPrecision precision = OnnxPrecision::kDouble);
