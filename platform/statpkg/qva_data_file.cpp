#include "platform/statpkg/qva_data_file.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "platform/services/atomic_file.h"
#include "platform/services/little_endian.h"
#include "platform/services/regular_file.h"
#include "platform/services/text_utf8.h"

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'A', 'D'};
constexpr std::int32_t kVersion = 1;
constexpr std::size_t kHeaderLength = 80;
constexpr std::size_t kShortLength = 8;
constexpr std::size_t kLongLength = 128;
constexpr std::int32_t kMaxVariables = 32767;
constexpr std::int32_t kMaxLabels = 32767;
constexpr std::int32_t kMaxCaseNameLength = 32767;
// The smallest a label takes in the file: its value and two empty texts.
constexpr std::size_t kMinLabelBytes = 8 + 4 + 4;
// The smallest a variable takes: two empty names, format, code, label count.
constexpr std::size_t kMinVariableBytes = 4 + 4 + 16 + 8 + 4;
// The most a label and a variable can take: every text at its limit.
constexpr std::uint64_t kMaxLabelBytes = 8 + 4 + kShortLength + 4 + kLongLength;
constexpr std::uint64_t kMaxVariableBytes =
    4 + kShortLength + 4 + kLongLength + 16 + 8 + 4 + kMaxLabels * kMaxLabelBytes;
// The mark and the four counts that open every file.
constexpr std::size_t kHeadBytes = 4 + 4 * 4;

// Writes the format straight to the stream through one small buffer: a save
// holds no image of the file beside the values it writes, so a large set
// takes no more memory to save than it already fills.
class StreamWriter {
public:
    explicit StreamWriter(std::FILE* file) : file_(file) {}
    void Int(std::int32_t value)
    {
        Room(4);
        PutLeInt(buffer_ + used_, value);
        used_ += 4;
    }
    void Double(double value)
    {
        Room(8);
        PutLeDouble(buffer_ + used_, value);
        used_ += 8;
    }
    void Raw(const std::string& text)
    {
        for (std::size_t at = 0; at < text.size();) {
            Room(1);
            const std::size_t n = std::min(text.size() - at, sizeof buffer_ - used_);
            std::copy_n(text.data() + at, n, buffer_ + used_);
            used_ += n;
            at += n;
        }
    }
    void Text(const std::string& text)
    {
        Int(static_cast<std::int32_t>(text.size()));
        Raw(text);
    }
    // False when any write failed.
    bool Finish()
    {
        Flush();
        return ok_;
    }

private:
    void Room(std::size_t n)
    {
        if (sizeof buffer_ - used_ < n) Flush();
    }
    void Flush()
    {
        if (used_ > 0 && std::fwrite(buffer_, 1, used_, file_) != used_) ok_ = false;
        used_ = 0;
    }
    std::FILE* file_;
    unsigned char buffer_[65536];
    std::size_t used_ = 0;
    bool ok_ = true;
};

struct Label {
    double value = 0;
    std::string text, longText;
};

struct Variable {
    std::string name, longName;
    std::int16_t format[4] = {8, 3, 0, 0};
    double missingCode = 0;
    std::vector<Label> labels;
};

struct DataFile {
    std::string path;
    bool created = false;
    std::string header;
    std::vector<Variable> variables;
    std::int32_t cases = 0;
    std::int16_t caseNameLength = 0;
    std::vector<std::string> caseNames;  // per case, blank-padded to the length
    std::vector<double> values;          // case by case, for a file made in memory

    // A file opened for reading stays open: its cases are read as they are
    // asked for, one at a time, so that no copy of its values is held.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> source{nullptr, std::fclose};
    std::int64_t valuesStart = 0;  // where the first case's values begin
    std::int32_t sourceCase = 0;   // the case the source stands at (1-based), 0 when not known
    std::vector<unsigned char> caseBytes;
    std::vector<double> caseRow;  // the values of the last case read
    std::int32_t rowCase = 0;

