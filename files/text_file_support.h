#pragma once
// Pieces shared by the readers and writers of the text network file and the
// text pattern file, on top of the line reader of engine/core/text_lines.h.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Reads the next line of gInputFile as it stands (comment lines are not
// skipped) into gTextBuffer: at most `limit` characters when limit is not 0,
// so the rest of a longer line is the next line; a carriage return before
// the line feed is dropped. Returns 1, or 0 at the end of the file.
int ReadRawLine(std::size_t limit = 0);

// The size in bytes of gInputFile, or the largest size when it cannot be
// told. Every value, unit and variable of a text file takes at least one
// byte, so counts read from a file's head are checked against it before
// anything is sized from them.
long long InputFileSize();

// An integer as the C conversion reads it from the start of the text (0 when
// there is none), held to the range of an int.
int ParseCount(const char* text);
inline int ParseCount(const std::string& text) { return ParseCount(text.c_str()); }

// Result of ReadValueStream.
enum ValueStreamResult { kValuesEnded = 0, kValuesRead = 1, kValueNotANumber = -1 };

// Reads n numbers from the token stream that starts at the beginning of
// gTextBuffer and goes on over as many lines as needed; a token starting with
// '#' ends its line. With allowMissing, "?" is the missing value. A token
// that is not a number stops the reading: the file is damaged, and reading
// it as 0 would shift every value after it.
ValueStreamResult ReadValueStream(double* values, std::size_t n, bool allowMissing);

// Writes a number with the C conversion "%lg" (6 significant digits).
void WriteNumber(double value);
// The shortest decimal text that reads back as the same double.
std::string ExactNumberText(double value);
// Writes a number as that text: a user's data keeps every digit.
void WriteExactNumber(double value);
// Writes n values by the writer, each followed by a tab, with a line feed
// after every 8th value and after the last; with markMissing the missing
// value is "?".
void WriteValueRows(const double* values, int n, bool markMissing, void (*write)(double) = WriteNumber);

// Writes "={", the values separated by "," and "}\n"; only "\n" for a
// numeric variable (no values).
void WriteNominalList(const std::vector<std::string>& values);

// Parses a variable's attributes text (a name, optionally followed by "={"
// and the nominal values separated by "," up to "}"). A trailing line end,
// with every carriage return before it, is removed; an empty name stays
// empty. Returns 1, or 0 after message 20.
int NetReadAttributesLine(const std::string& line, std::string& name, std::vector<std::string>& values);

// The texts a text file holds that its reader would take apart: each kind
// with the characters it cannot carry (see the table in the source).
enum TextNameKind {
    kTextNetworkVariableName,  // an attributes line of a network file
    kTextPatternVariableName,  // after the role column of a pattern file
    kTextNominalValue,         // inside "={...}"
    kTextUnitName,             // quoted on a unit line
    kTextCaseName,             // at the end of a case marker line
};
// 1 when the text reads back exactly; else 0 after message 137, which names
// it (the binary formats carry any name).
int TextNameWritable(TextNameKind kind, const std::string& text);
// The name and nominal values of one variable.
int TextVariableWritable(TextNameKind nameKind, const std::string& name, const std::vector<std::string>& values);

// Runs the writer with gOutputFile on a new file for `path` and puts the
// file in place only when every write and the close succeeded; the old file
// stays as it was until then and after any failure. Returns 1, or 0 after
// message 144.
int SaveTextFile(const std::string& path, const std::function<void()>& write);
