#pragma once
// Texts and choices of the document commands and the network set window
// (the document windows' models are in documents/document_views.h).
#include <string>
#include <vector>

#include "engine/core/choice_storage.h"

// Filter lists of the file dialogs: one text whose last character separates
// the alternating descriptions and patterns.
extern std::string gPatternFileFilters;
extern std::string gNetworkFileFilters;
extern std::string gNetworkAppendFilters;
extern std::string gQvaFileFilter;
// The name of a document that has none.
extern std::string gUntitledText;

// The network set view's two column layouts.
extern std::vector<std::string> gNetbankBriefColumns;    // 5 columns
extern std::vector<std::string> gNetbankVerboseColumns;  // 13 columns
extern ChoiceStorage gNetbankVerbosity;                  // 0 brief, 1 verbose
extern ChoiceStorage gNetbankWhenFull;                   // when-full policy 0-3

// The word before the layer number in the row names of a new network's
// layer table.
extern std::string gLayerWord;

// Separator of the delimited-text import: 0 tab, 1 comma, 2 blank, 3 semicolon.
extern ChoiceStorage gImportWizDelim;
