#pragma once
// Delimited text files (CSV and its tab, blank and semicolon cousins): one
// case per line, optionally a line of variable names, a column of case names
// and a subset column headed "NNTYPE". The import wizard and the export
// wizard set the choices below and call the reader and writer.
#include <functional>
#include <string>
#include <vector>

#include "engine/cases/pattern_set.h"

// What the import wizard chose.
struct TextImportChoices {
    std::string missingMark = "?";  // a cell equal to this text is missing (none when empty)
    // Switches (0 or 1) that the wizard's check boxes store into.
    int caseNames = 0;      // the first column holds case names
    int variableNames = 1;  // the first line holds variable names
};
// What the export wizard chose; the import sets it to the layout it read.
struct TextExportChoices {
    int caseNames = 1;
    int variableNames = 1;
    int subsetColumn = 0;
};
extern TextImportChoices gTextImportChoices;
extern TextExportChoices gTextExportChoices;
// The separator the reader uses: tab, comma, blank or semicolon.
extern char gTextSeparator;

// The separator a file most likely uses, judged from its first kilobyte:
// the most frequent of tab, comma, blank and semicolon (ties keep the
// earlier; a blank wins only over tabs and commas). Tab when unreadable.
char GuessTextSeparator(const std::string& path);

// Reads gPatternFilePath with the separator and gTextImportChoices into the
// caller's empty set. Cells may be quoted ("" inside stands for one quote
// and a quoted cell may hold separators and line ends); lines may end in
// CR LF or LF, the last one may be unterminated; a UTF-8 byte-order mark is
// skipped and lines with nothing on them are passed over. Returns 1, or 0
// after a message (143 unreadable, 4180 a line past the text readers'
// bound, 4181 too many columns, 46 no data, 20 out of memory, 73 stopped
// with Esc); reports after a good import (464, 461, 214, 332) are errors
// shown at the end.
int PatImportTextFile(PatternSet& set, char separator);

// The most variables an import makes: a variable costs far more than a
// cell (its name, values, roles and lists), so a file of one line of
// millions of cells is refused as having too many columns (message 4181)
// before anything is sized from it.
inline constexpr int kMostImportedVariables = 1 << 20;
// Besides the variables, a line may hold a case name and a subset cell.
inline constexpr int kMostImportedCellsPerLine = kMostImportedVariables + 2;

// The names the import gives the header cells cells[first ...] of a line of
// `count` cells, for `variables` columns: identifier characters in capitals,
// leading underscores and digits dropped (`shortened` then set), at most 8
// kept; "VAR%d" with its number for a variable whose cell is empty, missing
// or gives no character. Names the cut makes equal are kept apart within the
// same 8 characters (NameApart, files/variable_names.h: FEATU_07, MEAN_CO1).
// A first name "NNTYPE" marks the subset column (`subsetColumn`), which has
// no name in the result.
std::vector<std::string> ImportedVariableNames(const std::vector<std::string>& cells, int count, int first,
                                               int variables, bool& subsetColumn, bool& shortened);

// Adds a nominal value to a variable (whole, as written); returns its index
// from 0: the index of an equal value already there, else the new one's.
int PatAddNominalLabel(PatternSet& set, int variable, const std::string& text);

// Writes gCurrentPatternSet to gPatternFilePath with the separator and
// gTextExportChoices. A cell holding the separator, a quote, a line end or
// leading blanks is quoted with doubled inner quotes; numbers are written in
// the shortest form that reads back to the same double. The old file is
// replaced only by a complete new one. Returns 1, or 0 after message 144
// (or 73 when stopped with Esc).
int PatExportTextFile(char separator);

// The import wizard's preview: the first 4 cells of the first 3 lines as
// the reader splits them (quotes, blank runs and line ends as above), each
// cut to 11 characters, empty where a line is shorter, and the first line
// whole, whose cells give the names; read again for each separator or
// option the user changes.
inline constexpr int kPreviewLines = 3;
inline constexpr int kPreviewCells = 4;
struct ImportPreview {
    std::vector<std::string> cells;
    std::vector<std::string> header;
    // The names the import gives, made once per choice of the two name options.
    mutable std::vector<std::string> names;
    mutable bool subsetColumn = false;
    mutable int namesFor = -1;
};
// 1, or 0 after message 143.
int BuildImportPreview(const std::string& path, char separator, ImportPreview& preview);
// The texts the preview matrix (2 columns by 2 rows) shows with
// gTextImportChoices: the names the import will give the first columns, the
// case names, and the text of cell i (row by row; an empty or missing cell
// shows "?"), past a subset column as the import takes it.
std::string ImportPreviewColumnName(const ImportPreview& preview, int column);
std::string ImportPreviewRowName(const ImportPreview& preview, int row);
std::string ImportPreviewCellText(const ImportPreview& preview, int i);

// The preview the import wizard shows.
extern ImportPreview gImportPreview;
// Builds the preview of gPatternFilePath with gTextSeparator; 1, or 0 after
// message 143 when the file cannot be read.
int ImportWizBuildPreview();

// Counts the lines and columns of a text read through callbacks (the
// matrix control's paste of the clipboard, with the tab as separator):
// `next` gives the next character and 0 at the end. Lines are the line
// feeds; every line must have the first line's number of cells, else
// lines = columns = -1 and 0. A text without a line feed is one row of
// numbers (lines 0, columns its tokens), or -1, -1 and 0 when it holds
// anything but digits, blanks, the separator, signs, points and exponents.
int CountTextTable(const std::function<void()>& rewind, const std::function<int()>& next, int* lines, int* columns,
                   char separator);
