#pragma once
// The out-of-memory boundary of a handler: an allocation that fails inside
// is reported with message 20 instead of leaving the handler.
#include <new>

#include "engine/core/report.h"

template <class Body>
void RunReportingMemory(Body body)
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    }
}
