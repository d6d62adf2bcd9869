#include "engine/network/network_copy.h"

#include <new>

#include "engine/core/report.h"

// Every owned array of the records is a value member, and the output parts
// of the conversion record are found from its own arrays, so the copy
// constructor is already the deep copy.
std::unique_ptr<Network> NetDuplicate(const Network* net)
{
    if (!net) return nullptr;
    try {
        return std::make_unique<Network>(*net);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return nullptr;
    }
}
