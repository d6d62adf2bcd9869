#pragma once
// One-pass least-squares training of a linear output layer: the design
// matrix of the outputs of the layer before it (plus a threshold column)
// over the training cases, decomposed once, solved for every output unit.
struct KaParameter;

// Binding handler of "rbf_train" and "linear_train": 1 when the output layer
// was trained, 0 when refused, out of memory or the decomposition failed
// (the network then keeps its weights).
int TrnPseudoInverse(KaParameter* row);
