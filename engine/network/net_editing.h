#pragma once
// Structural edits that leave a network consistent: variables of the
// conversion record with their units, units of a layer with every weight
// that touches them, a second network appended behind the first, a layer
// deleted, the input or output layer resized after a conversion changed,
// and the pruning of hidden units and input variables whose weights have
// become negligible.
//
// Variables are numbered inputs first, then outputs. In layer 0 the units of
// input variable v fill `steps` consecutive groups, so they start at
// steps x (the one-step units of the variables before v).
//
// Every edit works on copies of the parts it changes and installs them only
// when all of them could be had, so a failed edit leaves the network as it
// was. Each structural edit of the current network first ends the current
// training algorithm and sets the epoch count to 0: the trainers' work
// arrays are shaped like the network.
#include <memory>

#include "engine/network/network.h"

// On the current network. n > 0 inserts n variables before position; n < 0
// deletes -n variables from position. 1, or 0 after its message (185, 167,
// 168, 20).
int NetInsertInputs(int position, int n);
// On the current network. n > 0 inserts n units before position; n < 0
// deletes -n units from position. 1, or 0 without a message when memory
// runs out or the range does not lie in the layer; the layer is unchanged.
int NetInsertUnits(int layer, int position, int n);
// The same on any network, without ending a training algorithm.
int NetInsertUnitsIn(Network& net, int layer, int position, int n);
// Appends second behind the current network (its layer 0 merged into the
// current output layer); second is taken over and released in every case.
// 1, or 0 after message 50 or 20.
int NetAppend(std::unique_ptr<Network> second);
// Deletes layer L of net. 1, or 0 after message 20 (net unchanged).
int NetDeleteLayer(Network* net, int layer);
// Removes the hidden units of dot-product layers whose weights into the
// next layer all lie within [-threshold, threshold].
void NetPruneHiddenUnits(double threshold);
// Removes the input variables whose weights into layer 1 all lie within
// [-threshold, threshold]; nothing when layer 1 is radial (its weights are
// centre coordinates, not weights).
void NetPruneInputs(double threshold);
// After variable v's conversion changed in the current network's record:
// resizes the input or output layer and the substitutes to match.
void NetResizeIoLayer(int variable);
