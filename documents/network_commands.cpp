#include "documents/network_commands.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "documents/document_dialog.h"
#include "documents/document_names.h"
#include "documents/documents_settings.h"
#include "documents/netbank_manage.h"
#include "documents/recent_documents.h"
#include "documents/window_captions.h"
#include "engine/cases/bind_patterns.h"
#include "engine/cases/pattern_ops.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/bin_file.h"
#include "engine/core/hooks.h"
#include "engine/core/messages.h"
#include "engine/core/report.h"
#include "engine/core/text_helpers.h"
#include "engine/network/net_types.h"
#include "engine/network/network.h"
#include "engine/network/weight_init.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"
#include "files/binary_network_record.h"
#include "files/document_texts.h"
#include "files/netbank_file.h"
#include "files/netbank_index.h"
#include "files/text_network_file.h"
#include "gui/kag_parameter.h"
#include "gui/shell_globals.h"
#include "platform/services/atomic_file.h"
#include "views/control_records.h"
#include "views/training_graph.h"

std::string gNetbankFileName;
std::string gNetworkName;
std::string gNetworkFilePath;
int gNetworkFileType = 0;
int gNetworkDialogAppend = 0;

namespace {

constexpr int kMsgSetNotHeld = 4400;

// A missing message is formatted in the shared buffer, so texts are copied
// before the next one is looked up.
std::string Text(int number) { return MsgText(number); }

int AskThree(const char* caption, int number) { return gEngineHooks.askYesNoCancel(caption, Text(number).c_str()); }
bool AskGoOn(const char* caption, int number) { return gEngineHooks.askOkCancel(caption, Text(number).c_str()) == 3; }

bool FileExists(const std::string& name)
{
    std::error_code ec;
    return !name.empty() && std::filesystem::exists(name, ec);
}

void CloseWindowOf(const char* name)
{
    if (KagParameter* record = KagFindParameter(name)) KagCloseRecordWindow(record);
}

void EndTraining()
{
    gEpochCount = 0;
    if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
}

// The windows and fields that show a newly loaded set.
void ShowLoadedSet()
{
    OpenWindowOf("net_display");
    OpenWindowOf("netbank_matrix");
    ResetAfterNetworkLoad();
    NetbankRefreshDisplay();
}

int LoadSetFile()
{
    NetbankIndexFree(gCurrentNetbank);
    std::unique_ptr<NetbankIndex> set = NetbankLoadIntoWorkFile(gNetworkFilePath, gNetbankWorkFile);
    if (!set) return 0;
    gCurrentNetbank = std::move(set);
    NetbankIndex& s = *gCurrentNetbank;
    gNetbankFileName = gNetworkFilePath;
    SetNetworkBaseName(gNetworkFilePath);
    if (s.count > 0 && s.current > 0 && s.current <= s.count) {
        if (BinOpenRead(gNetbankWorkFile)) {
            gCurrentNetwork = NetReadBinary(s.startOffset[s.current - 1]);
            BinClose();
        } else {
            ShowErrorMsg(323);
        }
        if (gCurrentNetwork) gTrainingHistory = s.description[s.current - 1];
    }
    gNetbankWhenFull.value = s.whenFull;
    gNetbankInformWhenFull = s.informWhenFull;
    gNetbankModified = 0;
    gNetworkModified = 0;
    gNetworkFromNetbank = 1;
    return 1;
}

int LoadTextNetwork()
{
    if (!gCurrentNetbank) NetbankReset();
    std::unique_ptr<Network> net = NetLoadText(gNetworkFilePath);
    if (!net) return 0;
    gCurrentNetwork = std::move(net);
    NetbankIndex& set = *gCurrentNetbank;
    if (set.count >= set.capacity && !NetbankResize(set, set.capacity + 1)) return 0;
    if (!NetbankAddCurrent(Text(359).c_str())) return 0;
    gNetworkModified = 0;
    gNetbankModified = 1;
    gNetworkFromNetbank = 1;
    gNetworkFileType = 0;
    return 1;
}

}  // namespace

void OpenWindowOf(const char* name)
{
    if (const KagParameter* record = KagFindParameter(name)) KagOpenWindowByName(record->location.c_str());
}

int ConfirmSaveNetwork(const char* caption)
{
    if (!gNetworkModified || !gCurrentNetwork) return 1;
    const int answer = AskThree(caption, 410);
    if (answer == 1) return 0;
    if (answer == 2) return 1;
    return CommitCurrentNetwork(caption);
}

