#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/cases/case_block.h"
#include "engine/cases/case_pipeline.h"
#include "engine/core/report.h"
#include "engine/network/forward_pass.h"

namespace {

std::vector<double> gCaseTargets;  // coded targets of the case being measured, kept between cases

// Decodes the outputs the network holds; returns the forward pass's verdict.
int Decode(Network& net, int finite, double* values)
{
    gDecodeNetwork = &net;
    CaseDecodeOutputs(net.OutputLayer().outputs.data(), values, net.io);
    return finite;
}

// Encodes, runs and decodes; returns NetForward's finiteness verdict.
int RunAndDecode(Network& net, const double* caseVector, double* values)
{
    CaseEncodeInputs(caseVector, net.layers[0].outputs.data(), net.io);
    return Decode(net, NetForward(net), values);
}

// The case's error from the decoded outputs the network holds.
int MeasureError(Network& net, int finite, const double* caseVector, double* error)
{
    double e;
    if (net.errorFunction == &gErrorTable[kErrKohonen]) {
        e = net.errorFunction->function(net, caseVector);
    } else {
        // The error reads one target per output unit; units beyond the coded
        // targets (a map measured by a non-map error) compare with 0.
        const std::size_t n = std::max(net.io.outputUnits, net.OutputLayer().units);
        try {
            if (gCaseTargets.size() < n) gCaseTargets.resize(n);
        } catch (const std::bad_alloc&) {
            ShowErrorMsg(20);
            return 0;
        }
        std::fill(gCaseTargets.begin() + net.io.outputUnits, gCaseTargets.begin() + n, 0.0);
        CaseEncodeTargets(caseVector + net.io.inputs * net.io.steps, gCaseTargets.data(), net.io);
        e = net.errorFunction->function(net, gCaseTargets.data());
    }
    *error = e;
    if (!finite || !std::isfinite(e)) return ReportNonFiniteValue();
    return 1;
}

}  // namespace

int NetRunCase(Network& net, const double* caseVector, double* values)
{
    return RunAndDecode(net, caseVector, values) ? 1 : ReportNonFiniteValue();
}

int NetRunCaseError(Network& net, const double* caseVector, double* values, double* error)
{
    *error = 0.0;
    const int finite = RunAndDecode(net, caseVector, values);
    return MeasureError(net, finite, caseVector, error);
}

void NetRunCaseBlock(Network& net, CaseBlock& block, const double* caseVectors, std::size_t stride, int count)
{
    block.count = count;
    for (int b = 0; b < count; ++b) CaseEncodeInputs(caseVectors + b * stride, block.Row(0, b), net.io);
    NetForwardBlock(net, block);
}

int NetFinishBlockCase(Network& net, const CaseBlock& block, int b, double* values)
{
    CaseBlockUnitsToNetwork(block, b, net);
    return Decode(net, block.finite[b], values) ? 1 : ReportNonFiniteValue();
}

int NetFinishBlockCaseError(Network& net, const CaseBlock& block, int b, const double* caseVector, double* values,
                            double* error)
{
    *error = 0.0;
    CaseBlockUnitsToNetwork(block, b, net);
    const int finite = Decode(net, block.finite[b], values);
    return MeasureError(net, finite, caseVector, error);
}
