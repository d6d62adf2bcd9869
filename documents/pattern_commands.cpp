#include "documents/pattern_commands.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "documents/document_dialog.h"
#include "documents/document_names.h"
#include "documents/netbank_manage.h"
#include "documents/network_commands.h"
#include "documents/recent_documents.h"
#include "documents/window_captions.h"
#include "engine/cases/bind_patterns.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_ops.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/core/text_helpers.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"
#include "files/binary_pattern_file.h"
#include "files/delimited_text.h"
#include "files/document_texts.h"
#include "files/netbank_index.h"
#include "files/pattern_file_path.h"
#include "files/qva_patterns.h"
#include "files/text_pattern_file.h"
#include "gui/kag_parameter.h"
#include "views/control_records.h"

std::string gPatternFileName;
int gPatternsModified = 0;
int gPatternOpenFilterIndex = -1;
int gPatternSaveFilterIndex = 1;
TextWizardFiles gTextWizardFiles;

namespace {

// The description of the open dialog's first filter, which shows every kind.
constexpr int kMsgAllPatternFiles = 4038;

std::string Text(int number) { return MsgText(number); }
bool AskGoOn(const char* caption, int number) { return gEngineHooks.askOkCancel(caption, Text(number).c_str()) == 3; }

bool FileExists(const std::string& name)
{
    std::error_code ec;
    return !name.empty() && std::filesystem::exists(name, ec);
}

constexpr int kMsgReadOnlyPatternFile = 4301;

bool ReadOnlyFile(const std::string& name)
{
    std::error_code ec;
    const auto status = std::filesystem::status(name, ec);
    if (ec || !std::filesystem::exists(status)) return false;
    using std::filesystem::perms;
    return (status.permissions() & perms::owner_write) == perms::none;
}

// The binary writer reports nothing itself; its failure gets the error box
// every other writer shows.
int WriteBinary(const PatternSet& set, const std::string& name)
{
    if (PatWriteBinary(&set, name)) return 1;
    ShowFileNotWritten(name);
    return 0;
}
int WriteText(const PatternSet& set, const std::string&) { return PatWriteText(&set); }
// The exchange writers take the current set and gPatternFilePath, which
// PatSaveByExtension sets before it writes.
int WriteDataFile(const PatternSet&, const std::string&) { return QvaExportPatterns(); }
int WriteCommas(const PatternSet&, const std::string&) { return PatExportTextFile(','); }
int WriteBlanks(const PatternSet&, const std::string&) { return PatExportTextFile(' '); }
int WriteTabs(const PatternSet&, const std::string&) { return PatExportTextFile('\t'); }
// Delimited text with the separator guessed on opening (or chosen in the
// import wizard).
int ReadDelimited(PatternSet& set) { return PatImportTextFile(set, gTextSeparator); }

const PatternFileType kTypes[] = {
    {"BDF", PatReadBinary, WriteBinary}, {"PAT", PatLoadTextFile, WriteText}, {"QVA", QvaImportPatterns, WriteDataFile},
    {"CSV", ReadDelimited, WriteCommas}, {"PRN", ReadDelimited, WriteBlanks}, {nullptr, ReadDelimited, WriteTabs},
};

bool IsDelimited(const std::string& name) { return PatternFileTypeOf(name).read == ReadDelimited; }

// The index of the separator in the import wizard's choice.
int SeparatorChoice(char separator)
{
    constexpr char kSeparators[] = {'\t', ',', ' ', ';'};
    for (int i = 0; i < 4; ++i)
        if (kSeparators[i] == separator) return i;
    return 0;
}

const char* const kOpenExtensions[] = {"BDF", "QVA", "TXT", "CSV", "PRN", "TXT", "PAT"};
const char* const kSaveExtensions[] = {"BDF", "QVA", "TXT", "CSV", "PAT"};

std::string BesideSetName(const std::string& patternPath)
{
    std::string name = patternPath;
    if (name.size() >= 3) name.resize(name.size() - 3);
    return name + "bnt";
}

void SetPatternWindowCaption(const std::string& name)
{
    SetCaptionOfWindowHolding("pattern_matrix", MsgFormat(424, {name.c_str()}));
}

void ShowSetCounts()
{
    const PatternSet* set = gCurrentPatternSet.get();
    gPatternNoInputs = set ? set->inputs : 0;
    gPatternNoOutputs = set ? set->outputs : 0;
    gPatternNoTraining = set ? set->training : 0;
    gPatternNoVerification = set ? set->verification : 0;
    gPatternNoTest = set ? set->test : 0;
    NotifyChanged(EngineChange::PatternSetReplaced);
}

// The data-file export asks about what the last import met only for the
// set read from that file: a current set with another file, or none, forgets it.
void ForgetImportUnlessFrom(const std::string& fileName)
{
    if (gQvaImportedPath != fileName) gQvaImportedPath.clear();
}

// Frees the set and what depends on it; the caller says what follows.
void DropPatternSet()
{
    PatFree(gCurrentPatternSet);
    TrnBestDiscard();
    gPatternFileName.clear();
    ForgetImportUnlessFrom(gPatternFileName);
    gEpochCount = 0;
    ShowSetCounts();
}

void AppendDialogExtension(std::string& path, int position, const char* const* table, int size)
{
    if (position < 0 || position >= size) return;
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t point = path.find_last_of('.');
    if (point == std::string::npos || (slash != std::string::npos && point < slash))
        path += std::string(".") + table[position];
}

// The network set beside a loaded pattern file: opened when it exists, else
// an empty set already named so. A set file there that cannot be read (a
// newer version, damage) is not taken: the empty set gets no file name, so
// no later save writes over that file unless the user saves a set there and
// agrees to replace it.
void OpenSetBeside(const std::string& path)
{
    gNetworkFilePath = BesideSetName(path);
    gNetworkFileType = 0;
    const bool besideExists = FileExists(gNetworkFilePath);
    if (besideExists && NetbankLoadFile()) return;
    NetbankReset();
    if (!besideExists) gNetbankFileName = gNetworkFilePath;
    gNetworkName = gPatternBaseName;
    NotifyChanged(EngineChange::NetworkReplaced);
    if (const KagParameter* r = KagFindParameter("net_display")) KagOpenWindowByName(r->location.c_str());
    if (const KagParameter* r = KagFindParameter("netbank_matrix")) KagOpenWindowByName(r->location.c_str());
    ResetAfterNetworkLoad();
    NetbankRefreshDisplay();
    TrnHistoryClear();
}

// After a delimited import: offers to keep the set as a data file beside
// the text file, asking first when that would replace a file. Answers the
// name the set then goes by: the data file's when it was written, else the
// text's, which is then the pattern path again. The path is a copy: the save
// rewrites the pattern path it is usually given.
std::string OfferDataFileBeside(std::string path)
{
    const std::string caption = Text(428);
    if (!AskGoOn(caption.c_str(), 430)) return path;
    std::string target = path;
    SetFileExtension(target, "QVA");
    if (FileExists(target) && !AskGoOn(caption.c_str(), 437)) return path;
    if (PatSaveByExtension(target)) return target;
    gPatternFilePath = path;
    return path;
}

// The window that chooses how a delimited file is read, or written, when
// the GUI definition has it; without it the command goes on with the
// separator its extension or the file gives and the last choices.
bool OpenWizardWindow(const char* location)
{
    if (!KagFirstRecordOfWindow(location)) return false;
    KagOpenWindowByName(location);
    return true;
}

constexpr const char* kImportWizard = ":Import Wizard";
constexpr const char* kExportWizard = ":Export Wizard";

}  // namespace

