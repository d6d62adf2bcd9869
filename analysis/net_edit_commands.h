#pragma once
// Commands of the network window that change the current network without
// rebuilding it: the function choices of the selected layer and of the
// network, the weight commands, deleting a layer, the weight histogram,
// copying variable names between the network and the pattern set, the
// classification thresholds and the recomputing of the conversion factors.
// Every handler takes its binding row and returns 0.
#include "analysis/change_marks.h"
#include "gui/binding_table.h"

// What a jog adds to a weight at most, either way.
inline constexpr double kJogAmount = 0.2;

// "class_accept" and "class_reject".
extern double gClassAccept;
extern double gClassReject;

// What every change of the current network ends with (MarkNetworkChanged,
// shared with the network views and the variable editor) is in
// change_marks.h.

int OnNetLayerActFn(KaParameter* row);
int OnNetLayerPspFn(KaParameter* row);
int OnNetErrorFn(KaParameter* row);
int OnNormInput(KaParameter* row);
int OnNormOutput(KaParameter* row);

int OnJogWeights(KaParameter* row);
int OnReinitWeights(KaParameter* row);
int OnKohonenReinit(KaParameter* row);
int OnNetRandomise(KaParameter* row);
int OnNetLayerDelete(KaParameter* row);

int OnAttToUnit(KaParameter* row);
int OnClassifyBy(KaParameter* row);
int OnClassThreshold(KaParameter* row);
int OnNormScale(KaParameter* row);
