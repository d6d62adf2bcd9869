#pragma once
// The working file a session left behind, read back for the recovery. One
// whose index cannot be read (cut short, its index offset or
// count damaged) still holds its networks: the records lie one after another
// from the first record's offset, with the older indexes that were stored
// between them. The entries are rebuilt from those records.
#include <memory>
#include <string>

#include "files/netbank_index.h"

// While one lives, the reports of reads stay unshown: a damaged record of
// a left-over file is no error of this session.
class NetbankQuietReads {
public:
    NetbankQuietReads();
    ~NetbankQuietReads();
    NetbankQuietReads(const NetbankQuietReads&) = delete;
    NetbankQuietReads& operator=(const NetbankQuietReads&) = delete;

private:
    int saved_;
};

// Reads the index of a working file another session left: its records may
// lie in any order. When the index cannot be read, the entries are those of
// every whole record, in file order, each with its exact byte range and the
// fields (errors, serial, texts) the last older index holding it gave, else
// those its network shows; the append offset then lies behind the last whole
// record or index. Null, with no message, when the file is no working file
// or holds nothing readable.
std::unique_ptr<NetbankIndex> NetbankReadWorkFile(const std::string& fileName);
// Whether the file is a working file that holds at least one network.
int NetbankWorkFileHoldsNetworks(const std::string& fileName);
