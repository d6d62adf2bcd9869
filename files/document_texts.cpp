/*
 * Defines the shared texts and choices of the document commands, and hands the start values of
 * three choices to the file layer's list; the texts and the column lists are not among them.
 */
#include "files/document_texts.h"

#include "files/files_settings.h"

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

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(FilesStartValues(), gImportWizDelim.value, gNetbankVerbosity.value,
                                      gNetbankWhenFull.value);