int ConfirmSaveNetworkSet(const char* caption)
{
    if (!gCurrentNetbank || (!gNetbankModified && !gNetworkModified)) return 1;
    if (gNetbankFileName.empty()) return AskGoOn(caption, 411) ? 1 : 0;
    if (!ConfirmSaveNetwork(caption)) return 0;
    if (!gNetbankModified) return 1;
    const int answer = AskThree(caption, 412);
    if (answer == 1) return 0;
    if (answer == 2) return 1;
    // A set that could not be written must not be given up: the command stops.
    gNetworkFileType = 0;
    return NetworkSaveFile(gNetbankFileName);
}

void NetbankReset()
{
    NetbankIndexFree(gCurrentNetbank);
    EndTraining();
    NetFree(gCurrentNetwork);
    // The old working file stays until the new one takes its place whole: a
    // folder that is full keeps it, and the next add makes the file anew.
    gCurrentNetbank = NetbankIndexAlloc(kNetbankNewCapacity);
    if (gCurrentNetbank) {
        gCurrentNetbank->whenFull = gNetbankWhenFull.value;
        gCurrentNetbank->informWhenFull = gNetbankInformWhenFull;
    }
    gNetbankFileName.clear();
    gNetworkName.clear();
    NetbankRefreshDisplay();
    gNetbankReplaceNo = 0;
    if (gCurrentNetbank) {
        const std::int64_t offset = NetbankWriteFile(*gCurrentNetbank, gNetbankWorkFile, "");
        if (offset == 0) ShowWorkFileFault(gNetbankWorkFile);
        gCurrentNetbank->appendOffset = offset;
    } else {
        ShowErrorMsg(20);
    }
    NotifyChanged(EngineChange::NetworkReplaced);
    KagRefreshAllControls();
    gNetbankModified = gNetworkModified = gNetworkFromNetbank = 0;
}

int NetbankLoadFile()
{
    EndTraining();
    NotifyChanged(EngineChange::ResultsStale);
    NetFree(gCurrentNetwork);
    TrnBestDiscard();
    gNetworkFromNetbank = 0;
    NotifyChanged(EngineChange::NetworkReplaced);
    KagRefreshAllControls();
    TrnHistoryClear();
    const int loaded = gNetworkFileType == 0 ? LoadSetFile() : LoadTextNetwork();
    if (gCurrentNetwork) gCurrentNetworkType = gCurrentNetwork->type;
    if (!gCurrentNetbank) {
        gNetworkName.clear();
        NotifyChanged(EngineChange::NetworkReplaced);
        return 0;
    }
    if (!loaded) return 0;
    NoteOpenedDocument(gNetworkFilePath);
    ShowLoadedSet();
    gNetbankReplaceNo = gCurrentNetbank->current;
    ShowInfoMsg(43);
    return 1;
}

int NetbankTakeRecovered(std::unique_ptr<NetbankIndex> set, const std::string& fileName)
{
    if (!set) return 0;
    // The records go into this session's working file first: a copy that
    // fails leaves the current set as it was.
    if (!BinCopyFile(fileName, gNetbankWorkFile)) return 0;
    EndTraining();
    NotifyChanged(EngineChange::ResultsStale);
    NetFree(gCurrentNetwork);
    TrnBestDiscard();
    TrnHistoryClear();
    NetbankIndexFree(gCurrentNetbank);
    gCurrentNetbank = std::move(set);
    const NetbankIndex& s = *gCurrentNetbank;
    gNetbankFileName.clear();
    gNetworkName.clear();
    if (s.current > 0 && s.current <= s.count) {
        gCurrentNetwork = NetbankReadEntry(s, s.current - 1);
        if (gCurrentNetwork) gTrainingHistory = s.description[s.current - 1];
    }
    if (gCurrentNetwork) gCurrentNetworkType = gCurrentNetwork->type;
    gNetbankWhenFull.value = s.whenFull;
    gNetbankInformWhenFull = s.informWhenFull;
    // Nothing of it is saved: the user keeps it by saving, or drops it.
    gNetbankModified = 1;
    gNetworkModified = 0;
    gNetworkFromNetbank = gCurrentNetwork ? 1 : 0;
    NotifyChanged(EngineChange::NetworkReplaced);
    ShowLoadedSet();
    gNetbankReplaceNo = gCurrentNetbank->current;
    return 1;
}

