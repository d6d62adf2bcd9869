#include "files/document_texts.h"


std::string gPatternFileFilters;
std::string gNetworkFileFilters;
std::string gNetworkAppendFilters;
std::string gQvaFileFilter;
std::string gUntitledText;

std::vector<std::string> gNetbankBriefColumns;
std::vector<std::string> gNetbankVerboseColumns;
ChoiceStorage gNetbankVerbosity;
ChoiceStorage gNetbankWhenFull;

std::string gLayerWord;

ChoiceStorage gImportWizDelim;