    // A file created to be written case by case goes to its destination as
    // its cases come, through one small buffer.
    bool streamed = false;
    plat::AtomicFileStream sink;
    std::unique_ptr<StreamWriter> writer;
    std::int32_t written = 0;  // cases written so far
    bool failed = false;
    // Memory ran out while the file was being described: a created file so
    // left is not written, as it would lack what was refused.
    bool outOfMemory = false;
};

std::vector<std::unique_ptr<DataFile>> gOpenFiles;
std::string gLastError;
int gLastOpenUnreadable = 0;
int gLastOutOfMemory = 0;

DataFile* Find(QvaHandle handle)
{
    if (handle < 1 || handle > static_cast<int>(gOpenFiles.size())) return nullptr;
    return gOpenFiles[static_cast<std::size_t>(handle - 1)].get();
}

QvaHandle Register(std::unique_ptr<DataFile> file)
{
    for (std::size_t i = 0; i < gOpenFiles.size(); ++i)
        if (!gOpenFiles[i]) {
            gOpenFiles[i] = std::move(file);
            return static_cast<QvaHandle>(i + 1);
        }
    gOpenFiles.push_back(std::move(file));
    return static_cast<QvaHandle>(gOpenFiles.size());
}

Variable* FindVariable(QvaHandle handle, std::int16_t variable)
{
    DataFile* file = Find(handle);
    if (!file || variable < 1 || variable > static_cast<int>(file->variables.size())) return nullptr;
    return &file->variables[static_cast<std::size_t>(variable - 1)];
}

bool ValidCase(const DataFile* file, std::int32_t c) { return file && c >= 1 && c <= file->cases; }

// Bytes held in memory, taken from the front.
class MemoryBytes {
public:
    MemoryBytes(const unsigned char* bytes, std::size_t size) : p_(bytes), left_(size) {}
    std::size_t Left() const { return left_; }
    bool Read(void* to, std::size_t n)
    {
        if (n > left_) return false;
        std::copy_n(p_, n, static_cast<unsigned char*>(to));
        p_ += n;
        left_ -= n;
        return true;
    }

private:
    const unsigned char* p_;
    std::size_t left_;
};

// The bytes of an open file, of which `left` remain.
class FileBytes {
public:
    FileBytes(std::FILE* file, std::uint64_t left) : file_(file), left_(left) {}
    std::size_t Left() const { return static_cast<std::size_t>(std::min<std::uint64_t>(left_, SIZE_MAX)); }
    bool Read(void* to, std::size_t n)
    {
        if (n > left_ || std::fread(to, 1, n, file_) != n) return false;
        left_ -= n;
        return true;
    }

private:
    std::FILE* file_;
    std::uint64_t left_;
};

// Reads the format's fields from its bytes; every count and length is
// checked against the bytes that are left before anything is sized from it.
template <class Source>
class FieldReader {
public:
    template <class... Args>
    explicit FieldReader(Args... args) : in_(args...)
    {
    }
    std::size_t Left() const { return in_.Left(); }
    bool Int(std::int32_t& value)
    {
        unsigned char b[4];
        if (!in_.Read(b, 4)) return false;
        value = GetLeInt(b);
        return true;
    }
    bool Double(double& value)
    {
        unsigned char b[8];
        if (!in_.Read(b, 8)) return false;
        value = GetLeDouble(b);
        return true;
    }
    bool Text(std::string& text, std::size_t limit)
    {
        std::int32_t length = 0;
        if (!Int(length) || length < 0 || static_cast<std::size_t>(length) > limit) return false;
        return Bytes(text, static_cast<std::size_t>(length));
    }
    bool Bytes(std::string& text, std::size_t n)
    {
        if (n > in_.Left()) return false;
        text.resize(n);
        return in_.Read(text.data(), n);
    }

private:
    Source in_;
};

using Cursor = FieldReader<MemoryBytes>;
using FileCursor = FieldReader<FileBytes>;

bool Fail(std::string& error, const char* why)
{
    error = why;
    return false;
}

// The mark and counts every file opens with, checked on their own so that a
// reader can refuse a file by its first bytes before it reads the rest.
struct Head {
    std::int32_t variables = 0, cases = 0, nameLength = 0;
};

