/*
 * Appends constants, nodes, inputs and outputs to an ONNX graph. Constants and operations return
 * the name of the value they made, and passing that name to a later operation is what connects the
 * two. One counter numbers all generated names, and one real type, float or double, is used for
 * the real constants and for the declared inputs and outputs. ONNX wants nodes in topological
 * order, so an operation must be added after those whose results it takes.
 */
#include "files/onnx_graph.h"

#include <cmath>
#include <limits>

namespace {

// The name of the open first dimension: the number of cases.
constexpr const char* kCaseDimension = "N";

// The nearest float; beyond float's range an infinity, as a float model computes it.
float ToFloat(double v)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Converting a double outside float's range is undefined in C++, so 1e300 is turned into
    // infinity by hand. NaN fails the comparison and passes through the cast as NaN.
    if (std::fabs(v) > std::numeric_limits<float>::max()) return v > 0 ? kInfinity : -kInfinity;
    return static_cast<float>(v);
}

}  // namespace

void OnnxGraph::Declare(onnx::ValueInfoProto& info, const std::string& name,
                        const std::vector<std::int64_t>& dims) const
{
    info.set_name(name);
    onnx::TypeProto_Tensor& tensor = *info.mutable_type()->mutable_tensor_type();
    tensor.set_elem_type(realType_);
    onnx::TensorShapeProto& shape = *tensor.mutable_shape();
    for (const std::int64_t d : dims) {
        onnx::TensorShapeProto_Dimension& dim = *shape.add_dim();
        // A negative size marks the open dimension: {-1, 2, 3} is declared as [N, 2, 3]. The
        // shared name tells ONNX that inputs and outputs have the same number of cases.
        if (d < 0) dim.set_dim_param(kCaseDimension);
        else dim.set_dim_value(d);
    }
}

// The counter runs on across all stems, so after "c_1" the next value may be "t_2".
std::string OnnxGraph::Fresh(const char* stem) { return std::string(stem) + "_" + std::to_string(++counter_); }

std::string OnnxGraph::Doubles(const std::vector<double>& values, const std::vector<std::int64_t>& dims)
{
    onnx::TensorProto& t = *graph_.add_initializer();
    t.set_name(Fresh("c"));
    t.set_data_type(realType_);
    for (const std::int64_t d : dims) t.add_dims(d);
    // The data field has to match the declared type: ONNX reads float tensors from float_data and
    // double tensors from double_data.
    if (realType_ == onnx::TensorProto::FLOAT) {
        for (const double v : values) t.add_float_data(ToFloat(v));
    } else {
        for (const double v : values) t.add_double_data(v);
    }
    return t.name();
}

std::string OnnxGraph::Bools(const std::vector<bool>& values, const std::vector<std::int64_t>& dims)
{
    onnx::TensorProto& t = *graph_.add_initializer();
    t.set_name(Fresh("b"));
    t.set_data_type(onnx::TensorProto::BOOL);
    for (const std::int64_t d : dims) t.add_dims(d);
    // ONNX has no field for booleans; it keeps them in int32_data as 0 or 1.
    for (const bool v : values) t.add_int32_data(v ? 1 : 0);
    return t.name();
}

// Empty dims make a tensor of rank 0, not a vector of length 1, so it broadcasts without adding a
// dimension.
std::string OnnxGraph::Scalar(double value) { return Doubles({value}, {}); }

std::string OnnxGraph::Ints(const std::vector<std::int64_t>& values, const std::vector<std::int64_t>& dims)
{
    onnx::TensorProto& t = *graph_.add_initializer();
    t.set_name(Fresh("i"));
    t.set_data_type(onnx::TensorProto::INT64);
    for (const std::int64_t d : dims) t.add_dims(d);
    for (const std::int64_t v : values) t.add_int64_data(v);
    return t.name();
}

std::string OnnxGraph::IntScalar(std::int64_t value) { return Ints({value}, {}); }

std::string OnnxGraph::Op(const char* type, std::initializer_list<std::string> inputs,
                          std::initializer_list<OnnxAttribute> attributes)
{
    return Op(type, std::vector<std::string>(inputs), attributes);
}

std::string OnnxGraph::Op(const char* type, const std::vector<std::string>& inputs,
                          std::initializer_list<OnnxAttribute> attributes)
{
    onnx::NodeProto& node = *graph_.add_node();
    node.set_op_type(type);
    node.set_name(Fresh(type));
    for (const std::string& in : inputs) node.add_input(in);
    const std::string out = Fresh("t");
    node.add_output(out);
    for (const OnnxAttribute& a : attributes) {
        onnx::AttributeProto& attr = *node.add_attribute();
        attr.set_name(a.name);
        // An empty list selects the single integer, so an attribute that is an empty list cannot
        // be expressed this way.
        if (a.values.empty()) {
            attr.set_type(onnx::AttributeProto::INT);
            attr.set_i(a.value);
        } else {
            attr.set_type(onnx::AttributeProto::INTS);
            for (const std::int64_t v : a.values) attr.add_ints(v);
        }
    }
    return out;
}

// Gives a further output of the node whose first output is `first`, adding the missing ones up to
// index. For "t_6" and index 2 it adds "t_6_1" and "t_6_2"; a second call finds them and adds
// nothing. The search starts at the newest node, and the result is empty when no node matches.
std::string OnnxGraph::OutputOf(const std::string& first, int index)
{
    for (int n = graph_.node_size() - 1; n >= 0; --n) {
        onnx::NodeProto& node = *graph_.mutable_node(n);
        if (node.output_size() == 0 || node.output(0) != first) continue;
        while (node.output_size() <= index) node.add_output(first + "_" + std::to_string(node.output_size()));
        return node.output(index);
    }
    return {};
}

// Unlike Op, the caller chooses the output name, which lets a node produce a graph output under
// its declared name.
void OnnxGraph::Named(const std::string& output, const char* type, const std::vector<std::string>& inputs)
{
    onnx::NodeProto& node = *graph_.add_node();
    node.set_op_type(type);
    node.set_name(Fresh(type));
    for (const std::string& in : inputs) node.add_input(in);
    node.add_output(output);
}

void OnnxGraph::Input(const std::string& name, const std::vector<std::int64_t>& dims)
{
    Declare(*graph_.add_input(), name, dims);
}

void OnnxGraph::Output(const std::string& name, const std::vector<std::int64_t>& dims)
{
    Declare(*graph_.add_output(), name, dims);
}