int OnOpenNetworkSet()
{
    const std::string caption = Text(gNetworkFileType == 0 ? 425 : 426);
    const int go = gNetworkFileType == 0 ? ConfirmSaveNetworkSet(caption.c_str()) : ConfirmSaveNetwork(caption.c_str());
    if (!go) return 0;
    return NetbankLoadFile();
}

int OnAppendNetworkSet()
{
    if (!gCurrentNetbank) {
        ShowErrorMsg(141);
        gNetworkFileType = 0;
        return OnOpenNetworkSet();
    }
    // The dialog offers text networks too: one is appended to the set as
    // opening it does, a set file holds none of them.
    if (gNetworkFileType == 1) return OnOpenNetworkSet();
    NotifyChanged(EngineChange::ResultsStale);
    if (!NetbankAppendFile(*gCurrentNetbank, gNetworkFilePath, gNetbankWorkFile)) return 0;
    ResetAfterNetworkLoad();
    NetbankRefreshDisplay();
    gNetbankModified = 1;
    ShowInfoMsg(43);
    return 1;
}

void NetworkCloseAll()
{
    for (const char* name : {"norm_factors_matrix", "net_weights_matrix", "net_display", "netbank_matrix"})
        CloseWindowOf(name);
    EndTraining();
    NotifyChanged(EngineChange::ResultsStale);
    NetFree(gCurrentNetwork);
    NetbankIndexFree(gCurrentNetbank);
    // The working file keeps the index of its set for a crash to leave behind:
    // a set the user closed is not to come back that way.
    if (const std::unique_ptr<NetbankIndex> none = NetbankIndexAlloc(1); none && !gNetbankWorkFile.empty())
        NetbankWriteFile(*none, gNetbankWorkFile, "");
    // The curves of the closed networks' runs go with them: a long session
    // would otherwise keep every run it ever made.
    OnClearTrainingGraph(nullptr);
    gNetbankFileName.clear();
    gNetworkName.clear();
    gNetworkFromNetbank = 0;
    gNetworkModified = gNetbankModified = 0;
    NetbankRefreshDisplay();
    NotifyChanged(EngineChange::NetworkReplaced);
    PatIgnoreTimeSeriesLead();
    gNetLayer = 1;
}

namespace {

constexpr int kMsgSetFileNotWritten = 4300;

int SaveNetworkFile(const std::string& name, bool nameOnFailure)
{
    if (!gCurrentNetbank) {
        ShowErrorMsg(1);
        return 0;
    }
    if (gNetworkFileType == 0) {
        // A set whose working file could not be had holds none of the
        // networks added to it: an empty file is no save of them.
        if (!NetbankEnsureWorkFile(*gCurrentNetbank, gNetbankWorkFile)) {
            ShowErrorMsg(kMsgSetNotHeld, {NetbankWorkFolder(gNetbankWorkFile)});
            return 0;
        }
        if (NetbankWriteFile(*gCurrentNetbank, name, gNetbankWorkFile) == 0) {
            if (nameOnFailure) ShowErrorMsg(kMsgSetFileNotWritten, {name, plat::save_fault()});
            else ShowFileNotWritten(name);
            return 0;
        }
        if (name != gNetbankFileName) {
            gNetbankFileName = name;
            SetNetworkBaseName(name);
            UpdateWindowTitles();
        }
        gNetbankModified = 0;
    } else {
        if (!gCurrentNetwork) {
            ShowErrorMsg(1);
            return 0;
        }
        const int saved = NetSaveTextFile(*gCurrentNetwork, name);  // reports 144 itself
        gNetworkFileType = 0;
        if (!saved) return 0;
    }
    NoteSavedDocument(name);
    ShowInfoMsg(211);
    return 1;
}

}  // namespace

int NetworkSaveFile(const std::string& name) { return SaveNetworkFile(name, false); }

int NetworkSaveFileNamed(const std::string& name) { return SaveNetworkFile(name, true); }

int SaveNetworkAsCommand()
{
    const std::string caption = Text(436);
    if (FileExists(gNetworkFilePath) && !AskGoOn(caption.c_str(), 437)) return 0;
    if (gNetworkFileType == 0 && !ConfirmSaveNetwork(caption.c_str())) return 0;
    return NetworkSaveFile(gNetworkFilePath);
}

void SetNetworkBaseName(const std::string& path) { gNetworkName = DocumentBaseName(path); }

