/*
 * Writes and reads network-set files, all through the one current binary file. NetbankWriteFile
 * puts down the header and a blank index offset, copies the records from the source file, adds the
 * index and then goes back to fill in the offset. Reading follows that offset to the index, checks
 * the index while loading it and derives where each record ends. A damaged value is thrown as
 * BinDamaged inside ReadIndexAt and turned into null by the functions that call it.
 * NetbankStoreIndex updates the index of a working file without copying records.
 */
#include "files/netbank_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>

#include "engine/core/bin_file.h"
#include "engine/core/report.h"
#include "engine/network/net_types.h"

namespace {

// Offsets are stored as 32-bit words, so a set file ends before 2 GB.
bool FitsWord(std::int64_t offset) { return offset >= 0 && offset <= INT32_MAX; }

int WriteIntField(const std::vector<int>& field, int count)
{
    std::vector<std::int32_t> words(field.begin(), field.begin() + count);
    return BinWriteInts(words.data(), count);
}

int WriteTexts(const std::vector<std::string>& texts, int count) { return BinWriteStringArray(texts.data(), count); }

// Copies the records in entry order, whatever their order in the source, so the new file meets the
// rising offsets that NetbankReadIndex demands. The new offsets go to the index writer in starts,
// and the set keeps its own, which still describe the source.
int WriteRecords(const NetbankIndex& set, const std::string& sourceName, std::int64_t& indexOffset)
{
    std::vector<std::int64_t> starts(static_cast<std::size_t>(set.count));
    if (!BinOpenSource(sourceName)) return 0;
    int ok = 1;
    for (int i = 0; i < set.count && ok; ++i) {
        starts[i] = BinTell();
        ok = FitsWord(starts[i]) && BinCopyRange(set.startOffset[i], set.endOffset[i]);
    }
    BinCloseSource();
    indexOffset = BinTell();
    return ok && FitsWord(indexOffset) && NetbankWriteIndex(set, starts);
}

void ReadWords(std::vector<std::int32_t>& words, int count)
{
    // The count is tested against the file before the vector is sized, so a damaged count is
    // refused instead of taking memory.
    BinRequire(BinCanHold(count, 4));
    words.assign(static_cast<std::size_t>(count), 0);
    BinRequire(BinReadInts(words.data(), count));
}

void ReadIntField(std::vector<int>& field, int count)
{
    std::vector<std::int32_t> words;
    ReadWords(words, count);
    std::copy(words.begin(), words.end(), field.begin());
}

void ReadDoubleField(std::vector<double>& field, int count)
{
    BinRequire(BinCanHold(count, 8) && BinReadDoubles(field.data(), count));
}

void ReadTexts(std::vector<std::string>& field, int count)
{
    std::vector<std::string> texts;
    BinRequire(BinCanHold(count, 4) && BinReadStringArray(texts, count));
    // Moved one by one instead of swapping the vectors, so the field keeps its extra slots beyond
    // count.
    for (int i = 0; i < count; ++i) field[i] = std::move(texts[i]);
}

// In a working file the records lie in the order they were written, not in
// that of the entries (a replaced or sorted entry points elsewhere): each
// record ends where the next one in the file begins, the last at the index.
void TakeRecordsInAnyOrder(NetbankIndex& set, const std::vector<std::int32_t>& starts, std::int64_t indexOffset)
{
    const int n = set.count;
    std::vector<std::int64_t> sorted(starts.begin(), starts.end());
    std::sort(sorted.begin(), sorted.end());
    // Two entries with one start would claim the same record.
    BinRequire(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    for (int i = 0; i < n; ++i) {
        const std::int64_t start = starts[i];
        // Starts 500, 132 and 300 with the index at 700 give the ends 700, 300 and 500. Bytes that
        // no entry points to count as the tail of the record before them.
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), start);
        BinRequire(start >= kNetbankFirstRecord && start < indexOffset);
        set.startOffset[i] = start;
        set.endOffset[i] = next == sorted.end() ? indexOffset : *next;
    }
}

