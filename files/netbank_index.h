#pragma once
// The network set in memory: its index of set-wide fields and per-entry
// arrays. The networks themselves lie as binary network records in the
// set's working file, at the offsets the index holds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The most entries a set may be given room for: far beyond any set a user
// keeps, and small enough that a damaged file cannot claim all memory.
inline constexpr int kNetbankMaxCapacity = 100000;
// Room the next serial of a set file must leave: far more networks than any
// session adds to one set.
inline constexpr int kNetbankMaxSerials = 1 << 30;
// The capacity of a new set.
inline constexpr int kNetbankNewCapacity = 30;

struct NetbankIndex {
    int capacity = 0;
    int count = 0;       // entries 0 .. count - 1 are in use
    int current = 0;     // 1-based current entry, 0 = none
    int nextSerial = 1;  // serial of the next network added
    int whenFull = 0;    // when-full policy, 0 to 3
    int informWhenFull = 0;
    // Per entry, capacity + 1 slots: the last is the work slot that holds a
    // candidate while the when-full policy decides.
    std::vector<int> type;
    std::vector<int> inputs;
    std::vector<int> hidden1;  // units of layer 1 of a network of 3 or more layers, else 0
    std::vector<int> hidden2;  // units of layer 2 of a network of 4 or more layers, else 0
    std::vector<int> serial;
    std::vector<int> locked;
    std::vector<double> trainingError;
    std::vector<double> verificationError;  // exactly 0 = the network has none
    std::vector<double> testError;
    std::vector<double> performance1;  // training, verification, test subsets
    std::vector<double> performance2;
    std::vector<double> performance3;
    // Per entry, capacity + 2 slots; an empty text stands for none.
    std::vector<std::string> description;
    std::vector<std::string> note;
    // Byte range of each entry's record in the working file.
    std::vector<std::int64_t> startOffset;
    std::vector<std::int64_t> endOffset;
    std::int64_t appendOffset = 0;  // where the next record is written
};

// A new index for the capacity: count 0, current 0, next serial 1, every
// per-entry array sized and zeroed, texts empty. The when-full fields are the
// caller's. Null when memory runs out or the capacity is outside 1 ..
// kNetbankMaxCapacity (no message).
std::unique_ptr<NetbankIndex> NetbankIndexAlloc(int capacity);
// Sizes every per-entry array for the capacity (capacity + 1 slots, texts
// capacity + 2), keeping what the slots held and clearing new ones. Throws
// std::bad_alloc, leaving the index as it was.
void NetbankIndexSize(NetbankIndex& set, int capacity);
// Releases an index; null is ignored.
void NetbankIndexFree(std::unique_ptr<NetbankIndex>& set);

// The current network set; null when none is open.
extern std::unique_ptr<NetbankIndex> gCurrentNetbank;
// The name of the working file, a temporary file made at start-up.
extern std::string gNetbankWorkFile;
