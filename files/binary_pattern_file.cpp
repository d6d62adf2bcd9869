/*
 * Saves a pattern set as one binary file and loads it back, with WriteSet and ReadSet going
 * through the same items in the same order. Array lengths come from the variable and case counts
 * in the header, so these are checked before anything is allocated. A write ends in BinClose when
 * all went well and in BinDiscard otherwise. A read that fails at any stage ends with the set
 * emptied.
 */
#include "files/binary_pattern_file.h"

#include <algorithm>
#include <new>

#include "engine/core/bin_file.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "files/binary_file_support.h"
#include "files/pattern_file_path.h"

namespace {

constexpr std::int32_t kPatternMagic[4] = {721347, 1124562, -354621, -909912};
constexpr std::int32_t kPatternVersion = 30;

// Shows the share of the cases done, only when the percentage moves.
class CaseProgress {
public:
    explicit CaseProgress(int cases) : cases_(cases) {}
    void Done(int c)
    {
        // The product is made in 64 bits: at 30 million cases, 100 * 30,000,000 would overflow an
        // int. Using c + 1 makes the last case give 100.
        const int percent = static_cast<int>(100LL * (c + 1) / cases_);
        if (percent != shown_) ProgressUpdate(shown_ = percent);
    }

private:
    // Lives as long as the object, so the braces around the row loops end this progress display
    // before the remaining items are handled.
    ProgressScope scope_;
    int cases_;
    // No percentage equals -1, so the first case is shown even when it comes to 0.
    int shown_ = -1;
};

// The vector must hold at least n values. The result is a temporary, so its data pointer may be
// used only within the calling expression, as WriteSet does.
std::vector<std::int32_t> Words(const std::vector<int>& values, int n)
{
    return std::vector<std::int32_t>(values.begin(), values.begin() + n);
}

// Each row must hold at least v values, and the names, flags and subset codes at least v or c
// entries, because the counts and not the vectors decide how much is written.
int WriteSet(const PatternSet& set)
{
    const int v = set.variables, c = set.cases;
    BinBlock header = NewBinBlock();
    std::copy(std::begin(kPatternMagic), std::end(kPatternMagic), header.begin());
    header[4] = kPatternVersion;
    header[5] = v;
    header[6] = c;
    header[7] = set.inputs;
    header[8] = set.outputs;
    header[9] = set.training;
    header[10] = set.verification;
    header[11] = set.test;
    int ok = BinWriteBlock(header);
    {
        CaseProgress progress(c);
        for (int i = 0; i < c && ok; ++i) {
            ok = BinWriteDoubles(set.rows[i].data(), v);
            progress.Done(i);
        }
    }
    ok = ok && BinWriteInts(Words(set.inputFlags, v).data(), v) && BinWriteInts(Words(set.outputFlags, v).data(), v) &&
         BinWriteInts(Words(set.subsetCodes, c).data(), c);
    ok = ok && BinWriteStringArray(set.names.data(), v) && BinWriteStringArray(set.caseNames.data(), c);
    // Written before the lists so that the reader knows their lengths. A variable with a count of
    // 0 has no list in the file.
    std::vector<std::int32_t> counts(static_cast<std::size_t>(v));
    for (int i = 0; i < v; ++i) counts[i] = set.NominalCount(i);
    ok = ok && BinWriteInts(counts.data(), v);
    for (int i = 0; i < v && ok; ++i)
        if (counts[i] > 0) ok = BinWriteStringArray(set.nominalLists[i]);
    return ok;
}

void ReadInts(std::vector<int>& field, int n)
{
    BinRequire(BinCanHold(n, 4));
    std::vector<std::int32_t> words(static_cast<std::size_t>(n));
    BinRequire(BinReadInts(words.data(), n));
    field.assign(words.begin(), words.end());
}

void ReadStrings(std::vector<std::string>& texts, int n)
{
    BinRequire(BinCanHold(n, 4) && BinReadStringArray(texts, n));
}

int CountOf(const std::vector<int>& values, int code)
{
    return static_cast<int>(std::count(values.begin(), values.end(), code));
}

// The counts in the header are what every part of the program relies on,
// so they must agree with the roles and subsets the file stores.
void CheckCounts(const PatternSet& set, const BinBlock& header)
{
    for (const std::vector<int>* flags : {&set.inputFlags, &set.outputFlags})
        BinRequire(std::all_of(flags->begin(), flags->end(), [](int f) { return f == 0 || f == 1; }));
    BinRequire(std::all_of(set.subsetCodes.begin(), set.subsetCodes.end(),
                           [](int s) { return s >= kSubsetTraining && s <= kSubsetIgnored; }));
    // The flags are known to be 0 or 1 by now, so counting the ones gives the number of variables
    // in each role: flags 1, 1, 0 need a header count of 2.
    BinRequire(header[7] == CountOf(set.inputFlags, 1) && header[8] == CountOf(set.outputFlags, 1));
    // Cases with kSubsetIgnored have no count in the header, so the three numbers may add up to
    // less than the number of cases.
    BinRequire(header[9] == CountOf(set.subsetCodes, kSubsetTraining) &&
               header[10] == CountOf(set.subsetCodes, kSubsetVerification) &&
               header[11] == CountOf(set.subsetCodes, kSubsetTest));
}

int ReadSet(PatternSet& set)
{
    BinBlock header;
    BinRequire(BinReadBlock(header));
    // Returns 0 instead of throwing, so that a file of another kind gets its own message and not
    // the one for damage.
    if (!std::equal(std::begin(kPatternMagic), std::end(kPatternMagic), header.begin())) {
        ShowErrorMsg(44);
        return 0;
    }
    const int v = header[5], c = header[6];
    // The rows alone take c x v doubles of the file.
    BinRequire(v >= 1 && c >= 1 && BinCanHold(static_cast<std::int64_t>(v) * c, 8));
    set.variables = v;
    set.cases = c;
    set.inputs = header[7];
    set.outputs = header[8];
    set.training = header[9];
    set.verification = header[10];
    set.test = header[11];
    // Gets its sizes from the set, so variables and cases must be stored first. The rows are
    // filled in place below.
    if (!PatAllocArrays(set)) return 0;
    {
        CaseProgress progress(c);
        for (int i = 0; i < c; ++i) {
            BinReadFiniteDoubles(set.rows[i].data(), v);
            progress.Done(i);
        }
    }
    ReadInts(set.inputFlags, v);
    ReadInts(set.outputFlags, v);
    ReadInts(set.subsetCodes, c);
    // Placed as soon as both flag arrays and the subset codes are in, so that disagreeing counts
    // stop the read before the names.
    CheckCounts(set, header);
    ReadStrings(set.names, v);
    ReadStrings(set.caseNames, c);
    std::vector<int> counts;
    ReadInts(counts, v);
    for (int i = 0; i < v; ++i) {
        BinRequire(counts[i] >= 0);
        if (counts[i] > 0) ReadStrings(set.nominalLists[i], counts[i]);
    }
    // Comes last because it takes the whole set, with the rows and the nominal lists both filled.
    BinRequire(PatNominalCodesFit(set) == 1);
    return 1;
}

}  // namespace

