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

const std::string& Cell(const std::vector<std::string>& cells, int line, int cell)
{
    static const std::string none;
    const std::size_t at = static_cast<std::size_t>(line * kPreviewCells + cell);
    return at < cells.size() ? cells[at] : none;
}

std::string Numbered(const char* format, int n)
{
    char text[16];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The first data cell of the names line: past the case-name column, and
// past a subset column headed exactly "NNTYPE".
int FirstDataCell(const std::vector<std::string>& cells)
{
    const int first = gTextImportChoices.caseNames ? 1 : 0;
    return Cell(cells, 0, first) == "NNTYPE" ? first + 1 : first;
}

}  // namespace

int BuildImportPreview(const std::string& path, char separator, std::vector<std::string>& cells)
{
    cells.assign(kPreviewLines * kPreviewCells, std::string());
    std::FILE* file = OpenSearchedFile(path);
    if (!file) {
        ShowErrorMsg(143);
        return 0;
    }
    DelimitedCellReader reader(file, separator, kMostImportedCellsPerLine);
    reader.Rewind();
    std::vector<std::string> line;
    int count = 0;
    for (int l = 0; l < kPreviewLines && reader.ReadLine(line, count); ++l)
        for (int c = 0; c < kPreviewCells && c < count; ++c)
            cells[static_cast<std::size_t>(l * kPreviewCells + c)] = line[c].substr(0, kPreviewCellLength);
    std::fclose(file);
    return 1;
}

std::string ImportPreviewColumnName(const std::vector<std::string>& cells, int column)
{
    // The names as the import makes them: 8 capitals, kept apart.
    if (gTextImportChoices.variableNames) {
        const int first = FirstDataCell(cells);
        const std::vector<std::string> header(cells.begin(),
                                              cells.begin() + std::min<std::size_t>(kPreviewCells, cells.size()));
        bool subsetColumn = false, shortened = false;
        const std::vector<std::string> names = ImportedVariableNames(header, static_cast<int>(header.size()), first,
                                                                     kPreviewCells - first, subsetColumn, shortened);
        if (column >= 0 && column < static_cast<int>(names.size()) && !names[column].empty()) return names[column];
    }
    return Numbered("VAR%02d", column + 1);
}

std::string ImportPreviewRowName(const std::vector<std::string>& cells, int row)
{
    if (!gTextImportChoices.caseNames) return Numbered("%02d", row + 1);
    return Cell(cells, row + (gTextImportChoices.variableNames ? 1 : 0), 0);
}

std::string ImportPreviewCellText(const std::vector<std::string>& cells, int i)
{
    const int line = i / 2 + (gTextImportChoices.variableNames ? 1 : 0);
    const int first = gTextImportChoices.variableNames ? FirstDataCell(cells) : (gTextImportChoices.caseNames ? 1 : 0);
    const std::string& text = Cell(cells, line, first + i % 2);
    if (text.empty() || text == gTextImportChoices.missingMark) return "?";
    return text;
}

std::vector<std::string> gImportPreviewCells;

int ImportWizBuildPreview() { return BuildImportPreview(gPatternFilePath, gTextSeparator, gImportPreviewCells); }