// Reads the arrays in exactly the order NetbankWriteIndex writes them, so a change to one needs
// the same change in the other. The set must already be sized for count entries.
void ReadEntries(NetbankIndex& set, std::int64_t indexOffset, bool anyOrder)
{
    const int n = set.count;
    if (n == 0) return;
    // Per entry: seven words and six doubles, then two text lengths.
    BinRequire(BinCanHold(n, 7 * 4 + 6 * 8 + 2 * 4));
    std::vector<std::int32_t> starts;
    ReadWords(starts, n);
    if (anyOrder) TakeRecordsInAnyOrder(set, starts, indexOffset);
    for (int i = 0; i < n && !anyOrder; ++i) {
        // Each record lies behind the one before it and ahead of the index.
        const std::int64_t start = starts[i];
        const std::int64_t end = i + 1 < n ? starts[i + 1] : indexOffset;
        BinRequire(start >= kNetbankFirstRecord && start < end);
        set.startOffset[i] = start;
        set.endOffset[i] = end;
    }
    for (std::vector<int>* field : {&set.type, &set.serial, &set.locked, &set.inputs, &set.hidden1, &set.hidden2})
        ReadIntField(*field, n);
    for (int i = 0; i < n; ++i) {
        BinRequire(set.type[i] >= 0 && set.type[i] < kNetTypeCount);
        BinRequire(set.inputs[i] >= 0 && set.hidden1[i] >= 0 && set.hidden2[i] >= 0);
    }
    for (std::vector<double>* field : {&set.trainingError, &set.verificationError, &set.testError, &set.performance1,
                                       &set.performance2, &set.performance3})
        ReadDoubleField(*field, n);
    ReadTexts(set.note, n);
    ReadTexts(set.description, n);
}

}  // namespace