const PatternFileType& PatternFileTypeOf(const std::string& name)
{
    const std::string ext = GetFileExtensionUpper(name);
    for (const PatternFileType& t : kTypes)
        if (!t.extension || ext == t.extension) return t;
    return kTypes[std::size(kTypes) - 1];
}

void SetPatternBaseName(const std::string& path) { gPatternBaseName = DocumentBaseName(path); }

int ConfirmExitSaves()
{
    const std::string caption = Text(443);
    return ConfirmSavePatternSet(caption.c_str()) && ConfirmSaveNetworkSet(caption.c_str()) ? 1 : 0;
}

int ConfirmSavePatternSet(const char* caption)
{
    if (!gCurrentPatternSet || !gPatternsModified) return 1;
    if (gPatternFileName.empty()) return AskGoOn(caption, 420) ? 1 : 0;
    const int answer = gEngineHooks.askYesNoCancel(caption, Text(421).c_str());
    if (answer == 1) {
        ShowInfoMsg(422);
        return 0;
    }
    if (answer == 2) return 1;
    // A failed save keeps the set and stops the command that asked.
    return PatSaveByExtension(gPatternFileName);
}

int PatLoadByExtension()
{
    DropPatternSet();
    NotifyChanged(EngineChange::ResultsStale);
    KagRefreshAllControls();
    gPatternsModified = 0;
    std::unique_ptr<PatternSet> set;
    try {
        set = std::make_unique<PatternSet>();
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(20);
        return 0;
    }
    const PatternFileType& type = PatternFileTypeOf(gPatternFilePath);
    if (!type.read(*set)) {
        PatFree(set);
        ShowInfoMsg(152);
        return 0;
    }
    gCurrentPatternSet = std::move(set);
    NoteOpenedDocument(gPatternFilePath);
    const std::string path = IsDelimited(gPatternFilePath) ? OfferDataFileBeside(gPatternFilePath) : gPatternFilePath;
    gPatternFilePath = path;
    SetPatternBaseName(path);
    gPatternFileName = path;
    ForgetImportUnlessFrom(gPatternFileName);
    OpenSetBeside(path);
    if (gCurrentNetbank) gNetbankMaxNetworks = gCurrentNetbank->capacity;
    ShowSetCounts();
    PatIgnoreTimeSeriesLead();
    NotifyChanged(EngineChange::ResultsStale);
    BindPatternsToNet();
    if (const KagParameter* r = KagFindParameter("pattern_matrix")) KagOpenWindowByName(r->location.c_str());
    SetPatternWindowCaption(gPatternBaseName.empty() ? gUntitledText : gPatternBaseName);
    FormatMainTitle();
    ShowInfoMsg(43);
    // The designer may start on the freshly read table.
    NotifyChanged(EngineChange::PatternsOpened);
    return 1;
}