bool ParseHead(const unsigned char* bytes, std::size_t size, Head& head, std::string& error)
{
    if (size < 4 || std::equal(kMagic, kMagic + 4, bytes) == false) return Fail(error, "it is not a data file");
    Cursor in(bytes + 4, size - 4);
    std::int32_t version = 0;
    if (!in.Int(version) || !in.Int(head.variables) || !in.Int(head.cases) || !in.Int(head.nameLength))
        return Fail(error, "the file ends inside its head");
    if (version != kVersion) return Fail(error, "it was written in a later format");
    if (head.variables < 1 || head.variables > kMaxVariables || head.cases < 0 || head.nameLength < 0 ||
        head.nameLength > kMaxCaseNameLength)
        return Fail(error, "its counts are out of range");
    return true;
}

// The bytes of the cases, and the most a file of this head can hold in all.
std::uint64_t CaseBytes(const Head& head)
{
    const std::uint64_t perCase =
        static_cast<std::uint64_t>(head.nameLength) + 8u * static_cast<std::uint64_t>(head.variables);
    return perCase * static_cast<std::uint64_t>(head.cases);
}

std::uint64_t MostBytes(const Head& head)
{
    return kHeadBytes + 4 + kHeaderLength + static_cast<std::uint64_t>(head.variables) * kMaxVariableBytes +
           CaseBytes(head);
}

template <class In>
bool ParseVariable(In& in, Variable& v, std::string& error)
{
    if (!in.Text(v.name, kShortLength)) return Fail(error, "a variable name is damaged");
    if (!in.Text(v.longName, kLongLength)) return Fail(error, "a long variable name is damaged");
    for (std::int16_t& f : v.format) {
        std::int32_t field = 0;
        if (!in.Int(field) || field < INT16_MIN || field > INT16_MAX) return Fail(error, "a display format is damaged");
        f = static_cast<std::int16_t>(field);
    }
    std::int32_t labels = 0;
    if (!in.Double(v.missingCode) || !in.Int(labels)) return Fail(error, "the file ends inside a variable");
    if (labels < 0 || labels > kMaxLabels || static_cast<std::size_t>(labels) > in.Left() / kMinLabelBytes)
        return Fail(error, "a label count does not fit the file");
    v.labels.resize(static_cast<std::size_t>(labels));
    for (Label& label : v.labels)
        if (!in.Double(label.value) || !in.Text(label.text, kShortLength) || !in.Text(label.longText, kLongLength))
            return Fail(error, "a value label is damaged");
    return true;
}

// The header text, the variables and the case names that follow the head;
// what is left must then be exactly the values.
template <class In>
bool ParseAfterHead(In& in, const Head& head, DataFile& file, std::string& error)
{
    const std::int32_t variables = head.variables, cases = head.cases, nameLength = head.nameLength;
    if (static_cast<std::size_t>(variables) > in.Left() / kMinVariableBytes)
        return Fail(error, "it holds fewer variables than its head says");
    if (!in.Text(file.header, kHeaderLength)) return Fail(error, "its header text is damaged");
    file.variables.resize(static_cast<std::size_t>(variables));
    for (Variable& v : file.variables)
        if (!ParseVariable(in, v, error)) return false;
    if (CaseBytes(head) != in.Left()) return Fail(error, "its cases do not fill the file as its head says");
    file.cases = cases;
    file.caseNameLength = static_cast<std::int16_t>(nameLength);
    if (nameLength > 0) {
        file.caseNames.resize(static_cast<std::size_t>(cases));
        for (std::string& name : file.caseNames)
            if (!in.Bytes(name, static_cast<std::size_t>(nameLength))) return Fail(error, "a case name is damaged");
    }
    return true;
}

bool Parse(const unsigned char* bytes, std::size_t size, DataFile& file, std::string& error)
{
    Head head;
    if (!ParseHead(bytes, size, head, error)) return false;
    Cursor in(bytes + kHeadBytes, size - kHeadBytes);
    if (!ParseAfterHead(in, head, file, error)) return false;
    file.values.resize(static_cast<std::size_t>(head.cases) * static_cast<std::size_t>(head.variables));
    for (double& x : file.values) in.Double(x);
    return true;
}

