#pragma once
// Keeping the network set: putting the current network into it (with the
// when-full policy when it is full), replacing, deleting and selecting
// entries, appending another set file, and the fields and commands of the
// set's options. Every operation that can fail returns 1 or 0 after its
// message and leaves the set as it was on failure.
#include <string>

#include "engine/network/network.h"
#include "files/netbank_index.h"

struct KaParameter;

// When-full policies.
enum NetbankWhenFull { kReplaceLeastUseful = 0, kReplaceOldest = 1, kReplaceWorst = 2, kGrowSet = 3 };

// Storages of the set's options and fields.
extern int gNetbankMaxNetworks;  // "netbank_maxnetworks": capacity
extern int gNetbankNoNetworks;   // "netbank_nonetworks": count, shown
extern int gNetbankCurrent;      // "netbank_currnetwork": current entry, 1-based
extern int gNetbankReplaceNo;    // "netbank_replaceno": entry the replace command overwrites
// "netbank_whenfull" (policy of new sets, 0 at start) is gNetbankWhenFull of
// files/document_texts.h.
extern int gNetbankInformWhenFull;  // "netbank_informwhenfull": on at start
extern int gBestNetbank;            // "best_netbank": restore the best network before adding, on at start
// The current network stands for the set's current entry.
extern int gNetworkFromNetbank;
// The set changed since it was saved or loaded.
extern int gNetbankModified;

// Puts the current network into the set, running the when-full policy on a
// full set. The caption titles the questions (null for the designers); quiet
// (the designers' own set) adds the worst-policy test and keeps the current
// network when the heuristics drop it. 1 when added or nothing was to be
// done, 0 when refused or cancelled.
int NetbankAddNetwork(NetbankIndex& set, const std::string& workFile, const char* caption, int quiet);
// The same on the current set and working file; on success the display, the
// replace number and the current entry follow.
int NetbankAddCurrent(const char* caption);
// Puts the current network into the current set: over its own entry when it
// came from the set, else as a new entry. 1 or 0.
int CommitCurrentNetwork(const char* caption);

// Describes the network in entry i from the last run's errors; entries below
// the capacity also get the performance figures and the training history.
void NetbankFillEntry(NetbankIndex& set, const Network& net, int i);
// The folder of a working file, which the messages about it name.
std::string NetbankWorkFolder(const std::string& workFile);
// Message 364 about the working file, naming its folder.
void ShowWorkFileFault(const std::string& workFile);
// Whether the set's working file is there to take records (1), making an
// empty set's file anew when it is missing or could not be written before
// (a reset in a full temporary folder); 0, with no message, when it cannot be
// had. Sets the append offset of a file made anew.
int NetbankEnsureWorkFile(NetbankIndex& set, const std::string& workFile);
// Writes the network's record behind everything the working file holds (the
// index the file's header points at stays whole until the next is stored),
// sets start to where it begins and moves the append offset behind it. 1, or
// 0 after message 364 (the offset stays).
int NetbankWriteNetwork(NetbankIndex& set, const Network& net, const std::string& workFile, std::int64_t& start);
// Appends the current network as a new entry, which becomes current. The new
// count, or 0 after a message with the set unchanged.
int NetbankAppendCurrent(NetbankIndex& set, const std::string& workFile);

// Deletes entries first .. last (0-based, clamped); their records stay in
// the working file unused.
void NetbankDeleteRange(NetbankIndex& set, int first, int last);
// The same on the set alone, for a set that is not the current one yet: the
// current set's notes (changed, the entry a replace overwrites, the network
// from the set) stay. -1 when nothing was deleted, 1 when the set's current
// entry was, else 0.
int NetbankEraseEntries(NetbankIndex& set, int first, int last);
// Makes entry n (1-based, clamped) the current network, asking first about
// a changed current network. 1, or 0 when cancelled or the record cannot be
// read (the current network then stays).
int NetbankSelectNetwork(int n);
// The network of entry i (0-based) read from the working file; null after
// its message when the file cannot be read.
std::unique_ptr<Network> NetbankReadEntry(const NetbankIndex& set, int i);
// Appends the entries and records of another set file. 1, or 0 after a
// message with the set and its working file's live records unchanged.
int NetbankAppendFile(NetbankIndex& set, const std::string& fileName, const std::string& workFile);
// Gives the set room for the capacity. 1, or 0 after message 20 or 367 with
// the old capacity kept.
int NetbankResize(NetbankIndex& set, int capacity);
// Shows the set's capacity, count and current entry in their fields.
void NetbankRefreshDisplay();

// Handlers of the set's commands and fields. Each returns 0.
int NetbankAddCommand(KaParameter* row);
int NetbankReplaceCommand(KaParameter* row);
int NetbankBestCommand(KaParameter* row);
int NetbankSetMaxNetworks(KaParameter* row);
int NetbankClampReplaceNo(KaParameter* row);
int NetbankSetCurrent(KaParameter* row);
int NetbankSetWhenFull(KaParameter* row);
int NetbankSetInform(KaParameter* row);
