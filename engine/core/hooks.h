#pragma once
// The few calls the engine and the file readers make towards the screen go
// through this one table: messages and questions, the progress bar and its
// time readout, the wait cursor, "this changed" notices and one report per
// training epoch. (The pump and the stop flags need no entry: the pump takes
// its input from the platform's queue, engine/core/pumps.h, and the flags are the
// engine's own, engine/core/progress.h.) Every entry starts as what the program does without a
// window (messages to the message sink, nothing drawn, no input to pump), so
// the engine links and runs alone; the GUI puts its own functions in at
// start-up. Lower layers never look a window up: the views that show a thing
// subscribe to its changes and redraw themselves.
#include <span>
#include <string>

#include "engine/core/message_sink.h"

// What changed in the documents, in the data's words. Each layer that shows
// or derives something from a document answers the notices it cares about
// from one table of its own (the program's top subscribes them all, lowest
// layer first), so a sender only says what it changed.
enum class EngineChange : int {
    NetworkReplaced,     // the current network was replaced, closed or reshaped (its layers or inputs)
    Weights,             // the current network's weights changed, or what is drawn of them
                         // (scaling factors, class labels, the display)
    ResultsDue,          // the current network's weights were set outright (built, solved, or it is
                         // measured for the network set): its run results are measured afresh
    ResultsStale,        // the run results no longer hold for the network and data
    PatternSetReplaced,  // another pattern set, or none
    PatternVariables,    // the current pattern set's variables changed
    Cases,               // the current pattern set's cases changed (values, subsets, ignored cases)
    CaseErrors,          // the per-case errors were reset, lost, or have new values
    PatternsOpened,      // a pattern set was read from a file
    NetworkSet,          // the network set's entries changed
    Components,          // the principal components were recomputed
    Count
};

// One report of the training driver. Start comes once when a fresh network
// starts training (hasVerify: the verification cases are measured too),
// Epoch with the errors of every epoch and of the starting pass (epoch 0),
// Extend when a run's epoch range is known (gTargetEpoch), End when a run
// ends.
enum class EpochEvent : int { Start, Epoch, Extend, End };
struct EpochReport {
    EpochEvent event = EpochEvent::Epoch;
    int epoch = 0;
    double trainError = 0.0;   // RMS error over the training cases
    double verifyError = 0.0;  // RMS error over the verification cases
    bool hasTrain = false;     // the training error was measured
    bool hasVerify = false;    // the verification error was measured
};

struct EngineHooks {
    // Status line (prefix and text) and the boxes: error, warning, stop,
    // fatal. The fatal box returns; the caller ends the process.
    void (*status)(const char* prefix, const char* text);
    void (*errorBox)(const char* text);
    void (*warningBox)(const char* text);
    void (*stopBox)(const char* text);
    void (*fatalBox)(const char* text);
    // Questions: 3 yes (OK), 2 no, 1 cancel.
    int (*askYesNoCancel)(const char* caption, const char* text);
    int (*askOkCancel)(const char* caption, const char* text);
    // The long-variable-name question of the statistics-package import and
    // export: messages first to first + 3 as its lines; 1 go on, 0 cancel.
    // (The panel may switch itself off through gBadNomDisplay.)
    int (*askLongNames)(int firstMessage);
    // The progress bar: cleared, drawn at a percentage, and the time readout
    // with its text ("h:mm:ss" or empty) and whether a run is on.
    void (*progressClear)();
    void (*progressDraw)(int percent);
    void (*readoutDraw)(const std::string& text, bool running);
    // The hourglass cursor on (1) or off (0).
    void (*waitCursor)(int on);
    // One report of the training driver.
    void (*epochReport)(const EpochReport& report);
    // An information box: news that is not a failure.
    void (*informationBox)(const char* text);
};

// Storage of the switch "badnom_display": 1 = the statistics-package import
// and export ask before they shorten names or drop value labels.
extern int gBadNomDisplay;
// 1 while the automatic designer or the wizard runs: views are not redrawn
// (the change notices leave their redraw answers out).
extern int gSuppressRedraw;

// The table in use; starts with the no-window defaults.
extern EngineHooks gEngineHooks;
// The no-window defaults, for a test or a tool to go back to.
EngineHooks DefaultEngineHooks();

// How an answer takes a notice: an update keeps derived state in step and
// always runs; a redraw only repaints and is left out while redraws are
// suppressed (gSuppressRedraw), which NotifyChanged alone decides.
enum class ChangeAnswer : int { Update, Redraw };
using ChangeObserver = void (*)();
// Subscribes an answer to one kind of change. A function subscribed twice to
// the same kind is called once.
void SubscribeChange(EngineChange what, ChangeObserver observer, ChangeAnswer answer = ChangeAnswer::Update);
// A layer's answers to the notices, as one table, subscribed in its order.
struct ChangeSubscription {
    EngineChange what;
    ChangeObserver observer;
    ChangeAnswer answer = ChangeAnswer::Update;
};
void SubscribeChanges(std::span<const ChangeSubscription> table);
// Drops every subscription (tests).
void ClearChangeSubscriptions();
// How many answers a kind of change has.
int ChangeSubscriberCount(EngineChange what);
// Calls every answer of the change in the order they subscribed, the
// redraws only while redraws are not suppressed.
void NotifyChanged(EngineChange what);

// Short forms of the table's calls for the engine's own use.
inline void ReportEpoch(const EpochReport& report) { gEngineHooks.epochReport(report); }