// Everything before the values.
void SerialiseHead(const DataFile& file, StreamWriter& out)
{
    out.Raw(std::string(kMagic, kMagic + 4));
    out.Int(kVersion);
    out.Int(static_cast<std::int32_t>(file.variables.size()));
    out.Int(file.cases);
    out.Int(file.caseNameLength);
    out.Text(file.header);
    for (const Variable& v : file.variables) {
        out.Text(v.name);
        out.Text(v.longName);
        for (std::int16_t f : v.format) out.Int(f);
        out.Double(v.missingCode);
        out.Int(static_cast<std::int32_t>(v.labels.size()));
        for (const Label& label : v.labels) {
            out.Double(label.value);
            out.Text(label.text);
            out.Text(label.longText);
        }
    }
    if (file.caseNameLength > 0)
        for (const std::string& name : file.caseNames) out.Raw(name);
}

// A streamed file's destination opens at its first case: everything before
// the values is known by then.
bool StartStream(DataFile& file)
{
    if (!file.sink.open(file.path)) {
        gLastError = "the file cannot be created";
        return false;
    }
    file.writer = std::make_unique<StreamWriter>(file.sink.file());
    SerialiseHead(file, *file.writer);
    return true;
}

int FinishStream(DataFile& file)
{
    if (!file.failed && !file.writer && !StartStream(file)) file.failed = true;
    if (file.failed || file.written != file.cases) {
        if (gLastError.empty()) gLastError = "not every case was written";
        file.sink.discard();
        return 0;
    }
    if (!file.writer->Finish()) file.sink.mark_failed();
    if (!file.sink.commit()) {
        gLastError = "the file cannot be written";
        return 0;
    }
    return 1;
}

// The values of case c, from memory or read from the open file; null when
// the read failed.
const double* CaseValues(DataFile& file, std::int32_t c)
{
    const std::size_t n = file.variables.size();
    if (!file.source) return file.values.data() + static_cast<std::size_t>(c - 1) * n;
    if (file.rowCase == c) return file.caseRow.data();
    std::FILE* f = file.source.get();
    if (file.sourceCase != c &&
        fseeko(f, static_cast<off_t>(file.valuesStart + static_cast<std::int64_t>(c - 1) * 8 * std::int64_t(n)),
               SEEK_SET) != 0) {
        file.sourceCase = 0;
        return nullptr;
    }
    if (std::fread(file.caseBytes.data(), 1, file.caseBytes.size(), f) != file.caseBytes.size()) {
        file.sourceCase = file.rowCase = 0;
        return nullptr;
    }
    for (std::size_t v = 0; v < n; ++v) file.caseRow[v] = GetLeDouble(file.caseBytes.data() + 8 * v);
    file.rowCase = c;
    file.sourceCase = c + 1;
    return file.caseRow.data();
}

// A file made in memory goes to its destination as a streamed one does,
// its cases all at once.
int WriteFile(DataFile& file)
{
    if (!StartStream(file)) return 0;
    for (double x : file.values) file.writer->Double(x);
    file.written = file.cases;
    return FinishStream(file);
}

// Names are cut on a letter boundary, never inside a UTF-8 letter.
std::string Cut(const std::string& text, std::size_t limit) { return std::string(plat::utf8_prefix(text, limit)); }

std::string Padded(const std::string& text, std::size_t length)
{
    std::string out = Cut(text, length);
    out.resize(length, ' ');
    return out;
}

}  // namespace

const std::string& QvaLastError() { return gLastError; }
int QvaLastOpenUnreadable() { return gLastOpenUnreadable; }
int QvaLastOutOfMemory() { return gLastOutOfMemory; }

int QvaCheckBytes(const unsigned char* bytes, std::size_t size, std::string& error)
{
    try {
        DataFile file;
        return Parse(bytes, size, file, error) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return 0;
    }
}

