/*
 * Allocates and resizes the in-memory index and defines the globals for the open set and its
 * working file. NetbankIndexAlloc starts from an empty index and lets NetbankIndexSize give it its
 * slots.
 */
#include "files/netbank_index.h"

#include <new>

std::unique_ptr<NetbankIndex> gCurrentNetbank;
std::string gNetbankWorkFile;

void NetbankIndexSize(NetbankIndex& set, int capacity)
{
    // Resizing works on a copy, so running out of memory partway leaves the caller's index
    // unchanged.
    NetbankIndex sized = set;
    const std::size_t slots = static_cast<std::size_t>(capacity) + 1;
    for (std::vector<int>* field :
         {&sized.type, &sized.inputs, &sized.hidden1, &sized.hidden2, &sized.serial, &sized.locked})
        field->resize(slots, 0);
    for (std::vector<double>* field : {&sized.trainingError, &sized.verificationError, &sized.testError,
                                       &sized.performance1, &sized.performance2, &sized.performance3})
        field->resize(slots, 0.0);
    for (std::vector<std::int64_t>* field : {&sized.startOffset, &sized.endOffset}) field->resize(slots, 0);
    // A capacity of 30 gives 31 number slots and 32 text slots.
    sized.description.resize(slots + 1);
    sized.note.resize(slots + 1);
    sized.capacity = capacity;
    set = std::move(sized);
}

std::unique_ptr<NetbankIndex> NetbankIndexAlloc(int capacity)
{
    if (capacity < 1 || capacity > kNetbankMaxCapacity) return nullptr;
    try {
        auto set = std::make_unique<NetbankIndex>();
        NetbankIndexSize(*set, capacity);
        return set;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void NetbankIndexFree(std::unique_ptr<NetbankIndex>& set) { set.reset(); }
