/*
 * Shows how a delimited file would look under the import choices, without importing it.
 * BuildImportPreview reads the first lines into a grid of shortened cells and keeps the first line
 * whole; the name and cell functions then pick their text from these. They read gTextImportChoices
 * when called, so a changed choice needs no new read of the file, while a changed path or
 * separator does. Variable names come from the import's own ImportedVariableNames and are cached
 * until a choice changes.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/report.h"
#include "engine/core/search_path.h"
#include "files/delimited_cell_reader.h"
#include "files/delimited_text.h"
#include "files/pattern_file_path.h"

namespace {

constexpr std::size_t kPreviewCellLength = 11;

const std::string& Cell(const ImportPreview& preview, int line, int cell)
{
    // Static, so that the reference handed back outlives the call.
    static const std::string none;
    const std::size_t at = static_cast<std::size_t>(line * kPreviewCells + cell);
    return at < preview.cells.size() ? preview.cells[at] : none;
}

std::string Numbered(const char* format, int n)
{
    char text[16];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The names the import gives with the choices now made, from the whole
// first line.
const ImportPreview& WithNames(const ImportPreview& preview)
{
    const TextImportChoices& choices = gTextImportChoices;
    // The two choices make keys 0 to 3, such as 2 for case names without variable names; the -1
    // set by a new build matches none and forces the names to be made again.
    const int key = (choices.caseNames ? 2 : 0) + (choices.variableNames ? 1 : 0);
    if (preview.namesFor == key) return preview;
    preview.names.clear();
    preview.subsetColumn = false;
    if (choices.variableNames) {
        const int count = static_cast<int>(preview.header.size());
        const int first = choices.caseNames ? 1 : 0;
        bool shortened = false;
        preview.names = ImportedVariableNames(preview.header, count, first, std::max(count - first, 0),
                                              preview.subsetColumn, shortened);
    }
    preview.namesFor = key;
    return preview;
}

// The first data cell of a line: past the case-name column, and past the
// subset column the names line has.
int FirstDataCell(const ImportPreview& preview)
{
    const int first = gTextImportChoices.caseNames ? 1 : 0;
    return WithNames(preview).subsetColumn ? first + 1 : first;
}

}  // namespace

int BuildImportPreview(const std::string& path, char separator, ImportPreview& preview)
{
    // Cleared in full, so a short file or line leaves empty cells, and nothing of an earlier file
    // shows if opening fails.
    preview.cells.assign(kPreviewLines * kPreviewCells, std::string());
    preview.header.clear();
    preview.namesFor = -1;
    std::FILE* file = OpenSearchedFile(path);
    if (!file) {
        ShowErrorMsg(143);
        return 0;
    }
    DelimitedCellReader reader(file, separator, kMostImportedCellsPerLine);
    reader.Rewind();
    std::vector<std::string> line;
    int count = 0;
    for (int l = 0; l < kPreviewLines && !reader.NotText() && reader.ReadLine(line, count); ++l) {
        if (l == 0) preview.header.assign(line.begin(), line.begin() + std::min<std::size_t>(count, line.size()));
        for (int c = 0; c < kPreviewCells && c < count; ++c)
            preview.cells[static_cast<std::size_t>(l * kPreviewCells + c)] = line[c].substr(0, kPreviewCellLength);
    }
    std::fclose(file);
    // What the preview read shows the file is not text: it is refused here
    // already (the import looks at the whole file).
    if (reader.NotText()) {
        ShowNotText(reader.Finding());
        return 0;
    }
    return 1;
}

std::string ImportPreviewColumnName(const ImportPreview& preview, int column)
{
    const std::vector<std::string>& names = WithNames(preview).names;
    if (column >= 0 && column < static_cast<int>(names.size())) return names[column];
    // Columns count from 0: with three names, column 3 becomes VAR4, numbered as the import
    // numbers its unnamed variables.
    return Numbered("VAR%d", column + 1);
}

std::string ImportPreviewRowName(const ImportPreview& preview, int row)
{
    if (!gTextImportChoices.caseNames) return Numbered("%02d", row + 1);
    return Cell(preview, row + (gTextImportChoices.variableNames ? 1 : 0), 0);
}

std::string ImportPreviewCellText(const ImportPreview& preview, int i)
{
    const int line = i / 2 + (gTextImportChoices.variableNames ? 1 : 0);
    const int first =
        gTextImportChoices.variableNames ? FirstDataCell(preview) : (gTextImportChoices.caseNames ? 1 : 0);
    const std::string& text = Cell(preview, line, first + i % 2);
    if (text.empty() || text == gTextImportChoices.missingMark) return "?";
    return text;
}

ImportPreview gImportPreview;

int ImportWizBuildPreview() { return BuildImportPreview(gPatternFilePath, gTextSeparator, gImportPreview); }
