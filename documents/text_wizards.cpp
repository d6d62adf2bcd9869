#include "documents/text_wizards.h"

#include <cstdio>

#include "documents/pattern_commands.h"
#include "engine/core/report.h"
#include "engine/core/search_path.h"
#include "files/delimited_text.h"
#include "files/document_texts.h"
#include "files/pattern_file_path.h"
#include "gui/kag_parameter.h"
#include "views/control_records.h"

namespace {

// The preview has no numbers of its own: every cell's text comes from the
// format callback, so the cells share one placeholder.
double gPreviewPlaceholder = 0.0;
std::string gPreviewColumnNames[2];
std::string gPreviewRowNames[2];

double* PreviewCell(MatrixModel*, int) { return &gPreviewPlaceholder; }

const char* PreviewColumnName(MatrixModel*, int column)
{
    std::string& name = gPreviewColumnNames[column & 1];
    name = ImportPreviewColumnName(gImportPreview, column);
    return name.c_str();
}

const char* PreviewRowName(MatrixModel*, int row)
{
    std::string& name = gPreviewRowNames[row & 1];
    name = ImportPreviewRowName(gImportPreview, row);
    return name.c_str();
}

void PreviewFormat(MatrixModel*, int index, std::string& text)
{
    text = ImportPreviewCellText(gImportPreview, index);
}

double PreviewParse(MatrixModel*, int, const char*) { return 0.0; }

constexpr char kSeparators[] = {'\t', ',', ' ', ';'};

// Other choices put other texts under the same column names: the columns
// are fitted to them anew.
void RedrawPreview() { MatrixRefreshRefitted(KagFindParameter("import_wiz_matrix")); }

// A file removed while the wizard was open leaves the wizard up with its
// message.
bool PatternFileReadable()
{
    std::FILE* file = OpenSearchedFile(gPatternFilePath);
    if (!file) {
        ShowErrorMsg(143);
        return false;
    }
    std::fclose(file);
    return true;
}

}  // namespace

MatrixModel ImportWizMatrixModel()
{
    MatrixModel model;
    model.columns = 2;
    model.rows = 2;
    model.cell = PreviewCell;
    model.columnName = PreviewColumnName;
    model.rowName = PreviewRowName;
    model.formatCell = PreviewFormat;
    model.parseCell = PreviewParse;
    return model;
}

MatrixModel gImportWizMatrixModel = ImportWizMatrixModel();

namespace {

// The file and the separator the import window reads with: its own, though
// other commands (a save, another open) set the shared ones meanwhile.
void TakeImportWindowChoices()
{
    const int choice = gImportWizDelim.value;
    gTextSeparator = kSeparators[choice >= 0 && choice < 4 ? choice : 0];
    if (!gTextWizardFiles.import.empty()) gPatternFilePath = gTextWizardFiles.import;
}

}  // namespace

int OnImportWizDelim(KaParameter* parameter) { return OnImportWizOptions(parameter); }

int OnImportWizOptions(KaParameter*)
{
    TakeImportWindowChoices();
    if (ImportWizBuildPreview()) RedrawPreview();
    return 0;
}

int OnImportWizRun(KaParameter*)
{
    TakeImportWindowChoices();
    if (!PatternFileReadable()) return 0;
    PatLoadByExtension();
    KagCloseCommand();
    return 0;
}

int OnExportWizRun(KaParameter*)
{
    PatSaveByExtension(gTextWizardFiles.exported.empty() ? gPatternFilePath : gTextWizardFiles.exported);
    KagCloseCommand();
    return 0;
}
