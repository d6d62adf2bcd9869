#include "files/document_texts.h"

#include "files/new_network_commit.h"

std::string gPatternFileFilters;
std::string gNetworkFileFilters;
std::string gNetworkAppendFilters;
std::string gQvaFileFilter;
std::string gUntitledText;

MatrixModel gNetbankMatrixModel;
std::vector<std::string> gNetbankBriefColumns;
std::vector<std::string> gNetbankVerboseColumns;
MatrixMenu gNetbankRowMenu(5);
MatrixMenu gNetbankColumnMenu(2);
ChoiceStorage gNetbankVerbosity;
ChoiceStorage gNetbankWhenFull;

MatrixModel gPatternMatrixModel;
MatrixMenu gPatternColumnMenu(7);
MatrixMenu gPatternRowMenu(5);

MatrixModel gNoLayersMatrix{
    .columns = 2, .rows = 3, .cell = LayerTableCell, .rowName = LayerTableRowName, .editable = 1};
std::string gLayerWord;

ChoiceStorage gImportWizDelim;
