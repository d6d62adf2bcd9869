#pragma once
// The one-pass builders of the kernel networks, outside the training driver.
// A probabilistic network takes one training case per pattern unit as its
// centre and ties each pattern unit to its case's class; a generalized
// regression network gives each training case to its nearest pattern unit,
// whose summation weights collect the targets and the count of cases.
struct KaParameter;

// Handler of "probabilistic_train": 1 when the network was built, 0 when refused.
int OnProbabilisticTrain(KaParameter* row);
// Handler of "regression_train": 1 when the network was trained, 0 when refused.
int OnRegressionTrain(KaParameter* row);

// The spread factor of the pattern units for the smoothing s: 1 / (2 s^2).
double KernelSpreadFactor(double smoothing);
