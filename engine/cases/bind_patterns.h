#pragma once
// The pattern set's inputs and outputs become the variables named as the
// current network's, in order; when an input name is missing nothing
// changes, when an output name is missing the set gets no outputs.
void BindPatternsToNet();
