#pragma once
// The GUI-definition file: sections headed "# Sorvex v<major>.<minor> layout"
// (or "screen") of define ... enddefine blocks, each describing one control,
// command or view by parameter name. Each block becomes a parameter record;
// the records of the few built-in windows follow those of the file.
#include <cstdio>
#include <string>

// The file read; "qnn.lay" unless the command line names another.
extern std::string gLayoutFileName;
// Lines read inside layout sections since the start of the run (the warnings quote it).
extern int gSectionLineNumber;

// Reads the GUI-definition file from the program folder (along the search
// path) into fresh records, then appends the built-in records. 1 when the
// file was read, 0 when it cannot be opened (nothing is reported) and -1
// when what is there is no file to read (a folder, device or pipe) or is far
// larger than any GUI definition: that is reported, and nothing is read.
int KagLoadLayout();
// The same from a given path, for tools and tests.
int KagLoadLayoutFrom(const std::string& path);
// Handles one keyword line of a layout section.
void KagParseLayoutKey(const std::string& name, const std::string& value);
// Reads one section's lines, counting them, and hands each keyword line to
// the callback. Returns 1 with the header line that ended the section in
// `line`, 0 at the end of the file.
int KaReadFileSection(std::FILE* file, std::string& line,
                      void (*callback)(const std::string& name, const std::string& value));
// Reads one whole line without its line end (LF, or CR LF); 0 at the end of the file.
int KaReadTextLine(std::FILE* file, std::string& line);
// Appends the records of the built-in windows (About, web page, long names).
void KagAppendBuiltinRecords();