int PatWriteBinary(const PatternSet* set, const std::string& fileName)
{
    // The null test comes first, so a null set never opens the output file.
    if (!set || !BinOpenWrite(fileName)) return 0;
    int ok = 0;
    try {
        ok = WriteSet(*set);
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes an ordinary failure here, so that it too reaches
        // BinDiscard below.
        ok = 0;
    }
    if (!ok) {
        BinDiscard();
        return 0;
    }
    // Closing can still fail, so its result decides whether the write succeeded.
    return BinClose();
}

namespace {

// Closes the file read on every way out, also when the report of a failure
// runs out of memory itself, so that the next read finds its slot free.
struct ReadFileCloser {
    ~ReadFileCloser() { BinDiscard(); }
};

}  // namespace

int PatReadBinary(PatternSet& set)
{
    const ProgressScope progress;
    int ok = 0;
    if (!BinOpenRead(gPatternFilePath)) {
        ShowErrorMsg(143);
    } else {
        // Declared outside the try block, so the file is still open while a handler shows its
        // message and is closed on leaving this branch.
        const ReadFileCloser closer;
        try {
            ok = ReadSet(set);
        } catch (const BinDamaged&) {
            ShowErrorMsg(333);
        } catch (const std::bad_alloc&) {
            ReportOutOfMemory();
        }
    }
    // Also runs when the file could not be opened, so whatever the caller's set held before is
    // lost on every failure.
    if (!ok) set = PatternSet{};
    return ok;
}
