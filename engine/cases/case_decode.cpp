#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/cases/case_pipeline.h"
#include "engine/core/report.h"

const Network* gDecodeNetwork = nullptr;

double DecodeNumeric(double unit, double scale, double shift)
{
    // A scale of 0 maps every value onto the shift; decode to it.
    return scale == 0.0 ? shift : (unit - shift) / scale;
}

double ClassWinnerByConfidence(double accept, double reject, const double* values, int n)
{
    if (n <= 0) return kMissingValue;
    int w = 0;
    for (int i = 1; i < n; ++i)
        if (values[i] > values[w]) w = i;
    if (!(values[w] >= accept)) return kMissingValue;
    for (int i = 0; i < n; ++i)
        if (i != w && !(values[i] <= reject)) return kMissingValue;
    return w + 1;
}

double ClassWinnerByError(double accept, double reject, const double* values, int n)
{
    if (n <= 0) return kMissingValue;
    int w = 0;
    for (int i = 1; i < n; ++i)
        if (values[i] < values[w]) w = i;
    if (!(values[w] <= accept)) return kMissingValue;
    for (int i = 0; i < n; ++i)
        if (i != w && !(values[i] >= reject)) return kMissingValue;
    return w + 1;
}

double ClassWinnerOfIo(const IoRecord& io, const double* values, int n)
{
    return io.classifyBy == 1 ? ClassWinnerByConfidence(io.accept, io.reject, values, n)
                              : ClassWinnerByError(io.accept, io.reject, values, n);
}

double CaseDecodeTwoState(const IoRecord& io, double y)
{
    if (io.classifyBy == 1) {
        if (y >= io.accept) return 2.0;
        if (y >= io.reject) return kMissingValue;
        return 1.0;
    }
    if (y <= io.accept) return 2.0;
    if (y <= io.reject) return kMissingValue;
    return 1.0;
}

double CaseDecodeRounded(const IoRecord& io, double x, int outputVariable)
{
    const int n = io.NominalCount(io.inputs + outputVariable);
    const double tol = (io.accept >= 0.0 && io.accept <= 0.5) ? io.accept : 0.5;
    if (!(x >= 1.0 - tol && x <= n + tol)) return kMissingValue;
    const int k = static_cast<int>(x + tol);
    // A whole number must lie in (x - tol, x + tol].
    if (static_cast<int>(x - tol) + 1 != k || k > n) return kMissingValue;
    return k;
}

namespace {

// A whole-number setting held as a double, kept within int range.
int WholeSetting(double x)
{
    if (!(x > 0.0)) return 0;
    return x >= 1e9 ? 1000000000 : static_cast<int>(x);
}

// A unit's class as a whole number; 0 for none (0, the missing value, junk).
int ClassOfLabel(double label) { return (label >= 1.0 && label < 1e9) ? static_cast<int>(label) : 0; }

std::vector<int> gNearestUnits;  // work array of the k-nearest vote, kept between cases

// Index of the first largest output among the selected units.
int WorstSelected(const std::vector<double>& out, int k)
{
    int worst = 0;
    for (int i = 1; i < k; ++i)
        if (out[gNearestUnits[i]] > out[gNearestUnits[worst]]) worst = i;
    return worst;
}

}  // namespace

double CaseDecodeNominalGroup(int k, int l)
{
    const Network* net = gDecodeNetwork;
    if (!net || net->LayerCount() < 2 || k <= 0) return kMissingValue;
    const Layer& map = net->layers[1];
    k = std::min(k, map.units);
    l = std::min(l, k);
    try {
        if (static_cast<int>(gNearestUnits.size()) < k) gNearestUnits.resize(k);
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return kMissingValue;
    }
    const std::vector<double>& out = map.outputs;
    for (int i = 0; i < k; ++i) gNearestUnits[i] = i;
    int worst = WorstSelected(out, k);
    for (int u = k; u < map.units; ++u) {
        if (out[u] < out[gNearestUnits[worst]]) {
            gNearestUnits[worst] = u;
            worst = WorstSelected(out, k);
        }
    }
    // Units without a class take part in the count but vote for no class.
    int total = 0;
    int highest = 0;
    for (int i = 0; i < k; ++i) {
        const int cls = ClassOfLabel(map.classLabels[gNearestUnits[i]]);
        if (cls == 0) ++total;
        highest = std::max(highest, cls);
    }
    int bestClass = 1;
    int bestVotes = -1;
    bool tie = false;
    for (int cls = 1; cls <= highest; ++cls) {
        int votes = 0;
        for (int i = 0; i < k; ++i)
            if (ClassOfLabel(map.classLabels[gNearestUnits[i]]) == cls) ++votes;
        total += votes;
        if (votes > bestVotes) {
            bestClass = cls;
            bestVotes = votes;
            tie = false;
        } else if (votes == bestVotes) {
            tie = true;
        }
        // Stop once the units not yet counted cannot even tie the best class.
        if (total + bestVotes > k) break;
    }
    if (tie || bestVotes < l || bestVotes <= 0) return kMissingValue;
    return bestClass;
}

double CaseDecodeKohonen(const IoRecord& io, const double*)
{
    const Network* net = gDecodeNetwork;
    if (!net || net->LayerCount() < 2 || io.outputs < 1) return kMissingValue;
    const double scale = io.OutputScale()[0];
    const double shift = io.OutputShift()[0];
    if (shift == 0.0 && scale == 1.0) {
        const Layer& map = net->layers[1];
        const int w = static_cast<int>(std::min_element(map.outputs.begin(), map.outputs.end()) - map.outputs.begin());
        // A positive accept is the user's rejection distance; none rejects nothing.
        if (io.accept > kNoRejectionDistance && map.outputs[w] > io.accept) return kMissingValue;
        const int cls = ClassOfLabel(map.classLabels[w]);
        return cls ? cls : kMissingValue;
    }
    // A Kohonen output's scale and shift carry k and l of the vote.
    return CaseDecodeNominalGroup(WholeSetting(scale), WholeSetting(shift));
}

void CaseDecodeOutputs(double* outputs, double* values, const IoRecord& io)
{
    io.outputNormalisation->function(outputs, io.outputUnits);
    int u = 0;
    for (int j = 0; j < io.outputs; ++j) {
        const int v = io.inputs + j;
        const int conv = io.ConversionOf(v);
        if (conv == kConvOneOfN) {
            const int n = io.NominalCount(v);
            values[j] = ClassWinnerOfIo(io, outputs + u, n);
            u += n;
        } else if (conv == kConvTwoState) {
            values[j] = CaseDecodeTwoState(io, outputs[u]);
            u += 1;
        } else if (conv == kConvKohonen) {
            values[j] = CaseDecodeKohonen(io, outputs);  // the map has no unit for it
        } else {
            const double x = DecodeNumeric(outputs[u], io.scale[v], io.shift[v]);
            values[j] = io.NominalCount(v) == 0 ? x : CaseDecodeRounded(io, x, j);
            u += 1;
        }
    }
}
