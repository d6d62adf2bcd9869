#pragma once
// The one text file being read and the one being written, and the shared line
// buffer they go through. Lines are read whole, however long, so every file the
// system writes reads back; a carriage return before the line feed is dropped.
#include <cstdio>
#include <string>

// Holds the line last read (with its line feed, without a carriage return).
// Its content is valid only until the next read.
extern std::string gTextBuffer;
// The text file being read (set by the loader that opened it).
extern std::FILE* gInputFile;
// The text file being written; null means standard output.
extern std::FILE* gOutputFile;

// The missing value: the smallest normal single-precision number, as a double.
inline constexpr double kMissingValue = 1.1754943508222875e-38;

// Reads the next line of gInputFile into gTextBuffer, skipping lines whose
// first character is '#'. Returns 1 when a line was read (an empty line
// counts), 0 at the end of the file with the buffer empty.
int NetReadLine();
// Empties the buffer so that the next NetReadNumbers starts on a fresh line.
void NetClearLine();
// Reads n doubles from the token stream that starts at the buffer's unread
// rest and goes on over as many lines as needed; "?" is the missing value and
// a token starting with '#' ends its line. Returns 1 when all n were read.
int NetReadNumbers(double* values, int n);

// Writes the text unchanged (never as a format) to gOutputFile or stdout; in
// a file each line feed is written as CR LF, the line end of the system's
// text files on disk.
void WriteCurrentOutput(const char* text);
inline void WriteCurrentOutput(const std::string& text) { WriteCurrentOutput(text.c_str()); }

// Header line of the system's text files: "# Sorvex v1.0 <kind>" then an
// empty line. ReadSectionHeader returns -1 no header, 1 network, 2 patterns,
// 3 normalisation, 0 any other kind word, and stores the version.
int ReadSectionHeader(const char* line, int* major, int* minor);
void WriteSectionHeader(const char* kind);
// Whether a loader accepts a header's version: major at most 2, minor at most 1.
int SectionVersionAccepted(int major, int minor);
