#pragma once
// Texts, choices and view models of the document commands and the network
// set window.
#include <string>
#include <vector>

#include "engine/choice_storage.h"
#include "views/matrix_model.h"

// Filter lists of the file dialogs: one text whose last character separates
// the alternating descriptions and patterns.
extern std::string gPatternFileFilters;
extern std::string gNetworkFileFilters;
extern std::string gNetworkAppendFilters;
extern std::string gQvaFileFilter;
// The name of a document that has none.
extern std::string gUntitledText;

// The network set view: its model, its two column layouts and header menus
// (row: select, delete, load, lock, unlock; column: sort up, sort down).
extern MatrixModel gNetbankMatrixModel;
extern std::vector<std::string> gNetbankBriefColumns;    // 5 columns
extern std::vector<std::string> gNetbankVerboseColumns;  // 13 columns
extern MatrixMenu gNetbankRowMenu;
extern MatrixMenu gNetbankColumnMenu;
extern ChoiceStorage gNetbankVerbosity;  // 0 brief, 1 verbose
extern ChoiceStorage gNetbankWhenFull;   // when-full policy 0-3

// The pattern matrix: its model and header menus (column: set input, set
// output, set both, set unused, sort ascending, sort descending, edit nominal
// values; row: to training, verification, test, ignored, show or hide names).
extern MatrixModel gPatternMatrixModel;
extern MatrixMenu gPatternColumnMenu;
extern MatrixMenu gPatternRowMenu;

// The layer table of a new network (columns: units, width) and the word
// before the layer number in its row names.
extern MatrixModel gNoLayersMatrix;
extern std::string gLayerWord;

// Separator of the delimited-text import: 0 tab, 1 comma, 2 blank, 3 semicolon.
extern ChoiceStorage gImportWizDelim;
