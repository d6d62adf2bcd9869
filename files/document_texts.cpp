#include "files/document_texts.h"

#include "files/netbank_window.h"
#include "files/new_network_commit.h"
#include "files/pattern_matrix_model.h"

std::string gPatternFileFilters;
std::string gNetworkFileFilters;
std::string gNetworkAppendFilters;
std::string gQvaFileFilter;
std::string gUntitledText;

MatrixModel gNetbankMatrixModel = NetbankMatrixModel();
std::vector<std::string> gNetbankBriefColumns;
std::vector<std::string> gNetbankVerboseColumns;
// In the order of the item texts of the header menus.
MatrixMenu gNetbankRowMenu{{"", NetbankMenuSelect}, {"", NetbankMenuDelete}, {"", NetbankMenuLoad},
                           {"", NetbankMenuLock},   {"", NetbankMenuUnlock}};
MatrixMenu gNetbankColumnMenu{{"", NetbankMenuSortUp}, {"", NetbankMenuSortDown}};
ChoiceStorage gNetbankVerbosity;
ChoiceStorage gNetbankWhenFull;

MatrixModel gPatternMatrixModel = PatternMatrixModel();
MatrixMenu gPatternColumnMenu(7);
MatrixMenu gPatternRowMenu(5);

MatrixModel gNoLayersMatrix{
    .columns = 2, .rows = 3, .cell = LayerTableCell, .columnName = MatrixColumnLabel, .rowName = LayerTableRowName,
    .editable = 1};
std::string gLayerWord;

ChoiceStorage gImportWizDelim;