int PatSaveByExtension(const std::string& name)
{
    if (!gCurrentPatternSet) {
        ShowErrorMsg(2);
        return 0;
    }
    if (ReadOnlyFile(name)) {
        ShowErrorMsg(kMsgReadOnlyPatternFile, {name});
        return 0;
    }
    gPatternFilePath = name;
    const PatternFileType& type = PatternFileTypeOf(name);
    if (!type.write || !type.write(*gCurrentPatternSet, name)) {
        ShowInfoMsg(442);
        return 0;
    }
    gPatternFileName = name;
    NoteSavedDocument(name);
    ForgetImportUnlessFrom(gPatternFileName);
    SetPatternBaseName(name);
    SetPatternWindowCaption(gPatternBaseName);
    gPatternsModified = 0;
    FormatMainTitle();
    ShowInfoMsg(210);
    return 1;
}

void PatClose()
{
    SetPatternWindowCaption("-");
    if (KagParameter* record = KagFindParameter("pattern_matrix")) KagCloseRecordWindow(record);
    if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
    DropPatternSet();
    gPatternsModified = 0;
    NotifyChanged(EngineChange::ResultsStale);
    FormatMainTitle();
}

int PatCreateNew()
{
    constexpr int kMostVariables = 536870912;
    if (gPatternNewInputs > kMostVariables - gPatternNewOutputs) {
        ShowErrorMsg(140, {kMostVariables});
        return 0;
    }
    DropPatternSet();
    gPatternBaseName = gUntitledText;
    gCurrentPatternSet = PatNewSet(gPatternNewInputs, gPatternNewOutputs);
    if (!gCurrentPatternSet) return 0;
    // A network that fits the new set lends it its variable names before the set is shown.
    if (gAttUnitMatch && gCurrentNetwork && NetNamesCanBeCopied())
        NetNamesToPatterns(gCurrentNetwork->io, *gCurrentPatternSet);
    ShowSetCounts();
    gPatternsModified = 0;
    KagCloseCommand();
    NetbankReset();
    ShowInfoMsg(43);
    NotifyChanged(EngineChange::ResultsStale);
    SetPatternWindowCaption(gUntitledText);
    SetCaptionOfWindowHolding("netbank_matrix", MsgFormat(417, {gUntitledText.c_str()}));
    for (const char* name : {"pattern_matrix", "netbank_matrix"})
        if (const KagParameter* r = KagFindParameter(name)) KagOpenWindowByName(r->location.c_str());
    FormatMainTitle();
    return 1;
}

int OpenPatternFileCommand()
{
    const std::string caption = Text(428);
    if (!ConfirmSavePatternSet(caption.c_str()) || !ConfirmSaveNetworkSet(caption.c_str())) return 0;
    if (!FileExists(gPatternFilePath)) {
        ShowErrorMsg(143);
        return 0;
    }
    if (!IsDelimited(gPatternFilePath)) return PatLoadByExtension();
    // Delimited text: the separator is guessed from the file, missing cells
    // are marked "?" until the wizard says otherwise.
    gTextImportChoices.missingMark = "?";
    gTextSeparator = GuessTextSeparator(gPatternFilePath);
    gImportWizDelim.value = SeparatorChoice(gTextSeparator);
    if (KagFirstRecordOfWindow(kImportWizard)) {
        if (!ImportWizBuildPreview()) return 0;
        gTextWizardFiles.import = gPatternFilePath;
        KagOpenWindowByName(kImportWizard);
        return 1;
    }
    return PatLoadByExtension();
}

