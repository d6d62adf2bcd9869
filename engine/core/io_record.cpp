/*
 * Sizes and releases the arrays of a conversion record together, so that a failed allocation
 * leaves them all empty rather than some sized and some not. The counts must be set beforehand: 3
 * inputs, 1 output and 5 + 1 units give 4 entries per variable array and 6 substitutes.
 */
#include "engine/core/io_record.h"

#include <new>

#include "engine/core/report.h"

namespace {

template <class T>
void Release(std::vector<T>& v)
{
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<T>().swap(v);
}

}  // namespace

int NetIoAllocArrays(IoRecord& io)
{
    const int variables = io.inputs + io.outputs;
    const int units = io.inputUnits + io.outputUnits;
    // A block sized from a count of 0 has always been a failure.
    if (variables <= 0 || units <= 0 || io.inputs < 0 || io.outputs < 0) {
        // One side may be 0 as long as the sum is positive.
        NetIoFree(io);
        ReportOutOfMemory();
        return 0;
    }
    try {
        io.scale.assign(variables, 0.0);
        io.shift.assign(variables, 0.0);
        io.conversion.assign(variables, 0.0);
        io.missingPolicy.assign(variables, 0.0);
        io.parameter1.assign(variables, 0.0);
        io.parameter2.assign(variables, 0.0);
        io.substitutes.assign(units, 0.0);
        io.names.assign(variables, std::string());
        io.nominalValues.assign(variables, std::vector<std::string>());
    } catch (const std::bad_alloc&) {
        // Arrays assigned before the throw are released first, so their memory is free again when
        // the report runs.
        NetIoFree(io);
        ReportOutOfMemory();
        return 0;
    }
    return 1;
}

void NetIoFree(IoRecord& io)
{
    Release(io.scale);
    Release(io.shift);
    Release(io.conversion);
    Release(io.missingPolicy);
    Release(io.parameter1);
    Release(io.parameter2);
    Release(io.substitutes);
    Release(io.names);
    Release(io.nominalValues);
}
