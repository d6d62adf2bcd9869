#include "engine/core/hooks.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/engine_settings.h"
#include "engine/core/message_table.h"
#include "engine/core/option_lists.h"

int gSuppressRedraw = 0;
int gBadNomDisplay = 1;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(EngineStartValues(), gBadNomDisplay);

namespace {

void SinkError(const char* text) { SinkBox(MessageKind::Error, text); }
void SinkWarning(const char* text) { SinkBox(MessageKind::Warning, text); }
void SinkStop(const char* text) { SinkBox(MessageKind::Stop, text); }
void SinkFatal(const char* text) { SinkBox(MessageKind::Fatal, text); }
// Without a window there is no program title to caption the box with.
void SinkInformation(const char* text) { DeliverToSink(MessageKind::Information, "", text ? text : ""); }
// No panel: one OK/Cancel question with the four lines, captioned like the
// panel.
int SinkAskLongNames(int first)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if (!text.empty()) text += '\n';
        text += MsgText(first + i);
    }
    const std::vector<std::string>& captions = OptionList(4046);
    const std::string caption = captions.empty() ? std::string() : captions[0];
    return DeliverToSink(MessageKind::OkCancel, caption, text) == 3 ? 1 : 0;
}
void DrawNothing() {}
void DrawNothingAt(int) {}
void DrawNoReadout(const std::string&, bool) {}
void NoReport(const EpochReport&) {}

struct Answer {
    ChangeObserver observer;
    ChangeAnswer answer;
};

std::array<std::vector<Answer>, static_cast<std::size_t>(EngineChange::Count)>& Answers()
{
    static std::array<std::vector<Answer>, static_cast<std::size_t>(EngineChange::Count)> answers;
    return answers;
}

// Constant: the table holds its defaults before any start-up code runs.
constexpr EngineHooks kDefaultHooks{
    SinkStatusMessage, SinkError,   SinkWarning,   SinkStop,      SinkFatal,     SinkAskYesNoCancel, SinkAskOkCancel,
    SinkAskLongNames,  DrawNothing, DrawNothingAt, DrawNoReadout, DrawNothingAt, NoReport,           SinkInformation,
};

}  // namespace

constinit EngineHooks gEngineHooks = kDefaultHooks;

EngineHooks DefaultEngineHooks() { return kDefaultHooks; }

void SubscribeChange(EngineChange what, ChangeObserver observer, ChangeAnswer answer)
{
    if (!observer || what == EngineChange::Count) return;
    auto& list = Answers()[static_cast<std::size_t>(what)];
    if (std::none_of(list.begin(), list.end(), [&](const Answer& a) { return a.observer == observer; }))
        list.push_back({observer, answer});
}

void SubscribeChanges(std::span<const ChangeSubscription> table)
{
    for (const ChangeSubscription& row : table) SubscribeChange(row.what, row.observer, row.answer);
}

void ClearChangeSubscriptions()
{
    for (auto& list : Answers()) list.clear();
}

int ChangeSubscriberCount(EngineChange what)
{
    if (what == EngineChange::Count) return 0;
    return static_cast<int>(Answers()[static_cast<std::size_t>(what)].size());
}

void NotifyChanged(EngineChange what)
{
    if (what == EngineChange::Count) return;
    // A copy: an answer may subscribe another while the notice runs.
    const std::vector<Answer> list = Answers()[static_cast<std::size_t>(what)];
    for (const Answer& a : list)
        if (a.answer == ChangeAnswer::Update || !gSuppressRedraw) a.observer();
}