int SavePatternAsCommand()
{
    const std::string caption = Text(440);
    const std::string path = gPatternFilePath;
    if (!ConfirmSaveNetwork(Text(439).c_str())) return 0;
    bool saveSet = false;
    if (gCurrentNetbank) {
        const int answer = gEngineHooks.askYesNoCancel(caption.c_str(), Text(441).c_str());
        if (answer == 1) return 0;
        saveSet = answer == 3;
    }
    // Every file that would be overwritten is asked about before any is
    // written, so a cancel leaves all of them as they were.
    const std::string setPath = BesideSetName(path);
    if (FileExists(path) && !AskGoOn(caption.c_str(), 437)) return 0;
    if (saveSet && setPath != gNetbankFileName && FileExists(setPath) && !AskGoOn(caption.c_str(), 437)) return 0;
    if (saveSet) {
        gNetworkFilePath = setPath;
        gNetworkFileType = 0;
        if (!NetworkSaveFile(setPath)) return 0;
    }
    if (IsDelimited(path)) {
        const std::string ext = GetFileExtensionUpper(path);
        gTextSeparator = ext == "CSV" ? ',' : ext == "PRN" ? ' ' : '\t';
        gTextWizardFiles.exported = path;
        if (OpenWizardWindow(kExportWizard)) return 1;
    }
    return PatSaveByExtension(path);
}

int OnPatternCreate(KaParameter*)
{
    const std::string caption = Text(423);
    if (ConfirmSavePatternSet(caption.c_str()) && ConfirmSaveNetworkSet(caption.c_str())) PatCreateNew();
    return 0;
}

int FileOpenPattern(KaParameter*)
{
    DocumentDialog d;
    d.parameter = "file_open_pattern";
    d.filters = &gPatternFileFilters;
    d.allKindsMessage = kMsgAllPatternFiles;
    d.filterIndex = gPatternOpenFilterIndex + 1;
    d.defaultExtension = "QVA";
    if (!ShowDocumentOpenDialog(d)) {
        ShowInfoMsg(360);
        return 0;
    }
    gPatternOpenFilterIndex = d.filterIndex - 1;
    gPatternFilePath = d.fileName;
    AppendDialogExtension(gPatternFilePath, gPatternOpenFilterIndex, kOpenExtensions, std::size(kOpenExtensions));
    OpenPatternFileCommand();
    return 0;
}

int OnFileClosePattern(KaParameter*)
{
    if (!gCurrentPatternSet) {
        ShowErrorMsg(2);
        return 0;
    }
    const bool networkChanged = gCurrentNetbank && (gNetbankModified || gNetworkModified);
    if ((gPatternsModified || networkChanged) && !AskGoOn(Text(433).c_str(), 432)) return 0;
    NetworkCloseAll();
    PatClose();
    return 0;
}

int FileSaveAsPattern(KaParameter*)
{
    DocumentDialog d;
    d.parameter = "file_saveas_pattern";
    d.filters = &gPatternFileFilters;
    d.filterIndex = gPatternSaveFilterIndex + 1;
    d.kind = kDocPatterns;
    d.fileName = NameWithoutExtension(gPatternFileName);
    if (!ShowDocumentSaveDialog(d)) {
        ShowInfoMsg(362);
        return 0;
    }
    gPatternSaveFilterIndex = d.filterIndex - 1;
    gPatternFilePath = d.fileName;
    AppendDialogExtension(gPatternFilePath, gPatternSaveFilterIndex, kSaveExtensions, std::size(kSaveExtensions));
    SavePatternAsCommand();
    return 0;
}

int OnFileSavePattern(KaParameter* row)
{
    if (gPatternFileName.empty()) return FileSaveAsPattern(row);
    if (!ConfirmSaveNetwork(Text(439).c_str())) return 0;
    // The set goes to its own file first; a set that has none is not written.
    // A set file that cannot be written keeps the set's changed mark and is
    // named, and the pattern set is saved all the same: its changes are not
    // to wait on the other file.
    if (!gCurrentNetbank) {
        ShowErrorMsg(1);
    } else if (!gNetbankFileName.empty()) {
        gNetworkFileType = 0;
        NetworkSaveFileNamed(gNetbankFileName);
    }
    PatSaveByExtension(gPatternFileName);
    return 0;
}
