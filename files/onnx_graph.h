#pragma once
// A small builder over the ONNX project's own graph record: constants go in
// as initializers, every node gets a fresh output name, and the few
// attributes the model uses (whole numbers and lists of them) are set by
// name. Its real numbers, constants, inputs and outputs are all of one
// type: double, or float for the runtimes that take no double.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <onnx/onnx_pb.h>

struct OnnxAttribute {
    OnnxAttribute(const char* n, std::int64_t v) : name(n), value(v) {}
    OnnxAttribute(const char* n, std::vector<std::int64_t> v) : name(n), values(std::move(v)) {}
    const char* name;
    std::int64_t value = 0;
    std::vector<std::int64_t> values;  // a list when not empty
};
// A list attribute, such as the axes of a reduction.
inline OnnxAttribute OnnxInts(const char* name, std::vector<std::int64_t> values) { return {name, std::move(values)}; }

class OnnxGraph {
public:
    OnnxGraph(onnx::GraphProto& graph, int realType) : graph_(graph), realType_(realType) {}

    // The tensor element type of the real numbers (onnx::TensorProto::DOUBLE or FLOAT).
    int RealType() const { return realType_; }
    // A real constant of the given shape (none for a scalar), rounded to
    // float in a single-precision graph.
    std::string Doubles(const std::vector<double>& values, const std::vector<std::int64_t>& dims);
    std::string Scalar(double value);
    // A boolean constant of the given shape.
    std::string Bools(const std::vector<bool>& values, const std::vector<std::int64_t>& dims);
    // A 64-bit integer constant of the given shape (none for a scalar).
    std::string Ints(const std::vector<std::int64_t>& values, const std::vector<std::int64_t>& dims);
    std::string IntScalar(std::int64_t value);

    // Adds a node of the default domain and returns its (only) output.
    std::string Op(const char* type, std::initializer_list<std::string> inputs,
                   std::initializer_list<OnnxAttribute> attributes = {});
    std::string Op(const char* type, const std::vector<std::string>& inputs,
                   std::initializer_list<OnnxAttribute> attributes = {});
    // Output `index` of the node whose first output is `first` (adding the
    // outputs up to it), for the nodes with more than one.
    std::string OutputOf(const std::string& first, int index);
    // The same with the output named: for the graph's own outputs.
    void Named(const std::string& output, const char* type, const std::vector<std::string>& inputs);

    // Declares a real input or output; a dimension below 0 is the open case count "N".
    void Input(const std::string& name, const std::vector<std::int64_t>& dims);
    void Output(const std::string& name, const std::vector<std::int64_t>& dims);

private:
    std::string Fresh(const char* stem);
    void Declare(onnx::ValueInfoProto& info, const std::string& name, const std::vector<std::int64_t>& dims) const;
    onnx::GraphProto& graph_;
    int realType_;
    int counter_ = 0;
};