std::string FormatNetworkTitle()
{
    const int current = gCurrentNetbank ? gCurrentNetbank->current : 0;
    char entry[16];
    std::snprintf(entry, sizeof entry, "%02d", current);
    const std::string& name = gNetworkName.empty() ? gUntitledText : gNetworkName;
    if (gNetworkFromNetbank) return name + ", " + entry;
    if (gNetworkName.empty()) return gUntitledText;
    return gNetworkName + ", " + gUntitledText;
}

void UpdateWindowTitles()
{
    const std::string title = FormatNetworkTitle();
    SetCaptionOfWindowHolding("norm_factors_matrix", MsgFormat(414, {title.c_str()}));
    SetCaptionOfWindowHolding("net_weights_matrix", MsgFormat(415, {title.c_str()}));
    SetCaptionOfWindowHolding("net_display", MsgFormat(416, {title.c_str()}));
    const std::string& setName = gNetbankFileName.empty() ? gUntitledText : gNetworkName;
    SetCaptionOfWindowHolding("netbank_matrix", MsgFormat(417, {setName.c_str()}));
}

int OnFileNewNetbank(KaParameter*)
{
    const std::string caption = Text(413);
    if (ConfirmSaveNetworkSet(caption.c_str())) NetbankReset();
    return 0;
}

namespace {

// The description of the open dialogs' first filter, which shows every kind.
constexpr int kMsgAllNetworkFiles = 4040;

// The filters list the set file first and the text network second; a name
// without extension gets that of its type.
void TakeNetworkDialogChoice(const DocumentDialog& d)
{
    // A name's own extension names its kind whatever the filter; the filter
    // decides only for a name without one.
    const std::string ext = GetFileExtensionUpper(d.fileName);
    gNetworkFileType = ext == "NET" ? 1 : ext == "BNT" ? 0 : d.filterIndex == 2 ? 1 : 0;
    gNetworkFilePath = d.fileName;
    EnsureFileExtension(gNetworkFilePath, gNetworkFileType == 0 ? "BNT" : "NET");
}

// The shared open dialog of "open" and "append"; the chosen type follows the
// filter position.
int RunNetworkOpenDialog(const char* parameter, const std::string& filters)
{
    DocumentDialog d;
    d.parameter = parameter;
    d.filters = &filters;
    d.allKindsMessage = kMsgAllNetworkFiles;
    d.filterIndex = 0;
    d.kind = kDocNetworks;
    d.defaultExtension = "NET";
    if (!ShowDocumentOpenDialog(d)) {
        ShowInfoMsg(361);
        return 0;
    }
    TakeNetworkDialogChoice(d);
    return 1;
}

}  // namespace

int FileOpenNetwork(KaParameter*)
{
    gNetworkDialogAppend = 0;
    if (RunNetworkOpenDialog("file_open_network", gNetworkFileFilters)) OnOpenNetworkSet();
    return 0;
}

int FileAppendNetwork(KaParameter*)
{
    gNetworkDialogAppend = 1;
    if (RunNetworkOpenDialog("file_append_network", gNetworkAppendFilters)) OnAppendNetworkSet();
    gNetworkDialogAppend = 0;
    return 0;
}

int OnFileCloseNetwork(KaParameter*)
{
    if (!gCurrentNetbank) {
        ShowErrorMsg(1);
        return 0;
    }
    if ((gNetbankModified || gNetworkModified) && !AskGoOn(Text(431).c_str(), 432)) return 0;
    NetworkCloseAll();
    return 0;
}

int FileSaveAsNetwork(KaParameter*)
{
    DocumentDialog d;
    d.parameter = "file_saveas_network";
    d.filters = &gNetworkFileFilters;
    d.kind = kDocNetworks;
    d.fileName = NameWithoutExtension(gNetbankFileName);
    if (!ShowDocumentSaveDialog(d)) {
        ShowInfoMsg(363);
        return 0;
    }
    TakeNetworkDialogChoice(d);
    SaveNetworkAsCommand();
    return 0;
}

int OnFileSaveNetwork(KaParameter* row)
{
    if (gNetbankFileName.empty()) return FileSaveAsNetwork(row);
    const std::string caption = Text(435);
    if (!ConfirmSaveNetwork(caption.c_str())) return 0;
    gNetworkFileType = 0;
    NetworkSaveFile(gNetbankFileName);
    return 0;
}

int OnToolCommitnet(KaParameter*)
{
    if (gCurrentNetbank && gCurrentNetwork) CommitCurrentNetwork(Text(418).c_str());
    else ShowErrorMsg(1);
    return 0;
}
