#pragma once
// The whole network as an ONNX graph: the conversion of the inputs, every
// layer, the output normalisation and the decoding, each computed as the
// engine computes it, over a batch of cases at once.
//
// The size of the graph grows with the number of layers and of the kinds of
// conversion used, not with the number of variables: the variables of one
// kind are converted together, as one block.
//
// In:  "inputs"  [N, steps, input variables], each value in the variable's
//      own terms (a nominal variable's 1-based value number; NaN missing).
// Out: "outputs" [N, output variables], decoded as a run decodes them (NaN
//      for an unknown class); "units" [N, output units] after the output
//      vector normalisation.
#include <onnx/onnx_pb.h>

#include "engine/network/network.h"

inline constexpr const char* kOnnxInputName = "inputs";
inline constexpr const char* kOnnxOutputName = "outputs";
inline constexpr const char* kOnnxUnitsName = "units";

// Fills `graph` for a network that passed the export's checks (a chain of
// connected layers, a conversion record that matches them, no simple
// recurrent network), its real numbers of `realType` (onnx::TensorProto::
// DOUBLE or FLOAT). Throws std::bad_alloc.
void OnnxBuildNetworkGraph(const Network& net, onnx::GraphProto& graph, int realType);
