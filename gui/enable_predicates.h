#pragma once
// The enable predicates of the binding table: each says, without arguments,
// whether the menu item or tool button of its rows can be used now (1) or is
// greyed (0). The gradient and radial tests live with the trainers
// (engine/training/training_params.h); the statistics package's with the registry
// settings (gui/registry_settings.h).
#include "engine/training/training_params.h"
#include "gui/registry_settings.h"

int NetworkLoaded();
int PatternSetLoaded();
// A network of at least two layers whose layer 1 sums its inputs (a principal
// components network).
int IsPcaNetwork();
int IsProbabilisticNetwork();
int IsRegressionNetwork();
// Some output variable of the conversion record has nominal values (or none has).
int HasNominalOutput();
int HasNumericOutput();
// A window of two or more steps predicting the next case.
int IsTimeSeriesNetwork();
// Exactly one output variable, converted Two-state.
int IsTwoClassNetwork();
// The output layer sums its inputs and passes them on unchanged.
int IsLinearNetwork();