QvaHandle QvaOpenFile(const std::string& name)
{
    gLastError.clear();
    gLastOpenUnreadable = 1;
    gLastOutOfMemory = 0;
    // Only a regular file is read: a device would be read until memory ran
    // out, and the open of a FIFO would block.
    const plat::RegularFile opened = plat::open_regular_file(name);
    if (!opened.file) {
        gLastError = "the file cannot be opened";
        return 0;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(opened.file, std::fclose);
    try {
        // The head first: a file that is no data file, or larger than its
        // counts can describe, is refused before the rest is read.
        unsigned char first[kHeadBytes];
        const std::size_t got = std::fread(first, 1, sizeof first, f.get());
        if (std::ferror(f.get())) {
            gLastError = "the file cannot be read";
            return 0;
        }
        gLastOpenUnreadable = 0;
        Head head;
        if (!ParseHead(first, got, head, gLastError)) return 0;
        if (opened.size > MostBytes(head)) {
            gLastError = "its cases do not fill the file as its head says";
            return 0;
        }
        // The rest as far as the values; they are read case by case later.
        // No more is read than the file had when it was opened.
        auto file = std::make_unique<DataFile>();
        FileCursor in(f.get(), opened.size - got);
        if (!ParseAfterHead(in, head, *file, gLastError)) {
            if (std::ferror(f.get())) {
                gLastOpenUnreadable = 1;
                gLastError = "the file cannot be read";
            }
            return 0;
        }
        const off_t valuesStart = ftello(f.get());
        if (valuesStart < 0) {
            gLastOpenUnreadable = 1;
            gLastError = "the file cannot be read";
            return 0;
        }
        file->valuesStart = valuesStart;
        file->sourceCase = 1;
        file->caseBytes.resize(8 * file->variables.size());
        file->caseRow.resize(file->variables.size());
        file->source = std::move(f);
        file->path = name;
        return Register(std::move(file));
    } catch (const std::bad_alloc&) {
        gLastOpenUnreadable = 0;
        gLastOutOfMemory = 1;
        gLastError = "out of memory";
        return 0;
    }
}

namespace {

QvaHandle Create(std::int16_t variables, std::int32_t cases, const std::string& name, bool streamed)
{
    gLastError.clear();
    gLastOutOfMemory = 0;
    if (variables < 1 || cases < 0 || name.empty()) {
        gLastError = "the shape is not a data file's";
        return 0;
    }
    try {
        auto file = std::make_unique<DataFile>();
        file->path = name;
        file->created = true;
        file->streamed = streamed;
        file->cases = cases;
        file->variables.resize(static_cast<std::size_t>(variables));
        if (!streamed) file->values.assign(static_cast<std::size_t>(cases) * static_cast<std::size_t>(variables), 0.0);
        return Register(std::move(file));
    } catch (const std::bad_alloc&) {
        gLastOutOfMemory = 1;
        gLastError = "out of memory";
        return 0;
    }
}

}  // namespace

QvaHandle QvaCreateFile(std::int16_t variables, std::int32_t cases, const std::string& name)
{
    return Create(variables, cases, name, false);
}

QvaHandle QvaCreateStreamedFile(std::int16_t variables, std::int32_t cases, const std::string& name)
{
    return Create(variables, cases, name, true);
}

std::int16_t QvaCloseFile(QvaHandle handle)
{
    DataFile* file = Find(handle);
    if (!file) return 0;
    int ok = 1;
    if (file->created) {
        // A streamed file's reason, if its writing failed on the way, stays.
        if (!file->streamed) gLastError.clear();
        gLastOutOfMemory = 0;
        try {
            if (file->outOfMemory) throw std::bad_alloc();
            ok = file->streamed ? FinishStream(*file) : WriteFile(*file);
        } catch (const std::bad_alloc&) {
            gLastOutOfMemory = 1;
            gLastError = "out of memory";
            file->sink.discard();
            ok = 0;
        }
    }
    gOpenFiles[static_cast<std::size_t>(handle - 1)].reset();
    return static_cast<std::int16_t>(ok);
}

void QvaAbandonFile(QvaHandle handle)
{
    if (Find(handle)) gOpenFiles[static_cast<std::size_t>(handle - 1)].reset();
}

std::int16_t QvaGetNVars(QvaHandle handle)
{
    const DataFile* file = Find(handle);
    return file ? static_cast<std::int16_t>(file->variables.size()) : 0;
}

std::int32_t QvaGetNCases(QvaHandle handle)
{
    const DataFile* file = Find(handle);
    return file ? file->cases : 0;
}

std::int16_t QvaGetFileHeader(QvaHandle handle, std::string& header)
{
    const DataFile* file = Find(handle);
    if (!file) return 0;
    header = file->header;
    return 1;
}

std::int16_t QvaSetFileHeader(QvaHandle handle, const std::string& header)
{
    DataFile* file = Find(handle);
    if (!file) return 0;
    file->header = Cut(header, kHeaderLength);
    return 1;
}

std::int16_t QvaGetVarName(QvaHandle handle, std::int16_t variable, std::string& name)
{
    const Variable* v = FindVariable(handle, variable);
    if (!v) return 0;
    name = v->name;
    return 1;
}

std::int16_t QvaSetVarName(QvaHandle handle, std::int16_t variable, const std::string& name)
{
    Variable* v = FindVariable(handle, variable);
    if (!v) return 0;
    v->name = Cut(name, kShortLength);
    return 1;
}

std::int16_t QvaGetVarLongName(QvaHandle handle, std::int16_t variable, std::string& name)
{
    const Variable* v = FindVariable(handle, variable);
    if (!v) return 0;
    name = v->longName;
    return 1;
}

std::int16_t QvaSetVarLongName(QvaHandle handle, std::int16_t variable, const std::string& name)
{
    Variable* v = FindVariable(handle, variable);
    if (!v) return 0;
    v->longName = Cut(name, kLongLength);
    return 1;
}

std::int16_t QvaGetVarFormat(QvaHandle handle, std::int16_t variable, std::int16_t format[4])
{
    const Variable* v = FindVariable(handle, variable);
    if (!v) return 0;
    std::copy(v->format, v->format + 4, format);
    return 1;
}

std::int16_t QvaSetVarFormat(QvaHandle handle, std::int16_t variable, const std::int16_t format[4])
{
    Variable* v = FindVariable(handle, variable);
    if (!v) return 0;
    std::copy(format, format + 4, v->format);
    return 1;
}

std::int16_t QvaGetVarMD(QvaHandle handle, std::int16_t variable, double& code)
{
    const Variable* v = FindVariable(handle, variable);
    if (!v) return 0;
    code = v->missingCode;
    return 1;
}

std::int16_t QvaSetVarMD(QvaHandle handle, std::int16_t variable, double code)
{
    Variable* v = FindVariable(handle, variable);
    if (!v) return 0;
    v->missingCode = code;
    return 1;
}

std::int16_t QvaGetCaseNameLength(QvaHandle handle, std::int16_t& length)
{
    const DataFile* file = Find(handle);
    if (!file) return 0;
    length = file->caseNameLength;
    return 1;
}

std::int16_t QvaSetCaseNameLength(QvaHandle handle, std::int16_t length)
{
    DataFile* file = Find(handle);
    if (!file || length < 0) return 0;
    // The names are made whole before the length is taken: memory that runs
    // out on the way leaves the file as it was.
    try {
        std::vector<std::string> names(length > 0 ? static_cast<std::size_t>(file->cases) : 0);
        for (std::size_t c = 0; c < names.size(); ++c)
            names[c] = Padded(c < file->caseNames.size() ? file->caseNames[c] : std::string(),
                              static_cast<std::size_t>(length));
        file->caseNames.swap(names);
        file->caseNameLength = length;
    } catch (const std::bad_alloc&) {
        file->outOfMemory = true;
        return 0;
    }
    return 1;
}

std::int16_t QvaGetCaseName(QvaHandle handle, std::int32_t c, std::string& name)
{
    const DataFile* file = Find(handle);
    if (!ValidCase(file, c) || file->caseNameLength == 0) return 0;
    name = file->caseNames[static_cast<std::size_t>(c - 1)];
    return 1;
}

std::int16_t QvaSetCaseName(QvaHandle handle, std::int32_t c, const std::string& name)
{
    DataFile* file = Find(handle);
    if (!ValidCase(file, c) || file->caseNameLength == 0) return 0;
    file->caseNames[static_cast<std::size_t>(c - 1)] = Padded(name, static_cast<std::size_t>(file->caseNameLength));
    return 1;
}

std::int16_t QvaGetCaseData(QvaHandle handle, std::int32_t c, double* values)
{
    DataFile* file = Find(handle);
    if (!ValidCase(file, c) || file->streamed) return 0;
    const double* row = CaseValues(*file, c);
    if (!row) return 0;
    std::copy(row, row + file->variables.size(), values);
    return 1;
}

std::int16_t QvaSetCaseData(QvaHandle handle, std::int32_t c, const double* values)
{
    DataFile* file = Find(handle);
    if (!ValidCase(file, c) || file->source) return 0;
    const std::size_t n = file->variables.size();
    if (!file->streamed) {
        std::copy(values, values + n, file->values.data() + static_cast<std::size_t>(c - 1) * n);
        return 1;
    }
    // A streamed file takes its cases in order, each once.
    if (file->failed || c != file->written + 1) {
        file->failed = true;
        return 0;
    }
    try {
        if (!file->writer && !StartStream(*file)) {
            file->failed = true;
            return 0;
        }
    } catch (const std::bad_alloc&) {
        file->outOfMemory = file->failed = true;
        return 0;
    }
    for (std::size_t v = 0; v < n; ++v) file->writer->Double(values[v]);
    ++file->written;
    return 1;
}

std::int16_t QvaGetData(QvaHandle handle, std::int16_t variable, std::int32_t c, double& value)
{
    DataFile* file = Find(handle);
    if (!FindVariable(handle, variable) || !ValidCase(file, c) || file->streamed) return 0;
    const double* row = CaseValues(*file, c);
    if (!row) return 0;
    value = row[static_cast<std::size_t>(variable - 1)];
    return 1;
}

std::int16_t QvaSetData(QvaHandle handle, std::int16_t variable, std::int32_t c, double value)
{
    DataFile* file = Find(handle);
    if (!FindVariable(handle, variable) || !ValidCase(file, c) || file->source || file->streamed) return 0;
    file->values[static_cast<std::size_t>(c - 1) * file->variables.size() + static_cast<std::size_t>(variable - 1)] =
        value;
    return 1;
}

std::int16_t QvaGetNumVarLabels(QvaHandle handle, std::int16_t variable, std::int16_t& count)
{
    const Variable* v = FindVariable(handle, variable);
    if (!v) return 0;
    count = static_cast<std::int16_t>(v->labels.size());
    return 1;
}

std::int16_t QvaGetVarLabelByIndex(QvaHandle handle, std::int16_t variable, std::int16_t index, double& value,
                                   std::string& text, std::string& longText)
{
    const Variable* v = FindVariable(handle, variable);
    if (!v || index < 1 || index > static_cast<int>(v->labels.size())) return 0;
    const Label& label = v->labels[static_cast<std::size_t>(index - 1)];
    value = label.value;
    text = label.text;
    longText = label.longText;
    return 1;
}

std::int16_t QvaAddLabel(QvaHandle handle, std::int16_t variable, double value, const std::string& text,
                         const std::string& longText)
{
    Variable* v = FindVariable(handle, variable);
    if (!v || v->labels.size() >= static_cast<std::size_t>(kMaxLabels)) return 0;
    try {
        v->labels.push_back({value, Cut(text, kShortLength), Cut(longText, kLongLength)});
    } catch (const std::bad_alloc&) {
        if (DataFile* file = Find(handle)) file->outOfMemory = true;
        return 0;
    }
    return 1;
}
