#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/case_pipeline.h"
#include "engine/forward_pass.h"
#include "engine/report.h"

namespace {

std::vector<double> gCaseTargets;  // coded targets of the case being measured, kept between cases

// Encodes, runs and decodes; returns NetForward's finiteness verdict.
int RunAndDecode(Network& net, const double* caseVector, double* values)
{
    CaseEncodeInputs(caseVector, net.layers[0].outputs.data(), net.io);
    const int finite = NetForward(net);
    gDecodeNetwork = &net;
    CaseDecodeOutputs(net.OutputLayer().outputs.data(), values, net.io);
    return finite;
}

} // namespace

int NetRunCase(Network& net, const double* caseVector, double* values)
{
    return RunAndDecode(net, caseVector, values) ? 1 : ReportNonFiniteValue();
}

int NetRunCaseError(Network& net, const double* caseVector, double* values, double* error)
{
    *error = 0.0;
    const int finite = RunAndDecode(net, caseVector, values);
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
