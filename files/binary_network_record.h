#pragma once
// The binary network record: one network, every double with all its bits,
// as network sets keep it in their working file and in set files. Both sides
// work on the current binary file of engine/core/bin_file.h.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/network/network.h"

// Appends the record of the network at the current position of the current
// binary file, which the caller has opened. Returns 1 when every item was
// written; 0 when a write failed or (after message 20) memory ran out. A
// null network writes nothing and gives 1.
int NetWriteBinary(const Network* net);

// Reads one record from the current binary file (opened for reading by the
// caller, who also closes it) starting at the byte offset. Counts are checked
// against the file's size and every index against its table before anything
// is sized; a record that is short, damaged or breaks the network's
// invariants is refused with message 323 (20 when memory runs out), and
// nothing of it is returned.
std::unique_ptr<Network> NetReadBinary(std::int64_t offset);

// The older single-network file: the network-set header with the type in
// word 5 and the error function in word 6, then the record from its counts
// on. Messages 90 (cannot open), 110 (not such a file), 111 (newer version),
// then those of NetReadBinary. Opens and closes the current binary file.
std::unique_ptr<Network> NetReadBinaryFileOld(const std::string& fileName);

// A diagnostic listing of the layers' thresholds and the weights from each
// previous layer, on standard output.
void DumpNetworkDescription(const Network& net);