// The offsets come separately because they belong to the file being written: NetbankWriteFile
// passes those of the copies, NetbankStoreIndex the set's own. Ends are not stored, as the reader
// derives them from the starts. startOffsets needs at least count elements and may be empty for an
// empty set.
int NetbankWriteIndex(const NetbankIndex& set, const std::vector<std::int64_t>& startOffsets)
{
    BinBlock block = NewBinBlock();
    block[0] = set.capacity;
    block[1] = set.count;
    block[2] = set.current;
    block[3] = set.nextSerial;
    block[4] = set.whenFull;
    block[5] = set.informWhenFull;
    if (!BinWriteBlock(block)) return 0;
    const int n = set.count;
    if (n == 0) return 1;
    try {
        std::vector<std::int32_t> starts(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (!FitsWord(startOffsets[i])) return 0;
            starts[i] = static_cast<std::int32_t>(startOffsets[i]);
        }
        int ok = BinWriteInts(starts.data(), n);
        for (const std::vector<int>* field :
             {&set.type, &set.serial, &set.locked, &set.inputs, &set.hidden1, &set.hidden2})
            ok = ok && WriteIntField(*field, n);
        for (const std::vector<double>* field : {&set.trainingError, &set.verificationError, &set.testError,
                                                 &set.performance1, &set.performance2, &set.performance3})
            ok = ok && BinWriteDoubles(field->data(), n);
        return ok && WriteTexts(set.note, n) && WriteTexts(set.description, n);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
}

std::int64_t NetbankWriteFile(const NetbankIndex& set, const std::string& fileName, const std::string& sourceName)
{
    if (!BinOpenWrite(fileName)) return 0;
    BinBlock header = NewBinBlock();
    for (int i = 0; i < 4; ++i) header[i] = kNetbankMagic[i];
    header[4] = kNetbankVersion;
    // The index offset is known only after the records are copied, so a zero holds its place in
    // bytes 128 to 131.
    const std::int32_t placeholder = 0;
    int ok = BinWriteBlock(header) && BinWriteInts(&placeholder, 1);
    // For an empty set this is already the index offset, 132; its index block brings the file to
    // 260 bytes.
    std::int64_t indexOffset = BinTell();
    try {
        if (ok && set.count == 0) ok = NetbankWriteIndex(set, {});
        else if (ok) ok = WriteRecords(set, sourceName, indexOffset);
    } catch (const std::bad_alloc&) {
        // Memory may run out in WriteRecords before it reaches its own close of the source.
        BinCloseSource();
        ReportOutOfMemory();
        ok = 0;
    }
    const std::int32_t offsetWord = static_cast<std::int32_t>(indexOffset);
    // The range test comes before the write, so a word cut short by the cast never reaches the
    // file.
    ok = ok && FitsWord(indexOffset) && BinSeek(kNetbankFirstRecord - 4) && BinWriteInts(&offsetWord, 1);
    if (!ok) {
        BinDiscard();
        return 0;
    }
    // Real index offsets start at 132, which leaves 0 free to mean failure; a failed close counts
    // as one.
    return BinClose() ? indexOffset : 0;
}

namespace {

// The index at the offset of the current binary file; throws BinDamaged or
// std::bad_alloc.
std::unique_ptr<NetbankIndex> ReadIndexAt(std::int64_t offset, bool anyOrder)
{
    BinBlock block;
    BinRequire(offset >= kNetbankFirstRecord && BinSeek(offset) && BinReadBlock(block));
    const int capacity = block[0], count = block[1];
    BinRequire(capacity >= 1 && capacity <= kNetbankMaxCapacity && count >= 0 && count <= capacity);
    BinRequire(block[2] >= 0 && block[2] <= count && block[4] >= 0 && block[4] <= 3);
    // Serials count up from the next one for every network added, so one
    // near the top of the range would overflow.
    BinRequire(block[3] >= 0 && block[3] <= INT32_MAX - kNetbankMaxSerials);
    std::unique_ptr<NetbankIndex> set = NetbankIndexAlloc(capacity);
    // The capacity has passed the check above, so null can only mean that memory ran out.
    if (!set) throw std::bad_alloc();
    set->count = count;
    set->current = block[2];
    // At most 1073741823 here, so 1073741824 more serials still fit in an int.
    set->nextSerial = block[3];
    set->whenFull = block[4];
    set->informWhenFull = block[5];
    ReadEntries(*set, offset, anyOrder);
    set->appendOffset = offset;
    return set;
}

}  // namespace

std::unique_ptr<NetbankIndex> NetbankReadWorkIndexAt(std::int64_t offset)
{
    try {
        return ReadIndexAt(offset, true);
    } catch (const BinDamaged&) {
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

std::unique_ptr<NetbankIndex> NetbankReadIndex(std::int64_t offset)
{
    try {
        return ReadIndexAt(offset, false);
    } catch (const BinDamaged&) {
        ShowErrorMsg(323);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    }
    return nullptr;
}

std::unique_ptr<NetbankIndex> NetbankReadFile(const std::string& fileName)
{
    if (!BinOpenRead(fileName)) {
        ShowErrorMsg(90);
        return nullptr;
    }
    std::unique_ptr<NetbankIndex> set;
    BinBlock header;
    std::int32_t indexOffset = 0;
    // The tests run in file order and the first that fails gives the message, leaving the set
    // null. A lower version number than the current one is accepted.
    if (!BinReadBlock(header)) ShowErrorMsg(323);
    else if (!NetbankMagicMatches(header)) ShowErrorMsg(110);
    else if (header[4] > kNetbankVersion) ShowErrorMsg(111);
    else if (!BinReadInts(&indexOffset, 1)) ShowErrorMsg(323);
    else set = NetbankReadIndex(indexOffset);
    BinClose();
    return set;
}

std::unique_ptr<NetbankIndex> NetbankLoadIntoWorkFile(const std::string& fileName, const std::string& workFile)
{
    std::unique_ptr<NetbankIndex> set = NetbankReadFile(fileName);
    // The copy comes after the check, so a refused file leaves the working file untouched. As it
    // is a whole copy, the offsets just read hold in it too.
    if (set && !BinCopyFile(fileName, workFile)) set.reset();
    return set;
}

int NetbankStoreIndex(const NetbankIndex& set, const std::string& workFile)
{
    if (set.appendOffset < kNetbankFirstRecord || !FitsWord(set.appendOffset) || !BinOpenUpdate(workFile)) return 0;
    int ok = 0;
    try {
        ok = BinSeek(set.appendOffset) && NetbankWriteIndex(set, set.startOffset);
    } catch (const std::bad_alloc&) {
        ok = 0;
    }
    // The index is whole on disk before the header points at it.
    ok = ok && std::fflush(gBinFile) == 0;
    const std::int32_t offsetWord = static_cast<std::int32_t>(set.appendOffset);
    ok = ok && BinSeek(kNetbankFirstRecord - 4) && BinWriteInts(&offsetWord, 1);
    // BinClose stands first so that the file is closed even after a failed step.
    return BinClose() && ok;
}

std::int64_t NetbankSeekNextRecord()
{
    if (!gBinFile || std::fseek(gBinFile, 0, SEEK_END) != 0) return -1;
    return BinTell();
}
