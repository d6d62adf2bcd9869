/*
 * Recovers the index of a working file left on disk. The header gives an index offset, and an
 * index that can be read there is returned as it stands. Otherwise the file is walked from the
 * first record on, and the shapes, byte ranges and older indexes met on the way are gathered into
 * a scan, from which a new index is built after the file is closed. The Bin functions work on one
 * open file, and its position after a read tells where that item ended.
 */
#include "files/netbank_work_file.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/core/bin_file.h"
#include "engine/core/report.h"
#include "engine/network/network.h"
#include "files/binary_network_record.h"
#include "files/netbank_file.h"

// The earlier value is kept rather than assumed, so guards can nest: each puts back what it found.
NetbankQuietReads::NetbankQuietReads() : saved_(gInteractive) { gInteractive = 0; }
NetbankQuietReads::~NetbankQuietReads() { gInteractive = saved_; }

namespace {

struct FoundRecord {
    std::int64_t start = 0, end = 0;
    int type = 0, inputs = 0, hidden1 = 0, hidden2 = 0;
};

struct Scan {
    std::vector<FoundRecord> records;
    std::vector<std::unique_ptr<NetbankIndex>> indexes;  // in file order
    std::int64_t end = kNetbankFirstRecord;
};

// Walks the open file from the first record on, record by record, over the
// older indexes between them, up to the first bytes that are neither.
void Walk(Scan& scan)
{
    std::int64_t at = kNetbankFirstRecord;
    while (static_cast<int>(scan.records.size()) < kNetbankMaxCapacity) {
        if (std::unique_ptr<Network> net = NetReadBinary(at)) {
            const std::int64_t end = BinTell();
            // An end that does not lie beyond the start would make the loop read the same place
            // again and again.
            if (end <= at) break;
            const int layers = net->LayerCount();
            scan.records.push_back({at, end, net->type, net->io.inputs, layers >= 3 ? net->layers[1].units : 0,
                                    layers >= 4 ? net->layers[2].units : 0});
            at = end;
            continue;
        }
        // What does not read as a network may be an older index at the same offset; without one,
        // the end equals the start and the walk stops.
        std::unique_ptr<NetbankIndex> index = NetbankReadWorkIndexAt(at);
        const std::int64_t end = index ? BinTell() : at;
        if (end <= at) break;
        scan.indexes.push_back(std::move(index));
        at = end;
    }
    scan.end = at;
}

void CopyEntry(const NetbankIndex& from, int k, NetbankIndex& to, int i)
{
    to.serial[i] = from.serial[k];
    to.locked[i] = from.locked[k];
    to.trainingError[i] = from.trainingError[k];
    to.verificationError[i] = from.verificationError[k];
    to.testError[i] = from.testError[k];
    to.performance1[i] = from.performance1[k];
    to.performance2[i] = from.performance2[k];
    to.performance3[i] = from.performance3[k];
    to.description[i] = from.description[k];
    to.note[i] = from.note[k];
}

// The last older index with an entry for the record that starts there; -1 when none.
int DescribedIn(const NetbankIndex& index, std::int64_t start)
{
    // Entry 0 is a valid find, so the result has to be tested with >= 0, not for truth.
    for (int k = 0; k < index.count; ++k)
        if (index.startOffset[k] == start) return k;
    return -1;
}

std::unique_ptr<NetbankIndex> Rebuild(const Scan& scan)
{
    const int count = static_cast<int>(scan.records.size());
    const NetbankIndex* last = scan.indexes.empty() ? nullptr : scan.indexes.back().get();
    std::unique_ptr<NetbankIndex> set =
        NetbankIndexAlloc(std::max({count, kNetbankNewCapacity, last ? last->capacity : 0}));
    if (!set) return nullptr;
    set->whenFull = last ? last->whenFull : 0;
    set->informWhenFull = last ? last->informWhenFull : 1;
    int serial = 0;
    for (int i = 0; i < count; ++i) {
        const FoundRecord& r = scan.records[i];
        set->type[i] = r.type;
        set->inputs[i] = r.inputs;
        set->hidden1[i] = r.hidden1;
        set->hidden2[i] = r.hidden2;
        set->startOffset[i] = r.start;
        set->endOffset[i] = r.end;
        // Zero stands for "not described"; the second loop below looks for it.
        set->serial[i] = 0;
        // Goes from the last index in the file to the first and stops at the first match, so the
        // latest stored errors and texts win.
        for (auto index = scan.indexes.rbegin(); index != scan.indexes.rend(); ++index)
            if (const int k = DescribedIn(**index, r.start); k >= 0) {
                CopyEntry(**index, k, *set, i);
                break;
            }
        serial = std::max(serial, set->serial[i]);
    }
    // A record no index described gets a serial after every one given.
    for (int i = 0; i < count; ++i)
        if (set->serial[i] <= 0) set->serial[i] = ++serial;
    // With described serials 4 and 7 and one undescribed record, that record gets 8 and the next
    // serial is 9, or the last index's own next serial if that is higher.
    set->nextSerial = std::max(serial + 1, last ? last->nextSerial : 1);
    set->count = count;
    // One past the last entry, so none of the rebuilt entries is marked as current.
    set->current = count;
    set->appendOffset = scan.end;
    return set;
}

}  // namespace

std::unique_ptr<NetbankIndex> NetbankReadWorkFile(const std::string& fileName)
{
    const NetbankQuietReads quiet;
    if (!BinOpenRead(fileName)) return nullptr;
    BinBlock header;
    std::int32_t indexOffset = 0;
    std::unique_ptr<NetbankIndex> set;
    Scan scan;
    if (BinReadBlock(header) && NetbankMagicMatches(header) && header[4] <= kNetbankVersion) {
        if (BinReadInts(&indexOffset, 1)) set = NetbankReadWorkIndexAt(indexOffset);
        try {
            if (!set) Walk(scan);
        } catch (const std::bad_alloc&) {
            // What was found so far is offered.
        }
    }
    BinClose();
    if (set || scan.records.empty()) return set;
    try {
        return Rebuild(scan);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int NetbankWorkFileHoldsNetworks(const std::string& fileName)
{
    const std::unique_ptr<NetbankIndex> set = NetbankReadWorkFile(fileName);
    return set && set->count > 0 ? 1 : 0;
}
