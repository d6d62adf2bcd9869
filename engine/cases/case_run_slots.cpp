/*
 * Holds one pool of block scratch for the whole process, which grows to the largest count asked
 * for and never shrinks. A pass shapes its slots first and then takes them by index, as the lookup
 * checks no bounds.
 */
#include "engine/cases/case_run_slots.h"

#include <memory>
#include <new>

#include "engine/core/text_lines.h"

namespace {

// One allocation per slot, so that no two threads' scratch share a line.
std::vector<std::unique_ptr<CaseRunSlot>> gRunSlots;

}  // namespace

int CaseRunSlotsFit(const Network& net, int count, std::size_t length)
{
    try {
        while (gRunSlots.size() < static_cast<std::size_t>(count)) gRunSlots.push_back(std::make_unique<CaseRunSlot>());
        for (int s = 0; s < count; ++s) {
            CaseRunSlot& slot = *gRunSlots[static_cast<std::size_t>(s)];
            if (!CaseBlockFit(slot.block, net, false)) return 0;
            const std::size_t rows = static_cast<std::size_t>(slot.block.capacity);
            // Refilled only when the size changes, so repeated passes of one shape skip the cost
            // of writing it.
            if (slot.vectors.size() != length * rows) slot.vectors.assign(length * rows, kMissingValue);
            slot.rowOf.resize(rows, -1);
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

CaseRunSlot& CaseRunSlotAt(int slot) { return *gRunSlots[static_cast<std::size_t>(slot)]; }
